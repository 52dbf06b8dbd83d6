#include <vector>

#include "imageops/GraphicsProcessor.h"
#include "imageops/OperationCarrier.h"

// Centre weight against the eight neighbours; the first and last rows and
// columns keep their levels. Results go to a scratch band first so every
// pixel is computed from the original neighbours.
unsigned char** graphicsProcessor::sharpen8(unsigned char** band, int rows, int columns,
                                            float centreWeight) {
  imageops::logLines({" ", "Applying haze reduction algorithm"});
  unsigned char** sharpened = allocateBytes(rows, columns);
  const long double weight = centreWeight;
  const long double neighbourWeight = 0.111f;
  // Every result by centre level and neighbour sum (at most 8 x 255), worked
  // out once in the same extended precision: a pixel is then one load.
  constexpr int kSums = 8 * 255 + 1;
  std::vector<unsigned char> result(256 * size_t(kSums));
  for (int centre = 0; centre < 256; ++centre)
    for (int sum = 0; sum < kSums; ++sum) {
      const float s = static_cast<float>(weight * centre - neighbourWeight * sum);
      result[size_t(centre) * kSums + size_t(sum)] =
          s > 254 ? 255 : !(s >= 1) ? 0 : static_cast<unsigned char>(s);
    }
  imageops::forEachRow(1, rows - 1, rows, imageops::Pump::off, [&](int r) {
    const unsigned char* above = band[r - 1];
    const unsigned char* row = band[r];
    const unsigned char* below = band[r + 1];
    unsigned char* out = sharpened[r];
    for (int c = 1; c < columns - 1; ++c) {
      const int neighbours = above[c - 1] + above[c] + above[c + 1] + row[c - 1] + row[c + 1] +
                             below[c - 1] + below[c] + below[c + 1];
      out[c] = result[size_t(row[c]) * kSums + size_t(neighbours)];
    }
  });
  for (int r = 1; r < rows - 1; ++r)
    for (int c = 1; c < columns - 1; ++c) band[r][c] = sharpened[r][c];
  freeBytes(sharpened, rows);
  return band;
}
