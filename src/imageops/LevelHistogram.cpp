#include "imageops/LevelArithmetic.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

#include "platform/ParallelParts.h"

namespace imageops {

LevelHistogram countLevels(unsigned char* const* band, int rows, int columns) {
  LevelHistogram histogram;
  std::mutex adding;
  // Rows of a band on every core, each part its own counts, added up after.
  const int64_t rowsPerPart = platform::rowsPerPart(columns, int64_t(1) << 18);
  platform::forEachPartInParallel(0, rows, rowsPerPart, [&](int64_t first, int64_t end) {
    // Four tables in turn, so that runs of one level do not wait on each
    // other's increments. A band holds at most 2^31 pixels: 32-bit counts do.
    uint32_t partial[4][256] = {};
    for (int64_t r = first; r < end; ++r) {
      const unsigned char* row = band[r];
      int c = 0;
      for (; c + 4 <= columns; c += 4) {
        ++partial[0][row[c]];
        ++partial[1][row[c + 1]];
        ++partial[2][row[c + 2]];
        ++partial[3][row[c + 3]];
      }
      for (; c < columns; ++c) ++partial[0][row[c]];
    }
    const std::lock_guard<std::mutex> one(adding);
    for (int level = 0; level < 256; ++level)
      histogram.bins[level] += static_cast<long long>(partial[0][level]) + partial[1][level] +
                               partial[2][level] + partial[3][level];
  });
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
