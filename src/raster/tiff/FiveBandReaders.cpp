// Five-sample 16-bit files into the 16-bit arrays of slots 1 to 5, one pass
// over the file per band, and the linear stretch of a 16-bit band to 8 bits.
#include <cstring>

#include "session/AllocationManager.h"
#include "raster/tiff/ControllerProgress.h"
#include "raster/tiff/GetGeotifI8Data.h"
#include "raster/tiff/TiffHeader.h"
#include "raster/tiff/TiffLog.h"

// Header and strip reader live only for this call; what remains is the five band arrays and the
// copied layout.
void GEOTIFF_FILE_CONTROLLER::loadFiveBandFile16(const char* path) {
  deleteHeader();
  tiffHeader = new TIFF_HEADER;
  checkByteOrder(path);
  maxSampleValue = 0;
  newStripReader();
  stripReader->setUse8BitDisplayBitmaps(use8BitDisplayBitmaps);
  TIFF_HEADER& h = *tiffHeader;
  // A big-endian file is read in its own byte order; a file of neither
  // order is passed over without a word.
  const bool mm = byteOrder == 77;
  if (byteOrder == 73 || mm) readDirectory(h, path, mm);
  if ((byteOrder == 73 || mm) && !h.refused()) {
    // Comes before the test below, which reads the members copied here rather than the header.
    takeLayout(path, mm);
    // Two bytes a sample: only 16-bit five-sample strips are read.
    if (compression == 1 && (photometric == 1 || photometric == 3) && bitsPerSample == 16 &&
        !h.isTiled() && bitsPerSampleCount == 5 && imageFitsFile() && readStripTables(path)) {
      readFiveBandStrips16(path, 5);
    }
    h.releaseAll(transformationPresent);
  }
  deleteHeader();
  deleteStripReader();
}

// Expects the strip tables to be loaded. Each pass goes over every strip again and keeps one
// sample of each pixel, so five passes fill five arrays.
void GEOTIFF_FILE_CONTROLLER::readFiveBandStrips16(const char* path, int samples) {
  TIFF_HEADER& h = *tiffHeader;
  const int n = h.stripOffsetsCount;
  bitsPerSample = 16;
  stripReader->resetRowCounter();
  // Addresses of the members, so that pass k can store its array by index: pass 3 sets
  // band3Array16.
  uint16_t*** bands[] = {&band1Array16, &band2Array16, &band3Array16, &band4Array16,
                         &band5Array16};
  allocator = new AllocationManager;
  for (int k = 1; k <= 5; ++k) {
    tiffLog(" ");
    tiffLog("Reading i16 strip data and decoding.");
    tiff_progress::startProgress(n);
    uint16_t** band = allocator->allocateUInt16Rows(nullptr, h.imageLength, h.imageWidth);
    // Rows a short or missing strip leaves unwritten read as 0.
    for (int r = 0; r < h.imageLength; ++r)
      std::memset(band[r], 0, size_t(std::max(h.imageWidth, 0)) * sizeof(uint16_t));
    *bands[k - 1] = band;
    walkStripReaders(0, n, &GET_GEOTIF_I8_DATA::loadChunky5Band16Strip,
                     &GET_GEOTIF_I8_DATA::loadChunky5Band16LastStrip, band, h.stripOffsets,
                     h.stripByteCounts, h.imageLength, h.imageWidth, h.rowsPerStrip, path,
                     bigEndian, maxSampleValue, k, samples);
  }
  tiff_progress::endProgress();
  // The arrays stay in use after the allocator that made them is gone.
  delete allocator;
  allocator = nullptr;
}

// Gives 0 for an empty band.
uint16_t GEOTIFF_FILE_CONTROLLER::findMax16(uint16_t** band, int bandRows, int bandColumns) {
  uint16_t maximum = 0;
  for (int r = 0; r < bandRows; ++r)
    for (int c = 0; c < bandColumns; ++c) maximum = std::max(maximum, band[r][c]);
  return maximum;
}

// Zeros are left out so that they do not pull the stretch down. A band with no other value gives
// 65535, which is above its maximum of 0.
uint16_t GEOTIFF_FILE_CONTROLLER::findMinNonZero16(uint16_t** band, int bandRows,
                                                   int bandColumns) {
  uint16_t minimum = 65535;
  for (int r = 0; r < bandRows; ++r)
    for (int c = 0; c < bandColumns; ++c)
      if (band[r][c] != 0 && band[r][c] < minimum) minimum = band[r][c];
  return minimum;
}

// Spreads the nonzero range over 0..255. With a minimum of 100 and a maximum of 1100, a sample of
// 600 becomes 500 / 1000 * 255 = 127.5, cut to 127. Zero stays 0, and the minimum itself also
// lands on 0.
unsigned char** GEOTIFF_FILE_CONTROLLER::stretchBand16ToSlot1(uint16_t** band, int bandRows,
                                                              int bandColumns) {
  band1Array = allocateBand(bandRows, bandColumns);
  const uint16_t maximum = findMax16(band, bandRows, bandColumns);
  const uint16_t minimum = findMinNonZero16(band, bandRows, bandColumns);
  tiffLog(" ");
  tiffLog("Extracting band array.");
  tiff_progress::startProgress(bandRows);
  const float range = float(int(maximum) - int(minimum));
  for (int r = 0; r < bandRows; ++r) {
    // False for a band of one value and for one of zeros only (65535 against 0), which keeps a
    // range of 0 out of the division.
    if (minimum < maximum) {
      for (int c = 0; c < bandColumns; ++c) {
        const uint16_t v = band[r][c];
        band1Array[r][c] =
            v == 0 ? 0 : (unsigned char)(int(float(int(v) - int(minimum)) / range * 255.0f));
      }
    }
    feedback().stepProgress();
    processMessages();
  }
  tiff_progress::endProgress();
  return band1Array;
}
