/*
 * Builds output names from one chosen name by way of bandFileName, so every kind of band file
 * follows the same pattern.
 */
#include "writers/SaveFileNames.h"

#include <algorithm>

#include "platform/FileNames.h"

std::string bandFileName(const std::string& chosen, const std::string& suffix) {
  const std::string folder = ExtractFilePath(chosen);
  const std::string name = ExtractFileName(chosen);
  // The min keeps the subtraction from wrapping below zero: the name "ab" with "2.tif" gives
  // "band2.tif".
  return folder + name.substr(0, name.size() - std::min<size_t>(4, name.size())) + "band" + suffix;
}

std::vector<std::string> bandFileNames(const std::string& chosen,
                                       const std::vector<std::string>& suffixes) {
  std::vector<std::string> names;
  for (const std::string& suffix : suffixes) names.push_back(bandFileName(chosen, suffix));
  return names;
}

std::string subsetRunFileName(const std::string& chosen, int source, int run) {
  return bandFileName(chosen, std::to_string(source) + " run-" + std::to_string(run) + ".tif");
}
