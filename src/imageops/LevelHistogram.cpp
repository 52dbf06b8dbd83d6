#include "imageops/LevelArithmetic.h"

namespace imageops {

LevelHistogram countLevels(unsigned char* const* band, int rows, int columns) {
  LevelHistogram histogram;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) ++histogram.bins[band[r][c]];
  histogram.zeroPixels = histogram.bins[0];
  return histogram;
}

float meanLevel(const LevelHistogram& histogram, long long pixels, long long excluded) {
  unsigned long long sum = 0;
  for (int level = 1; level < 256; ++level)
    sum += static_cast<unsigned long long>(histogram.bins[level]) * level;
  const long long counted = pixels - excluded;
  if (counted <= 0) return 0;
  return static_cast<float>(static_cast<long double>(sum) / counted);
}

std::array<int, 256> equalizedLevels(const LevelHistogram& histogram, long long counted) {
  std::array<int, 256> levels;
  long long cumulative = 0;
  for (int i = 0; i < 256; ++i) {
    cumulative += histogram.bins[i];
    levels[i] = static_cast<int>(static_cast<long double>(cumulative) * 255 / counted);
  }
  return levels;
}

}  // namespace imageops
