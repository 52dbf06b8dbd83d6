#pragma once
// An L1G scene written by the test: band files of raw bytes and the metadata
// text file beside them, each key's value at its fixed place at the end of
// its line.
#include <map>
#include <string>
#include <vector>

#include "support/FilesAndCommands.h"

struct MetadataValue {
  std::string value;
  int width;   // characters the reader takes
  int after;   // characters after them on the line
};

inline std::map<std::string, MetadataValue> sceneKeys(int lines, int samples) {
  const std::string l = std::to_string(lines), s = std::to_string(samples);
  return {
      {"PRODUCT_LINES_PAN", {std::to_string(lines * 2), 5, 0}},
      {"PRODUCT_SAMPLES_PAN", {std::to_string(samples * 2), 5, 0}},
      {"PRODUCT_LINES_REF", {l, 5, 0}},
      {"PRODUCT_SAMPLES_REF", {s, 5, 0}},
      {"PRODUCT_LINES_THM", {l, 5, 0}},
      {"PRODUCT_SAMPLES_THM", {s, 5, 0}},
      {"PRODUCT_UL_CORNER_MAPX", {"441000.000", 10, 2}},
      {"PRODUCT_LR_CORNER_MAPX", {"441150.000", 10, 2}},
      {"PRODUCT_UL_CORNER_MAPY", {"4200000.000", 11, 2}},
      {"PRODUCT_LR_CORNER_MAPY", {"4199790.000", 11, 2}},
      {"ZONE_NUMBER", {"13", 3, 0}},
      {"REFERENCE_DATUM", {"WGS84", 5, 2}},
      {"GRID_CELL_SIZE_PAN", {"15.000", 6, 4}},
      {"GRID_CELL_SIZE_REF", {"30.000", 6, 4}},
      {"MAP_PROJECTION", {"UTM", 3, 1}},
  };
}

// One key line: four blanks, the key, " = ", the value right-aligned in its
// width, then its trailing characters.
inline std::string keyLine(const std::string& key, const MetadataValue& v,
                           const std::string& indent = "    ") {
  std::string value = v.value;
  if (int(value.size()) < v.width) value = std::string(size_t(v.width) - value.size(), ' ') + value;
  return indent + key + " = " + value + std::string(size_t(v.after), '"');
}

inline void writeMetadataFile(const std::string& path,
                              const std::map<std::string, MetadataValue>& keys,
                              const std::vector<std::string>& extraLines = {}) {
  std::string text = "GROUP = L1_METADATA_FILE\r\n";
  for (const std::string& line : extraLines) text += line + "\n";
  for (const auto& [key, value] : keys) text += keyLine(key, value) + "\r\n";
  text += "END_GROUP = L1_METADATA_FILE\n";
  writeBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Scene file names: "<dir>/L72012031_03120000814_B<band>.L1G" and its
// "<dir>/L71012031_03120000814_MTL_L1G.mht".
inline std::string l1gBandFileName(const std::string& dir, const std::string& band) {
  return dir + "/L72012031_03120000814_B" + band + ".L1G";
}
inline std::string metadataFileName(const std::string& dir) {
  return dir + "/L71012031_03120000814_MTL_L1G.mht";
}
