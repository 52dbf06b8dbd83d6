#include "imageops/GraphicsProcessor.h"
#include "imageops/LevelArithmetic.h"

float graphicsProcessor::mean8(unsigned char** band, int rows, int columns, int excluded) {
  return imageops::meanLevel(imageops::countLevels(band, rows, columns),
                             static_cast<long long>(rows) * columns, excluded);
}
