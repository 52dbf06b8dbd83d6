// Brightness, contrast and white-saturation changes: each builds a table of
// 256 levels and leaves the pass over the band to the carrier.
#include <algorithm>
#include <cmath>

#include "imageops/GraphicsProcessor.h"
#include "imageops/LevelArithmetic.h"
#include "imageops/OperationCarrier.h"

namespace {

using imageops::LevelTable;
using imageops::truncateToLevel;

// Level 0 moves like the others: an offset of 20.7 turns 0 into 20 and 100 into 120. Results
// outside the range are clipped by truncateToLevel.
LevelTable brightnessTable(float offset) {
  LevelTable table;
  for (int i = 0; i < 256; ++i) table[i] = truncateToLevel(static_cast<long double>(i) + offset);
  return table;
}

// A line of slope 1/tan(angle) through (128, 128), cut to 0 and 255 where it
// leaves the level range; level 0 (no data) stays 0.
LevelTable contrastTable(float angle) {
  // The angle is in radians, and a larger slope means a flatter line, hence less contrast.
  const double slope = std::tan(static_cast<double>(angle));
  const long double upper = std::trunc(static_cast<long double>(slope) * 128 + 128);
  const long double lower = std::trunc(128 - static_cast<long double>(slope) * 128);
  float curve[256];
  for (int i = 0; i < 256; ++i) {
    // With slope 0.5 the bounds are 64 and 192: level 100 gives -28 / 0.5 + 128 = 72, 64 gives 0
    // and 192 gives 255. At slope 0 both bounds are 128, so this branch, with its division, is not
    // entered and the curve is a step at 128.
    if (i < upper && i > lower)
      curve[i] = static_cast<float>(static_cast<long double>(i - 128) / slope + 128);
    else if (i < upper)
      curve[i] = 0;
    else
      curve[i] = 255;
  }
  // Slopes above 1 would otherwise lift level 0, to 64 at slope 2.
  curve[0] = 0;
  LevelTable table;
  for (int i = 0; i < 256; ++i) table[i] = truncateToLevel(curve[i]);
  return table;
}

// Levels up to the threshold stay and those above it drop by amount: with 200 and 30, level 200
// stays 200 while 201 becomes 171. The upper clip matters for a negative amount, where -30 would
// take 240 to 270.
LevelTable saturationTable(int threshold, int amount) {
  LevelTable table;
  for (int i = 0; i < 256; ++i) {
    if (i <= threshold)
      table[i] = static_cast<unsigned char>(i);
    else
      table[i] = i < amount ? 0 : static_cast<unsigned char>(std::min(i - amount, 255));
  }
  return table;
}

}  // namespace

// Rewrites the band in place and returns the same pointer, as do the two adjustments below.
unsigned char** graphicsProcessor::adjustBrightness8(unsigned char** band, int rows, int columns,
                                                     float offset) {
  imageops::logLines({" ", "Adjusting brightness"});
  imageops::applyLevelTable(brightnessTable(offset), band, band, rows, columns);
  return band;
}

unsigned char** graphicsProcessor::adjustContrast8(unsigned char** band, int rows, int columns,
                                                   float angle) {
  imageops::logLines({" ", "Adjusting contrast."});
  imageops::applyLevelTable(contrastTable(angle), band, band, rows, columns);
  return band;
}

unsigned char** graphicsProcessor::adjustSaturation8(unsigned char** band, int rows, int columns,
                                                     int threshold, int amount) {
  imageops::logLines({" ", "Saturation adjust"});
  imageops::applyLevelTable(saturationTable(threshold, amount), band, band, rows, columns);
  return band;
}
