// Two-band arithmetic into new float tables, each followed by its rescale
// for display: the ratio (clip and stretch from the Band Ratio form) and the
// difference.
#include <vector>

#include "imageops/GraphicsProcessor.h"
#include "imageops/OperationCarrier.h"
#include "platform/TextConversions.h"
#include "session/AllocationManager.h"
#include "session/DialogFeedback.h"

namespace {

// A new float table and its extremes as minValueFloat and maxValueFloat
// find them: the smallest positive value and the largest non-zero one.
struct FloatTable {
  float** values;
  float lo = 1000000.0f, hi = -1000000.0f;
};

// table(r, c) = kernel(a(r, c), b(r, c)), one progress step and pump per
// row; the extremes are kept on the way.
template <class Sample, class Kernel>
FloatTable twoBandTable(Sample** a, Sample** b, int rows, int columns, Kernel kernel,
                        std::initializer_list<std::string> before,
                        std::initializer_list<std::string> after) {
  FloatTable table{AllocationManager().allocateFloatRowsWithProgress(nullptr, rows, columns)};
  imageops::logLines(before);
  // 8-bit pairs take their value from a table of all 65536 pairs.
  std::vector<float> pairs;
  if constexpr (sizeof(Sample) == 1) {
    pairs.resize(65536);
    for (int x = 0; x < 256; ++x)
      for (int y = 0; y < 256; ++y) pairs[size_t(x << 8 | y)] = kernel(Sample(x), Sample(y));
  }
  imageops::forEachRow(0, rows, rows, imageops::Pump::afterEachStep, [&](int r) {
    const Sample* x = a[r];
    const Sample* y = b[r];
    float* out = table.values[r];
    float lo = table.lo, hi = table.hi;
    for (int c = 0; c < columns; ++c) {
      float v;
      if constexpr (sizeof(Sample) == 1)
        v = pairs[size_t(x[c] << 8 | y[c])];
      else
        v = kernel(x[c], y[c]);
      out[c] = v;
      lo = v > 0 && v < lo ? v : lo;
      hi = v != 0 && v > hi ? v : hi;
    }
    table.lo = lo;
    table.hi = hi;
  });
  imageops::logLines(after);
  return table;
}

// a / b times the form's scale factor, held to the top value; a zero
// divisor gives the top value, and 0 / 0 gives 0.
template <class Sample>
float** ratio(graphicsProcessor& processor, Sample** a, Sample** b, int rows, int columns,
              float top, float stretchTo) {
  const BandRatioSettings settings = dialogFeedback().bandRatioSettings();
  const float scale = static_cast<float>(settings.scaleFactor);
  const bool clipAtTop = top < 65535;  // 8-bit ratios stop at 254, 16-bit ones above 65535
  const FloatTable ratios = twoBandTable(
      a, b, rows, columns,
      [&](Sample x, Sample y) -> float {
        if (y == 0) return x == 0 ? 0.0f : top;
        const float r = static_cast<float>(static_cast<double>(x) / y) * scale;
        return (clipAtTop ? r >= top : r > top) ? top : r;
      },
      {}, {" "});
  float** table = ratios.values;
  // Without a non-zero ratio every ratio is 0: so are the extremes the clip
  // is logged from, not the searches' start values.
  const bool found = ratios.lo <= ratios.hi;
  const float lo = found ? ratios.lo : 0.0f, hi = found ? ratios.hi : 0.0f;
  const float share = settings.upperClipShare;
  const float clip = hi - (hi - lo) * share;
  imageops::logLines({"Upper Clip Value is: " + FloatToStr(clip), "  "});
  if (settings.stretchBelowClip && clip - lo > 0)
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c)
        if (table[r][c] < clip) table[r][c] = (table[r][c] - lo) / (clip - lo) * stretchTo;
  if (settings.equalize)
    processor.equalizeHistogramFloat(table, rows, columns);
  return table;
}

// a - b, then (value - lo) / (hi - lo) x 255 with lo the smallest positive
// and hi the largest non-zero difference; 0 where they are one value.
template <class Sample>
float** difference(Sample** a, Sample** b, int rows, int columns) {
  const FloatTable differences = twoBandTable(
      a, b, rows, columns, [](Sample x, Sample y) { return static_cast<float>(x) - y; },
      {"Subtracting two arrays", " "}, {});
  float** table = differences.values;
  const float lo = differences.lo, hi = differences.hi;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      table[r][c] = hi != lo ? (table[r][c] - lo) / (hi - lo) * 255 : 0.0f;
  return table;
}

}  // namespace

float** graphicsProcessor::bandRatio8(unsigned char** a, unsigned char** b, int rows, int columns) {
  return ratio(*this, a, b, rows, columns, 254.0f, 254.0f);
}

float** graphicsProcessor::bandRatio16(uint16_t** a, uint16_t** b, int rows, int columns) {
  return ratio(*this, a, b, rows, columns, 65535.0f, 255.0f);
}

float** graphicsProcessor::subtractBands8(unsigned char** a, unsigned char** b, int rows,
                                          int columns) {
  return difference(a, b, rows, columns);
}

float** graphicsProcessor::subtractBands16(uint16_t** a, uint16_t** b, int rows, int columns) {
  return difference(a, b, rows, columns);
}
