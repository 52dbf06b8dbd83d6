// The 8-bit views of 16-bit HDF bands for display.
#include <cstring>

#include "formats/hdf/HdfFileController.h"
#include "session/AllocationManager.h"

namespace {

// Starts from zero because the views skip some samples, and those must come out as 0.
unsigned char** zeroedBytes(unsigned char** previous, int rows, int columns) {
  AllocationManager manager;
  unsigned char** band = manager.allocateByteRows(previous, rows, columns);
  for (int r = 0; r < rows; ++r) std::memset(band[r], 0, columns);
  return band;
}

// trunc((v - min) / (max - min) x 255), in single precision.
unsigned char stretch(int v, int min, int max) {
  // Callers make sure max is above min, or this would divide by zero. With a range of 100 to 300,
  // a sample of 200 gives 0.5 x 255 = 127.5, cut to 127.
  return static_cast<unsigned char>(float(v - min) / float(max - min) * 255.0f);
}

}  // namespace

int HDF_FILE_CONTROLLER::maxUnsigned16(int bandRows, int bandColumns) const {
  int max = 0;
  for (int r = 0; r < bandRows; ++r)
    for (int c = 0; c < bandColumns; ++c)
      if (bandArray16[r][c] > max) max = bandArray16[r][c];
  return max;
}

// Zeros are left out so that they don't widen the range: samples 0, 500 and 900 are stretched over
// 500 to 900. A band of zeros alone returns 65535.
int HDF_FILE_CONTROLLER::minNonZeroUnsigned16(int bandRows, int bandColumns) const {
  int min = 65535;
  for (int r = 0; r < bandRows; ++r)
    for (int c = 0; c < bandColumns; ++c)
      if (bandArray16[r][c] != 0 && bandArray16[r][c] < min) min = bandArray16[r][c];
  return min;
}

// Works on bandArray16 and dataWidth, so a band must have been read into this controller first.
unsigned char** HDF_FILE_CONTROLLER::asterArrayTo8Bit(unsigned char** previous, int bandRows,
                                                      int bandColumns) {
  unsigned char** band = zeroedBytes(previous, bandRows, bandColumns);
  if (dataWidth > 8) {
    const int max = maxUnsigned16(bandRows, bandColumns);
    const int min = minNonZeroUnsigned16(bandRows, bandColumns);
    // False for a band of one value, and for one of zeros alone, where it is 0 - 65535; both views
    // stay at 0.
    if (max - min > 0)
      for (int r = 0; r < bandRows; ++r)
        for (int c = 0; c < bandColumns; ++c)
          if (bandArray16[r][c] != 0) band[r][c] = stretch(bandArray16[r][c], min, max);
  } else if (dataWidth == 8) {
    // Samples of 8 bits were merely widened when read, so they go back unstretched and the mask
    // loses nothing.
    for (int r = 0; r < bandRows; ++r)
      for (int c = 0; c < bandColumns; ++c) band[r][c] = bandArray16[r][c] & 0xFF;
  }
  return band;
}

int HDF_FILE_CONTROLLER::maxSigned16(int16_t** band, int bandRows, int bandColumns) const {
  int max = -32768;
  for (int r = 0; r < bandRows; ++r)
    for (int c = 0; c < bandColumns; ++c)
      if (band[r][c] > max) max = band[r][c];
  return max;
}

int HDF_FILE_CONTROLLER::minSigned16(int16_t** band, int bandRows, int bandColumns) const {
  int min = 32765;
  for (int r = 0; r < bandRows; ++r)
    for (int c = 0; c < bandColumns; ++c)
      if (band[r][c] < min) min = band[r][c];
  return min;
}

// Negative samples count toward the range but are not drawn. With samples from -100 to 300, a
// sample of 100 gives 200 / 400 x 255, cut to 127, while zero and below stay 0. The input band is
// left unchanged and remains the caller's to free.
unsigned char** HDF_FILE_CONTROLLER::modisArrayTo8Bit(int16_t** band, int bandRows,
                                                      int bandColumns) {
  unsigned char** view = zeroedBytes(nullptr, bandRows, bandColumns);
  const int max = maxSigned16(band, bandRows, bandColumns);
  const int min = minSigned16(band, bandRows, bandColumns);
  if (max - min > 0)
    for (int r = 0; r < bandRows; ++r)
      for (int c = 0; c < bandColumns; ++c)
        if (band[r][c] > 0) view[r][c] = stretch(band[r][c], min, max);
  return view;
}
