#pragma once
// A TIFF file as libtiff reads it: the reader no one here wrote, against
// which the tests check the files our reader reads and our writers write.
#include <tiffio.h>

#include <cstdint>
#include <string>
#include <vector>

// The first directory's tags (libtiff's defaults where the file has none).
struct LibTiffTags {
  uint32_t width = 0, height = 0;
  uint16_t bitsPerSample = 0, samplesPerPixel = 0, photometric = 0, sampleFormat = 0;
  uint16_t planarConfiguration = 0, compression = 0;
  bool bigEndian = false, tiled = false;
  // Stripped files only.
  uint32_t rowsPerStrip = 0, strips = 0;
  std::vector<uint64_t> stripOffsets, stripByteCounts;
  // Tiled files only.
  uint32_t tileWidth = 0, tileLength = 0;
};
LibTiffTags readLibTiffTags(TIFF* tiff);

// Every sample of a file, of any width up to 32 bits: [row][column][sample]
// over the image padded to whole tiles, the padding as the tiles hold it.
struct LibTiffSamples {
  int width = 0, height = 0, samples = 0, paddedWidth = 0, paddedHeight = 0;
  std::vector<uint32_t> v;
  uint32_t at(int r, int c, int s) const { return v[(size_t(r) * paddedWidth + c) * samples + s]; }
};
// Throws when libtiff cannot open the file or read one of its rows.
LibTiffSamples readLibTiffSamples(const std::string& path);
