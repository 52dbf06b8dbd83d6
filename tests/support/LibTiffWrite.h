#pragma once
// TIFF and GeoTIFF files written by libtiff one scan line at a time:
// fixtures no code of ours wrote. LibTiffRead.h reads them back.
#include <tiffio.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct LibtiffLayout {
  int width = 0, height = 0;
  int samples = 1;        // 1 gray (min-is-black), 3 RGB; chunky
  int bits = 8;           // 8 or 16
  int rowsPerStrip = 0;   // 0: one strip
  bool bigEndian = false;
  int compression = COMPRESSION_NONE;
  int maxSampleValue = -1;  // -1: no MaxSampleValue tag
};

// The GeoTIFF tags of a projected, pixel-is-area image with square pixels.
struct LibtiffGeoreference {
  double upperLeftX = 0, upperLeftY = 0, pixelSize = 0;
  uint16_t epsg = 0;
};

// A file opened for writing with the tags of layout (and the georeference),
// ready for its strips. Throws when libtiff fails.
TIFF* openLibtiffFile(const std::string& path, const LibtiffLayout& layout,
                      const std::optional<LibtiffGeoreference>& georeference);

// sample(row, column, channel) gives every sample. Throws when libtiff fails.
void writeLibtiffFile(const std::string& path, const LibtiffLayout& layout,
                      const std::optional<LibtiffGeoreference>& georeference,
                      const std::function<unsigned(int row, int column, int channel)>& sample);
