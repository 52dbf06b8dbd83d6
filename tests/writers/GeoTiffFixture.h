#pragma once
// Drives GeoTiffWriter through its calling order with a georeference of the
// test's choosing, and makes the source data the pixel writers read.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ReadBack.h"
#include "support/BandArray.h"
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

// Writes the three RGB scratch planes (rows x columns bytes each) into the
// scratch folder, with red(y, x), green and blue of the given functions.
void writeScratchPlanes(int rows, int columns, const std::function<uint8_t(int, int, int)>& value);
