#pragma once
// Single-band gray TIFF and GeoTIFF files written by libtiff, and libtiff's
// own reading of them, for the band display and band loader tests.
#include <tiffio.h>

#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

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
  std::vector<uint16_t> samples;
};

// Sample of pixel (row, column): neighbours differ, every level occurs.
inline uint16_t graySample(int row, int column, int bits) {
  const uint32_t v = uint32_t(row) * 7u + uint32_t(column) * 13u + uint32_t(row / 3) * uint32_t(column % 5);
  return bits == 8 ? uint16_t(v % 256u) : uint16_t((v * 37u) % 4096u);
}

inline void writeGrayTiff(const std::string& path, const GrayTiff& spec) {
  TIFF* tiff = TIFFOpen(path.c_str(), spec.bigEndian ? "wb" : "wl");
  if (!tiff) throw std::runtime_error("cannot write " + path);
  static char scaleName[] = "ModelPixelScaleTag";
  static char tiepointName[] = "ModelTiepointTag";
  static char keysName[] = "GeoKeyDirectoryTag";
  static const TIFFFieldInfo geoFields[] = {
      {33550, -1, -1, TIFF_DOUBLE, FIELD_CUSTOM, 1, 1, scaleName},
      {33922, -1, -1, TIFF_DOUBLE, FIELD_CUSTOM, 1, 1, tiepointName},
      {34735, -1, -1, TIFF_SHORT, FIELD_CUSTOM, 1, 1, keysName},
  };
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(spec.width));
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(spec.height));
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(spec.bits));
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_MINISBLACK));
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, uint16_t(spec.compression));
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP,
               uint32_t(spec.rowsPerStrip > 0 ? spec.rowsPerStrip : spec.height));
  if (spec.maxSampleValue >= 0)
    TIFFSetField(tiff, TIFFTAG_MAXSAMPLEVALUE, uint16_t(spec.maxSampleValue));
  if (spec.georeferenced) {
    if (TIFFMergeFieldInfo(tiff, geoFields, int(std::size(geoFields))) != 0)
      throw std::runtime_error("cannot register the GeoTIFF tags");
    const double scale[] = {spec.pixelSize, spec.pixelSize, 0.0};
    const double tiepoint[] = {0.0, 0.0, 0.0, spec.upperLeftX, spec.upperLeftY, 0.0};
    // Projected model, pixel-is-area raster, the EPSG code.
    const uint16_t keys[] = {1, 1, 0, 3, 1024, 0, 1, 1, 1025, 0, 1, 1, 3072, 0, 1, spec.epsg};
    TIFFSetField(tiff, 33550, 3, scale);
    TIFFSetField(tiff, 33922, 6, tiepoint);
    TIFFSetField(tiff, 34735, int(std::size(keys)), keys);
  }
  const size_t bytes = size_t(spec.width) * size_t(spec.bits / 8);
  std::vector<uint8_t> line(bytes);
  for (int r = 0; r < spec.height; ++r) {
    for (int c = 0; c < spec.width; ++c) {
      const uint16_t v = spec.samples.empty() ? graySample(r, c, spec.bits)
                                              : spec.samples[size_t(r) * size_t(spec.width) + size_t(c)];
      if (spec.bits == 8) {
        line[size_t(c)] = uint8_t(v);
      } else {
        reinterpret_cast<uint16_t*>(line.data())[c] = v;  // libtiff swaps for big-endian files
      }
    }
    if (TIFFWriteScanline(tiff, line.data(), uint32_t(r), 0) < 0)
      throw std::runtime_error("cannot write a row of " + path);
  }
  TIFFClose(tiff);
}

// The samples as libtiff reads them, row by row.
struct GraySamples {
  int width = 0, height = 0;
  std::vector<uint16_t> values;
  uint16_t at(int row, int column) const { return values[size_t(row) * size_t(width) + size_t(column)]; }
};

inline GraySamples readGrayTiff(const std::string& path) {
  TIFF* tiff = TIFFOpen(path.c_str(), "r");
  if (!tiff) throw std::runtime_error("libtiff cannot read " + path);
  uint32_t width = 0, height = 0;
  uint16_t bits = 8;
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
  GraySamples samples{int(width), int(height), {}};
  samples.values.reserve(size_t(width) * height);
  std::vector<uint8_t> line(size_t(TIFFScanlineSize(tiff)));
  for (uint32_t r = 0; r < height; ++r) {
    if (TIFFReadScanline(tiff, line.data(), r, 0) < 0) throw std::runtime_error("read error");
    for (uint32_t c = 0; c < width; ++c)
      samples.values.push_back(bits == 8 ? line[c] : reinterpret_cast<uint16_t*>(line.data())[c]);
  }
  TIFFClose(tiff);
  return samples;
}
