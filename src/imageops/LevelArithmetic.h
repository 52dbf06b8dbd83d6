#pragma once
// Grey-level arithmetic shared by the 8-bit enhancements.
#include <array>
#include <cmath>

namespace imageops {

// Truncated toward zero, then clipped: above 255 gives 255, anything not at
// least 1 (NaN included) gives 0.
inline unsigned char truncateToLevel(long double value) {
  const long double whole = std::trunc(value);
  if (whole > 255) return 255;
  if (!(whole >= 1)) return 0;
  return static_cast<unsigned char>(whole);
}

// The 256-bin histogram of an 8-bit band and its count of zero pixels.
struct LevelHistogram {
  std::array<long long, 256> bins{};
  long long zeroPixels = 0;
};

LevelHistogram countLevels(unsigned char* const* band, int rows, int columns);

// The sum of the levels over (pixels - excluded), summed exactly: a
// single-precision running sum stops growing on large bands. 0 when no
// pixel counts.
float meanLevel(const LevelHistogram& histogram, long long pixels, long long excluded);

// The equalized level of each level i: trunc(C(i) x 255 / counted), C(i)
// the pixels at levels 0 to i. counted must be positive.
std::array<int, 256> equalizedLevels(const LevelHistogram& histogram, long long counted);

}  // namespace imageops
