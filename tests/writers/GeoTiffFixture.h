#pragma once
// Drives GeoTiffWriter through its calling order with a georeference of the
// test's choosing, and makes the source data the pixel writers read.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ReadBack.h"
#include "writers/GeoTiffWriter.h"

struct GeoTiffSetup {
  int rows = 0, columns = 0;
  int photometric = 1;
  int bitsPerSample = 8;
  double pixelScaleX = 30, pixelScaleY = 30;
  double upperLeftX = 500000, upperLeftY = 4000000;
  std::vector<unsigned char> geoKeys = utm17GeoKeys();
  std::vector<double> tiepoints;       // empty: the six single values
  std::vector<double> transformation;  // empty: no matrix
  bool floatFlag = false;
  int64_t targetFileSize = 0;
  std::function<void(GeoTiffWriter&)> configure;  // runs right after construction
};

// Steps 1 to 8 of the calling order, then `pixels`; the writer is deleted
// at the end. Returns what the last step returned.
bool writeGeoTiff(GeoTiffSetup& setup, const std::string& path,
                  const std::function<bool(GeoTiffWriter&)>& pixels,
                  GeoTiffWriter** kept = nullptr);

// Band arrays (row tables) made and owned by the test.
template <class T>
struct TestBand {
  std::vector<T> samples;
  std::vector<T*> rowTable;
  int rows = 0, columns = 0;
  TestBand(int r, int c, const std::function<T(int, int)>& value) : rows(r), columns(c) {
    samples.resize(size_t(r) * size_t(c));
    for (int y = 0; y < r; ++y)
      for (int x = 0; x < c; ++x) samples[size_t(y) * size_t(c) + size_t(x)] = value(y, x);
    for (int y = 0; y < r; ++y) rowTable.push_back(samples.data() + size_t(y) * size_t(c));
  }
  T** rowsPointer() { return rowTable.data(); }
  T at(int y, int x) const { return samples[size_t(y) * size_t(columns) + size_t(x)]; }
};

// Writes the three RGB scratch planes (rows x columns bytes each) into the
// scratch folder, with red(y, x), green and blue of the given functions.
void writeScratchPlanes(int rows, int columns, const std::function<uint8_t(int, int, int)>& value);
