#pragma once
// A test's files byte by byte, and the output of the command-line tools it
// checks against.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "support/FileBytes.h"

// Every file of a folder (not of its subfolders) by path, with its bytes.
std::map<std::string, std::vector<uint8_t>> folderFiles(const std::string& folder);
// Runs a shell command and returns its standard output.
std::string runCommand(const std::string& command);
