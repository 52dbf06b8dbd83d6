/*
 * Builds small TIFF files whose samples follow from a formula, and reads back what gdalinfo
 * reports of a file. writeBundle sets the tags first and then fills tiles or scanlines from
 * bundleSample, so a test can work out the sample at a position again instead of storing the
 * picture. writeGrayBand writes a single band from the caller's own function. For reading,
 * geoTransformOf passes the output of gdalJson through jsonItem and picks the numbers out of the
 * text.
 */
#include "BundleFixture.h"

#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "support/FilesAndCommands.h"
#include "support/LibTiffWrite.h"

// Row 10, column 5, band 2 gives 70 + 15 + 80 = 165 in 8 bits and 370 + 55 + 600 = 1025 in 16
// bits.
unsigned bundleSample(const BundleLayout& layout, int row, int column, int k) {
  if (layout.bits == 8) return unsigned(row * 7 + column * 3 + k * 40) % 256;
  return unsigned(row * 37 + column * 11 + k * 300) % 4000;
}

void writeBundle(const std::string& path, const BundleLayout& layout) {
  LibtiffLayout base;
  base.width = layout.width;
  base.height = layout.height;
  base.samples = layout.samples;
  base.bits = layout.bits;
  base.rowsPerStrip = layout.rowsPerStrip;
  base.bigEndian = layout.bigEndian;
  base.maxSampleValue = layout.maxSampleValue;
  TIFF* tiff = openLibtiffFile(path, base, LibtiffGeoreference{300000, 5000000.7, 30, 32633});
  // Tags have to be set before the first tile or row is written, since libtiff fixes the layout
  // then.
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC,
               uint16_t(layout.rgb ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK));
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG,
               uint16_t(layout.planar ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG));
  // An RGB bundle of 4 samples has 1 extra, a gray one of 5 has 4.
  const int extra = layout.samples - (layout.rgb ? 3 : 1);
  std::vector<uint16_t> extras(size_t(std::max(extra, 0)), EXTRASAMPLE_UNSPECIFIED);
  if (extra > 0) TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, uint16_t(extra), extras.data());
  const int bytes = layout.bits / 8;
  // The position counts samples, not bytes, at either depth.
  auto put = [&](std::vector<uint8_t>& buffer, size_t at, unsigned v) {
    if (bytes == 1)
      buffer[at] = uint8_t(v);
    else
      reinterpret_cast<uint16_t*>(buffer.data())[at] = uint16_t(v);  // libtiff swaps for MM
  };
  if (layout.tile > 0) {
    TIFFSetField(tiff, TIFFTAG_TILEWIDTH, uint32_t(layout.tile));
    TIFFSetField(tiff, TIFFTAG_TILELENGTH, uint32_t(layout.tile));
    // A tile interleaves all bands and is written as sample 0, so a tiled layout needs planar to
    // be false.
    std::vector<uint8_t> tile(size_t(layout.tile) * layout.tile * layout.samples * bytes);
    for (int y = 0; y < layout.height; y += layout.tile)
      for (int x = 0; x < layout.width; x += layout.tile) {
        for (int r = 0; r < layout.tile; ++r)
          for (int c = 0; c < layout.tile; ++c)
            for (int k = 0; k < layout.samples; ++k) {
              const bool inside = y + r < layout.height && x + c < layout.width;
              // Edge tiles are stored at full size: 37 x 23 pixels in tiles of 16 take 3 x 2
              // tiles, with 0 beyond the image.
              put(tile, (size_t(r) * layout.tile + c) * layout.samples + k,
                  inside ? bundleSample(layout, y + r, x + c, k) : 0);
            }
        if (TIFFWriteTile(tiff, tile.data(), uint32_t(x), uint32_t(y), 0, 0) < 0)
          throw std::runtime_error("cannot write a tile of " + path);
      }
  } else {
    const int perLine = layout.planar ? 1 : layout.samples;
    std::vector<uint8_t> line(size_t(layout.width) * perLine * bytes);
    for (int plane = 0; plane < (layout.planar ? layout.samples : 1); ++plane)
      for (int r = 0; r < layout.height; ++r) {
        for (int c = 0; c < layout.width; ++c)
          for (int k = 0; k < perLine; ++k)
            put(line, size_t(c) * perLine + k, bundleSample(layout, r, c, layout.planar ? plane : k));
        if (TIFFWriteScanline(tiff, line.data(), uint32_t(r), uint16_t(plane)) < 0)
          throw std::runtime_error("cannot write a row of " + path);
      }
  }
  TIFFClose(tiff);
}

std::string writeGrayBand(const std::string& path, int rows, int columns, int bits,
                          const std::function<unsigned(int, int)>& value) {
  LibtiffLayout layout;
  layout.width = columns;
  layout.height = rows;
  layout.rowsPerStrip = 9;
  layout.bits = bits;
  // The northing is 5000000 here, against 5000000.7 in writeBundle.
  writeLibtiffFile(path, layout, LibtiffGeoreference{300000, 5000000, 30, 32633},
                   [&](int r, int c, int) { return value(r, c); });
  return path;
}

std::string gdalJson(const std::string& path) {
  // The path must not contain a single quote, which would end the shell argument.
  return runCommand("gdalinfo -json '" + path + "' 2>/dev/null");
}

std::string jsonItem(const std::string& json, const std::string& item) {
  const std::string key = "\"" + item + "\":";
  // Finds the first match at any depth, so a caller after a nested item cuts the text down first.
  const size_t at = json.find(key);
  if (at == std::string::npos) return "";
  // Up to the end of the item's value: its closing bracket or brace, or the comma.
  const size_t start = at + key.size();
  int depth = 0;
  size_t end = start;
  for (; end < json.size(); ++end) {
    const char ch = json[end];
    if (ch == '[' || ch == '{') ++depth;
    if (ch == ']' || ch == '}') {
      // A plain value that comes last in its object ends at the enclosing bracket, which is left
      // out; a list or object keeps its own closing bracket.
      if (depth == 0) break;
      if (--depth == 0) {
        ++end;
        break;
      }
    }
    if (ch == ',' && depth == 0) break;
  }
  return json.substr(start, end - start);
}

std::vector<double> geoTransformOf(const std::string& path) {
  const std::string text = jsonItem(gdalJson(path), "geoTransform");
  std::vector<double> values;
  for (const char* p = text.c_str(); *p;) {
    char* end = nullptr;
    const double v = std::strtod(p, &end);
    // No number starts here, so a bracket or comma is stepped over; absent text leaves the list
    // empty.
    if (end == p) {
      ++p;
    } else {
      values.push_back(v);
      p = end;
    }
  }
  return values;
}
