// Largest and smallest samples. Each starts from a fixed value and takes a
// sample only when it is strictly beyond it; some skip zero (no data) or
// non-positive samples. An empty band gives the start value. What a log
// or a legend shows is a sample of the band, never a start value.
#include <cmath>
#include <optional>

#include "imageops/GraphicsProcessor.h"

namespace {

// The sample that wins among those taken, or none.
template <class Sample, class Taken, class Beyond>
std::optional<Sample> search(Sample* const* band, int rows, int columns, Taken taken, Beyond beyond) {
  std::optional<Sample> kept;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      if (taken(band[r][c]) && (!kept || beyond(band[r][c], *kept))) kept = band[r][c];
  return kept;
}

template <class Sample, class Beyond>
Sample scan(Sample* const* band, int rows, int columns, Sample start, Beyond beyond) {
  Sample kept = start;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      if (beyond(band[r][c], kept)) kept = band[r][c];
  return kept;
}

bool nonZero(float s) { return s != 0; }
bool positive(float s) { return s > 0; }
bool number(float s) { return !std::isnan(s); }

template <class T>
bool larger(T sample, T kept) { return sample > kept; }
template <class T>
bool smaller(T sample, T kept) { return sample < kept; }

}  // namespace

unsigned char graphicsProcessor::maxValue8(unsigned char** band, int rows, int columns) {
  return scan<unsigned char>(band, rows, columns, 0, larger<unsigned char>);
}

unsigned char graphicsProcessor::minValue8(unsigned char** band, int rows, int columns) {
  return scan<unsigned char>(band, rows, columns, 255, smaller<unsigned char>);
}

uint16_t graphicsProcessor::maxValue16(uint16_t** band, int rows, int columns) {
  return scan<uint16_t>(band, rows, columns, 0, larger<uint16_t>);
}

uint16_t graphicsProcessor::minValue16(uint16_t** band, int rows, int columns) {
  return scan<uint16_t>(band, rows, columns, 65535, smaller<uint16_t>);
}

int graphicsProcessor::maxValueInt(int32_t** band, int rows, int columns) {
  return scan<int32_t>(band, rows, columns, -1000000, larger<int32_t>);
}

int graphicsProcessor::minValueInt(int32_t** band, int rows, int columns) {
  return scan<int32_t>(band, rows, columns, 1000000,
                       [](int32_t s, int32_t kept) { return s != 0 && s < kept; });
}

float graphicsProcessor::maxValueFloat(float** band, int rows, int columns) {
  return scan<float>(band, rows, columns, -1000000.0f,
                     [](float s, float kept) { return s != 0 && s > kept; });
}

float graphicsProcessor::minValueFloat(float** band, int rows, int columns) {
  return scan<float>(band, rows, columns, 1000000.0f,
                     [](float s, float kept) { return s > 0 && s < kept; });
}

float graphicsProcessor::shownMaxValueFloat(float** band, int rows, int columns) {
  const auto larger = [](float s, float kept) { return s > kept; };
  if (const auto found = search<float>(band, rows, columns, nonZero, larger)) return *found;
  return search<float>(band, rows, columns, number, larger).value_or(NAN);
}

float graphicsProcessor::shownMinValueFloat(float** band, int rows, int columns) {
  const auto smaller = [](float s, float kept) { return s < kept; };
  if (const auto found = search<float>(band, rows, columns, positive, smaller)) return *found;
  return search<float>(band, rows, columns, number, smaller).value_or(NAN);
}
