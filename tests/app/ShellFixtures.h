#pragma once
// Small files the shell tests open: TIFFs written with libtiff, a header-only
// TIFF of any size made sparse, and plain files of a given size.
#include <cstdint>
#include <string>

struct TiffLayout {
  int width = 4, height = 3;
  int bitsPerSample = 8;
  int samplesPerPixel = 1;
  int photometric = 1;  // 1 gray, 2 RGB
  int planar = 1;       // 1 chunky, 2 planar
  int tileSize = 0;     // 0 for strips
  int rowStep = 0;      // added to the samples of each row over the row before
  int firstBand = 0;    // the number of the file's first band, for bandStep
  int bandStep = 0;     // how each band's samples differ from the band before
};

// A little-endian uncompressed TIFF of that layout, pixels set to a ramp
// (strips: along each row, stepped by rowStep from row to row).
void writeTiff(const std::string& path, const TiffLayout& layout = {});
// A little-endian 8-bit gray TIFF whose single strip is a hole in a sparse
// file of the full size: a header and directory written by hand.
void writeSparseGrayTiff(const std::string& path, uint32_t width, uint32_t height);
// A file of exactly this many bytes (sparse beyond what is written).
void writeFileOfSize(const std::string& path, int64_t size);
// A small text file.
void writeText(const std::string& path, const std::string& text);
