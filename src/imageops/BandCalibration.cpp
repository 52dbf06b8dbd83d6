// User-typed rescaling of one 8-bit WorldView-2 or ALI band into a new band;
// both free the band they are given.
#include <cmath>

#include "imageops/GraphicsProcessor.h"

namespace {

// Truncated toward zero, then held to 0..255. The arithmetic stays in the
// factors' single precision, so that typed decimals give their plain result
// (4 x 100 x 0.01 / 0.05 is 80, where wider intermediates give 79.99999).
unsigned char clippedLevel(float value) {
  const long double level = std::trunc(value);
  if (level > 255) return 255;
  if (level < 0) return 0;
  return static_cast<unsigned char>(level);
}

}  // namespace

unsigned char** graphicsProcessor::calibrateWorldView2Band8(unsigned char** band, int rows,
                                                            int columns, float absoluteFactor,
                                                            float relativeBandwidth,
                                                            float scaleFactor) {
  unsigned char** result = allocateBytes(rows, columns);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      result[r][c] = relativeBandwidth == 0
                         ? 0
                         : clippedLevel(float(band[r][c]) * absoluteFactor / relativeBandwidth *
                                        scaleFactor);
  freeBytes(band, rows);
  return result;
}

unsigned char** graphicsProcessor::calibrateAliBand8(unsigned char** band, int rows, int columns,
                                                     float offset, float scaleFactor,
                                                     float brightness) {
  unsigned char** result = allocateBytes(rows, columns);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const unsigned char dn = band[r][c];
      // No data stays no data.
      result[r][c] = dn == 0 ? 0
                             : clippedLevel((float(dn) * scaleFactor + offset) * brightness);
    }
  freeBytes(band, rows);
  return result;
}
