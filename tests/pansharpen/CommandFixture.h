#pragma once
// Band files for the pan-sharpening commands, written by libtiff, and what
// the commands leave behind: the RGB window, the result planes, the log.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "display/RGBForm.h"
#include "platform/ScratchFolder.h"
#include "support/FilesAndCommands.h"
#include "support/Harness.h"
#include "support/LibTiffWrite.h"

using Level = std::function<unsigned(int row, int column)>;

inline Level flat(unsigned level) {
  return [level](int, int) { return level; };
}

// A georeferenced 8-bit (or 16-bit) gray GeoTIFF; the pan band's pixels are
// half the size of the multispectral bands' at the same corner.
inline void writeBand(const std::string& path, int rows, int columns, double pixelSize,
                      const Level& level, int bits = 8) {
  writeLibtiffFile(path, {.width = columns, .height = rows, .bits = bits},
                   LibtiffGeoreference{500000.0, 4200000.0, pixelSize, 32633},
                   [&](int r, int c, int) { return level(r, c); });
}

// Blue, green, red at rows x columns and a pan band at panRows x panColumns.
inline std::vector<std::string> writeFourBands(const Harness& h, int rows, int columns,
                                               int panRows, int panColumns, const Level& blue,
                                               const Level& green, const Level& red,
                                               const Level& pan, const std::string& ext = ".tif",
                                               int bits = 8) {
  std::vector<std::string> paths = {h.tempPath("blue" + ext), h.tempPath("green" + ext),
                                     h.tempPath("red" + ext), h.tempPath("pan" + ext)};
  writeBand(paths[0], rows, columns, 30, blue, bits);
  writeBand(paths[1], rows, columns, 30, green, bits);
  writeBand(paths[2], rows, columns, 30, red, bits);
  writeBand(paths[3], panRows, panColumns, 15, pan, bits);
  return paths;
}

// The RGB window's pixel as red, green, blue.
struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
inline Rgb rgbPixel(int row, int column) {
  const TColor c = RGBForm->Image1->Picture()->Bitmap()->pixel(column, row);
  return {int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)};
}

// Per pixel of the kept result planes: whether it is (red, green, blue),
// each within 2.
inline std::vector<bool> planesShow(int red, int green, int blue) {
  const auto r = readBytes(scratchPath("rArrayScratchFile.bin")),
             g = readBytes(scratchPath("gArrayScratchFile.bin")),
             b = readBytes(scratchPath("bArrayScratchFile.bin"));
  std::vector<bool> shows(std::min({r.size(), g.size(), b.size()}));
  for (size_t i = 0; i < shows.size(); ++i)
    shows[i] = std::abs(r[i] - red) <= 2 && std::abs(g[i] - green) <= 2 &&
               std::abs(b[i] - blue) <= 2;
  return shows;
}

// gdalinfo's size and geotransform of a file.
struct GdalGeometry {
  int width = 0, height = 0, bands = 0;
  std::vector<double> geoTransform;
  std::vector<std::string> types;
};
inline std::vector<double> jsonArray(const std::string& json, const std::string& key) {
  std::vector<double> values;
  std::smatch m;
  if (!std::regex_search(json, m, std::regex("\"" + key + "\":\\s*\\[([^\\]]*)\\]"))) return values;
  const std::string list = m[1];
  std::regex number(R"(-?[0-9.eE+-]+)");
  for (auto it = std::sregex_iterator(list.begin(), list.end(), number);
       it != std::sregex_iterator(); ++it)
    values.push_back(std::stod(it->str()));
  return values;
}
inline GdalGeometry gdalGeometry(const std::string& path) {
  GdalGeometry g;
  const std::string json = runCommand("gdalinfo -json '" + path + "' 2>/dev/null");
  const std::vector<double> size = jsonArray(json, "size");
  if (size.size() == 2) {
    g.width = int(size[0]);
    g.height = int(size[1]);
  }
  g.geoTransform = jsonArray(json, "geoTransform");
  std::regex type("\"type\":\"(Byte|UInt16)\"");
  for (auto it = std::sregex_iterator(json.begin(), json.end(), type);
       it != std::sregex_iterator(); ++it)
    g.types.push_back((*it)[1]);
  return g;
}

// Saves through a save item's dialog and checks with gdalinfo that the file
// has the pan size, `bands` Byte bands and the pan band's georeference.
inline void expectSavedAtPanSize(Harness& h, const char* item, const std::string& out, int rows,
                                 int columns, size_t bands) {
  h.nextSaveDialog(out);
  ASSERT_TRUE(h.click(item));
  const GdalGeometry geometry = gdalGeometry(out);
  EXPECT_EQ(geometry.width, columns);
  EXPECT_EQ(geometry.height, rows);
  EXPECT_EQ(geometry.types, std::vector<std::string>(bands, "Byte"));
  EXPECT_EQ(geometry.geoTransform,
            (std::vector<double>{500000.0, 15.0, 0.0, 4200000.0, 0.0, -15.0}));
}
