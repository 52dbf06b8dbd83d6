#include <algorithm>

#include "imageops/GraphicsProcessor.h"

// Upside down, sample by sample; the middle row of an odd count stays.
int32_t** graphicsProcessor::flipRows32(int32_t** band, int rows, int columns) {
  for (int i = 0; i < rows / 2; ++i)
    std::swap_ranges(band[i], band[i] + columns, band[rows - 1 - i]);
  return band;
}
