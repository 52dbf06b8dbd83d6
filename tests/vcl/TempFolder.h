/*
 * Pairs a directory that lives as long as its object with little-endian readers for the bytes of
 * written files.
 */
#pragma once
// A private folder for a test's files, removed with everything in it.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/FileBytes.h"

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vcltest-XXXXXX").string();
    // mkdtemp writes the real name over the X characters, so `pattern` is the folder's path once
    // the call succeeds.
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempFolder() {
    // With an error code, remove_all reports a failure without throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
         uint32_t(b[at + 3]) << 24;
}

inline uint16_t le16(const std::vector<uint8_t>& b, size_t at) {
  return uint16_t(b[at] | b[at + 1] << 8);
}
