#pragma once
// Single-band gray TIFF and GeoTIFF files written by libtiff, and libtiff's
// own reading of them, for the band display and band loader tests.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/LibTiffRead.h"
#include "support/LibTiffWrite.h"

struct GrayTiff {
  int width = 7, height = 5;
  int bits = 8;           // 8 or 16
  int rowsPerStrip = 0;   // 0: one strip
  bool bigEndian = false;
  int compression = COMPRESSION_NONE;
  int maxSampleValue = -1;  // -1: no MaxSampleValue tag
  bool georeferenced = false;
  // Upper-left map corner, pixel size and EPSG code of a projected image.
  double upperLeftX = 500000.0, upperLeftY = 4200000.0, pixelSize = 30.0;
  uint16_t epsg = 32633;
  // Row-major samples to write instead of the pattern (when not empty).
  std::vector<uint16_t> samples{};
};

// Sample of pixel (row, column): neighbours differ, every level occurs.
inline uint16_t graySample(int row, int column, int bits) {
  const uint32_t v = uint32_t(row) * 7u + uint32_t(column) * 13u + uint32_t(row / 3) * uint32_t(column % 5);
  return bits == 8 ? uint16_t(v % 256u) : uint16_t((v * 37u) % 4096u);
}

inline void writeGrayTiff(const std::string& path, const GrayTiff& spec) {
  const LibtiffLayout layout{.width = spec.width,
                             .height = spec.height,
                             .bits = spec.bits,
                             .rowsPerStrip = spec.rowsPerStrip,
                             .bigEndian = spec.bigEndian,
                             .compression = spec.compression,
                             .maxSampleValue = spec.maxSampleValue};
  std::optional<LibtiffGeoreference> georeference;
  if (spec.georeferenced)
    georeference = LibtiffGeoreference{spec.upperLeftX, spec.upperLeftY, spec.pixelSize, spec.epsg};
  writeLibtiffFile(path, layout, georeference, [&spec](int r, int c, int) -> unsigned {
    return spec.samples.empty() ? graySample(r, c, spec.bits)
                                : spec.samples[size_t(r) * size_t(spec.width) + size_t(c)];
  });
}

// The samples as libtiff reads them, row by row.
struct GraySamples {
  int width = 0, height = 0;
  std::vector<uint16_t> values;
  uint16_t at(int row, int column) const { return values[size_t(row) * size_t(width) + size_t(column)]; }
};

inline GraySamples readGrayTiff(const std::string& path) {
  const LibTiffSamples read = readLibTiffSamples(path);
  GraySamples samples{read.width, read.height, {}};
  samples.values.reserve(size_t(read.width) * size_t(read.height));
  for (int r = 0; r < read.height; ++r) {
    const size_t row = size_t(r) * size_t(read.width) * size_t(read.samples);
    for (int c = 0; c < read.width; ++c) samples.values.push_back(uint16_t(read.v[row + size_t(c)]));
  }
  return samples;
}
