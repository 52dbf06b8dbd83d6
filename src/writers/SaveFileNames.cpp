#include "writers/SaveFileNames.h"

#include <algorithm>

#include "platform/FileNames.h"

std::string bandFileName(const std::string& chosen, const std::string& suffix) {
  const std::string folder = ExtractFilePath(chosen);
  const std::string name = ExtractFileName(chosen);
  return folder + name.substr(0, name.size() - std::min<size_t>(4, name.size())) + "band" + suffix;
}
