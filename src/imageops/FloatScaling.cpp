/*
 * Rescales a float band in place, multiplying in long double so that a large product is divided
 * before narrowing to float.
 */
#include "imageops/GraphicsProcessor.h"

float** graphicsProcessor::scaleFloatByFactor(float** band, int rows, int columns, int type,
                                              float factor) {
  if (type < 1 || type > 5) return band;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      band[r][c] = static_cast<float>(static_cast<long double>(factor) * band[r][c] / 65536);
  return band;
}
