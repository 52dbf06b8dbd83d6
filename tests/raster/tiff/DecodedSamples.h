#pragma once
// What the decoder tests compare with: libtiff's samples of a file
// (LibTiffRead.h), the 16-to-8 scaling written out, and a controller that
// frees what it filled.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "TiffFixtures.h"
#include "raster/tiff/GeotiffFileController.h"
#include "raster/tiff/GetGeotifI8Data.h"
#include "raster/tiff/TiffHeader.h"

class TBitmap;

// floor(s x 255 / m), at most 255.
inline uint8_t scaled(uint32_t s, uint32_t m) {
  const uint32_t v = s * 255 / m;
  return uint8_t(v > 255 ? 255 : v);
}

// A controller whose arrays are freed with it, as a command frees them.
struct Opened {
  std::unique_ptr<GEOTIFF_FILE_CONTROLLER> c = std::make_unique<GEOTIFF_FILE_CONTROLLER>();
  ~Opened();
};
std::unique_ptr<Opened> open(const std::string& path, unsigned char flag, bool eightBitWindows = false);

// A file libtiff wrote from spec, libtiff's samples of it, and our reader
// over the file's own location tables, as the splitters call the readers.
struct ReaderOnFile {
  ReaderOnFile(const std::string& path, const TiffSpec& spec);
  LibTiffSamples lib;
  std::unique_ptr<TIFF_HEADER> header;
  GET_GEOTIF_I8_DATA reader;
};

// An 8-bit and a 16-bit band array of rows x columns, freed with the object.
struct BandArrays {
  BandArrays(int rows, int columns);
  ~BandArrays();
  BandArrays(const BandArrays&) = delete;
  BandArrays& operator=(const BandArrays&) = delete;
  int rows;
  unsigned char** bytes;
  uint16_t** words;
};

std::string describe(const TiffSpec& s);

// The gray pixel of a window bitmap at (r, c), whatever its format (the
// three bytes of a 24-bit pixel are checked to be equal).
uint8_t windowPixel(const TBitmap* b, int r, int c);
