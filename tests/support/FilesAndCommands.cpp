/*
 * Reads a folder's files into memory and captures what a shell command prints.
 */
#include "support/FilesAndCommands.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>

std::map<std::string, std::vector<uint8_t>> folderFiles(const std::string& folder) {
  std::map<std::string, std::vector<uint8_t>> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.is_regular_file()) files[entry.path().string()] = readBytes(entry.path().string());
  return files;
}

std::string runCommand(const std::string& command) {
  // pclose runs on every way out and waits for the command. Its exit status is dropped, so a
  // failing command shows only in the output.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) throw std::runtime_error("cannot run " + command);
  std::string output;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0) output.append(buffer, n);
  return output;
}
