/*
 * The constructor makes a uniquely named folder and the destructor deletes it, so paths built from
 * it hold only during its lifetime.
 */
#pragma once
// A private folder under the system's temporary folder, removed with its contents.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

class TempFolder {
 public:
  TempFolder() {
    // mkdtemp replaces the X's in place, hence a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "tessavir-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
  }
  ~TempFolder() {
    // Taking an error_code keeps a failed removal from throwing.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};
