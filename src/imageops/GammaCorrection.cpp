#include <cmath>

#include "imageops/GraphicsProcessor.h"
#include "imageops/LevelArithmetic.h"
#include "imageops/OperationCarrier.h"

// output = (input / 255) ^ (1 / gamma) x 255, truncated. The power depends on
// the level only, so it is taken once per level rather than once per pixel.
unsigned char** graphicsProcessor::gammaCorrect8(unsigned char** output, unsigned char** input,
                                                 int rows, int columns, float gamma,
                                                 uint8_t showProgress) {
  const float exponent = static_cast<float>(1.0L / gamma);
  imageops::LevelTable table;
  for (int i = 0; i < 256; ++i)
    table[i] = imageops::truncateToLevel(
        std::pow(static_cast<long double>(i) * (1.0L / 255), static_cast<long double>(exponent)) *
        255);
  if (showProgress) {
    imageops::forEachRow(0, rows, rows, imageops::Pump::afterEachStep, [&](int r) {
      imageops::applyLevelTable(table, &input[r], &output[r], 1, columns);
    });
  } else {
    imageops::applyLevelTable(table, input, output, rows, columns);
    imageops::hideProgressBar();
  }
  return output;
}
