// Histogram equalization: each level becomes the share of pixels at or
// below it, scaled to 0..255. Zero pixels are no data under "Clip Tail".
#include <cmath>

#include "imageops/ClipTail.h"
#include "imageops/GraphicsProcessor.h"
#include "imageops/OperationCarrier.h"
#include "platform/TextConversions.h"

namespace {

// The bin of a float sample: its value truncated toward zero, held to the
// table's 0..255 so that out-of-range samples (and NaN, at 0) stay in it.
int floatBin(float sample) {
  const float whole = std::trunc(sample);
  if (!(whole >= 0)) return 0;
  if (whole > 255) return 255;
  return static_cast<int>(whole);
}

}  // namespace

unsigned char** graphicsProcessor::equalizeHistogram8(unsigned char** band, int rows,
                                                      int columns) {
  imageops::logLines({" ", "Histogram stretch"});
  imageops::LevelHistogram histogram = imageops::countLevels(band, rows, columns);
  const long long excluded = imageops::applyClipTail(histogram);
  const long long pixels = static_cast<long long>(rows) * columns;
  imageops::logLines({"Transform " + FloatToStr(imageops::meanLevel(histogram, pixels, excluded))});
  if (pixels - excluded <= 0) return band;
  const std::array<int, 256> equalized = imageops::equalizedLevels(histogram, pixels - excluded);
  imageops::LevelTable table;
  for (int i = 0; i < 256; ++i) table[i] = static_cast<unsigned char>(equalized[i]);
  imageops::applyLevelTable(table, band, band, rows, columns);
  return band;
}

float** graphicsProcessor::equalizeHistogramFloat(float** band, int rows, int columns) {
  imageops::logLines({" ", "Histogram stretch"});
  imageops::LevelHistogram histogram;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) ++histogram.bins[floatBin(band[r][c])];
  histogram.zeroPixels = histogram.bins[0];
  const long long excluded = imageops::applyClipTail(histogram);
  const long long pixels = static_cast<long long>(rows) * columns;
  if (pixels - excluded <= 0) return band;
  const std::array<int, 256> equalized = imageops::equalizedLevels(histogram, pixels - excluded);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) band[r][c] = static_cast<float>(equalized[floatBin(band[r][c])]);
  return band;
}
