// Stretches driven by the band's histogram. Zero pixels count as no data
// while the options dialog's "Clip Tail" box is checked.
#include <algorithm>

#include "imageops/ClipTail.h"
#include "imageops/GraphicsProcessor.h"
#include "imageops/OperationCarrier.h"
#include "platform/TextConversions.h"

namespace {

using imageops::LevelTable;
using imageops::truncateToLevel;

// Each level moves toward or away from the mean by how far its equalized
// level lies from it, scaled by factor.
LevelTable proportionalTable(const imageops::LevelHistogram& histogram, long long counted,
                             float mean, float factor) {
  // Divides by counted, so the caller must have ruled out a count of 0.
  const std::array<int, 256> equalizedLevel = imageops::equalizedLevels(histogram, counted);
  LevelTable table;
  for (int i = 0; i < 256; ++i) {
    const long double equalized = equalizedLevel[i];
    // The shift vanishes at the mean and grows with the distance from it. With mean 120, factor 1
    // and level 150 equalized to 180, it is (-30 x -30) / 255 = 3.53; since 180 is above the mean
    // it is added, and 153.53 becomes 153.
    const long double shift = (i - equalized) * (static_cast<long double>(mean) - i) / 255;
    const float level = equalized > mean ? static_cast<float>(i + factor * shift)
                                         : static_cast<float>(i - factor * shift);
    table[i] = truncateToLevel(level);
  }
  return table;
}

// The starting table of linearStretch8: entries it does not overwrite map a level to itself.
LevelTable identityTable() {
  LevelTable table;
  for (int i = 0; i < 256; ++i) table[i] = static_cast<unsigned char>(i);
  return table;
}

}  // namespace

unsigned char** graphicsProcessor::proportionalStretch8(unsigned char** band, int rows,
                                                        int columns) {
  return proportionalStretchScaled8(band, rows, columns, 1.0f);
}

unsigned char** graphicsProcessor::proportionalStretchScaled8(unsigned char** band, int rows,
                                                              int columns, float factor) {
  imageops::logLines({" ", "Histogram stretch"});
  imageops::LevelHistogram histogram = imageops::countLevels(band, rows, columns);
  // Runs before the mean and the equalized levels are taken, since both read this histogram and
  // both leave the returned count out of their divisor.
  const long long excluded = imageops::applyClipTail(histogram);
  const long long pixels = static_cast<long long>(rows) * columns;
  const float mean = imageops::meanLevel(histogram, pixels, excluded);
  imageops::logLines({"Average is:   " + FloatToStr(mean), " "});
  // A band of no-data pixels only has nothing to stretch.
  if (pixels - excluded <= 0) return band;
  // Source and target may be the same band because a pixel's new level depends on its old level
  // alone. The histogram was taken beforehand, so the rewrite cannot disturb the table.
  imageops::applyLevelTable(proportionalTable(histogram, pixels - excluded, mean, factor), band,
                            band, rows, columns);
  return band;
}

// Takes over the band: it is freed here and a newly allocated one is returned, so the caller must
// go on with the result and drop the old pointer. The members maxLevel and minLevel keep the range
// found before the stretch.
unsigned char** graphicsProcessor::linearStretch8(unsigned char** band, int rows, int columns) {
  imageops::logLines({" ", "Linear histogram stretch"});
  unsigned char** stretched = allocateBytes(rows, columns);
  maxLevel = maxValue8(band, rows, columns);
  imageops::logLines({"maxVal is: " + IntToStr(maxLevel), " "});
  minLevel = minValue8(band, rows, columns);
  clipRange8(band, rows, columns, 0, 255);
  // A band of one level has no range to stretch and keeps its level.
  LevelTable table = identityTable();
  if (maxLevel > minLevel) {
    // A float range keeps the division fractional. For levels 50 to 200, level 50 gives 0, 125
    // gives 75 / 150 x 255 = 127.5, cut to 127, and 200 gives 255.
    const float range = static_cast<float>(maxLevel - minLevel);
    for (int level = minLevel; level <= maxLevel; ++level)
      table[level] = truncateToLevel(static_cast<long double>(level - minLevel) / range * 255);
  }
  imageops::applyLevelTable(table, band, stretched, rows, columns);
  // The table pass reads the band, so it can be freed only after that.
  freeBytes(band, rows);
  return stretched;
}

// Clips the band in place and returns the same pointer. The bounds are first brought into 0..255,
// so that the casts to a byte lose nothing.
unsigned char** graphicsProcessor::clipRange8(unsigned char** band, int rows, int columns,
                                              int low, int high) {
  low = std::clamp(low, 0, 255);
  high = std::clamp(high, 0, 255);
  LevelTable table;
  // The upper bound is applied last and wins when low exceeds high: 200 and 100 turn every level
  // into 100. std::clamp would not allow bounds in that order.
  for (int i = 0; i < 256; ++i) table[i] = static_cast<unsigned char>(std::min(std::max(i, low), high));
  imageops::applyLevelTable(table, band, band, rows, columns);
  // The stored extremes are only pulled in to the bounds, not measured again: with low 10, a
  // minLevel of 3 becomes 10 and one of 20 stays. A band without rows leaves them alone.
  if (rows > 0) {
    if (minLevel < low) minLevel = static_cast<unsigned char>(low);
    if (maxLevel > high) maxLevel = static_cast<unsigned char>(high);
  }
  return band;
}
