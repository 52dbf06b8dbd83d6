#pragma once
#include <filesystem>
#include <set>
#include <string>

// What a run left in a cache folder beside what saves keep there for the
// next ones (the pages each file was last copied in with), by name; none
// where the folder is gone.
inline std::set<std::string> leftInCache(const std::string& folder) {
  std::set<std::string> left;
  std::error_code missing;
  for (const auto& entry : std::filesystem::directory_iterator(folder, missing))
    if (entry.path().filename() != "KnownPages") left.insert(entry.path().filename().string());
  return left;
}
