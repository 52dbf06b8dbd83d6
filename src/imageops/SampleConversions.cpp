// Float tables to 8- and 16-bit tables, a 16-bit band stretched to 8 bits,
// and the Boolean AND with a mask band.
#include <limits>

#include "imageops/GraphicsProcessor.h"
#include "session/AllocationManager.h"

namespace {

// Truncated toward zero and held to 0..top; NaN gives 0.
template <class Sample>
Sample fromFloat(float value) {
  // Both limits, 255 and 65535, are exact as floats, so the comparison below is exact too.
  constexpr float top = std::numeric_limits<Sample>::max();
  // Written as a negated test because a comparison with NaN is false, which sends NaN here as
  // well. The limits are checked before the cast, since converting a float outside the target's
  // range is undefined. 254.9 becomes 254.
  if (!(value > 0)) return 0;
  return value >= top ? Sample(top) : Sample(value);
}

template <class Sample>
void convert(float** band, Sample** out, int rows, int columns) {
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) out[r][c] = fromFloat<Sample>(band[r][c]);
}

// Not a bitwise AND: the mask is just tested for 0, so a band value of 200 under a mask value of 1
// stays 200. The band is changed in place and the same pointer returned.
template <class Sample>
Sample** booleanAnd(Sample** band, Sample** mask, int rows, int columns) {
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      if (mask[r][c] == 0) band[r][c] = 0;
  return band;
}

}  // namespace

unsigned char** graphicsProcessor::convertFloatTo8(float** band, int rows, int columns) {
  unsigned char** out = allocateBytes(rows, columns);
  convert(band, out, rows, columns);
  return out;
}

// The allocator exists just for this one allocation; the rows are filled after it is deleted. The
// float band is not freed here.
uint16_t** graphicsProcessor::convertFloatTo16(float** band, int rows, int columns) {
  allocator = new AllocationManager;
  uint16_t** out = allocator->allocateUInt16Rows(nullptr, rows, columns);
  delete allocator;
  allocator = nullptr;
  convert(band, out, rows, columns);
  return out;
}

// Both limits are found before the loop, so one linear scale serves the whole band. With lo 100
// and hi 300, a sample of 200 gives 127.5 and is stored as 127. If hi is not above lo there is no
// span to divide by, and the result is all 0.
unsigned char** graphicsProcessor::stretch16To8(uint16_t** band, int rows, int columns) {
  const int lo = minValue16(band, rows, columns), hi = maxValue16(band, rows, columns);
  unsigned char** out = allocateBytes(rows, columns);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      out[r][c] = hi > lo ? static_cast<unsigned char>(static_cast<float>(
                                static_cast<double>(band[r][c] - lo) / (hi - lo) * 255))
                          : 0;
  return out;
}

unsigned char** graphicsProcessor::booleanAnd8(unsigned char** band, unsigned char** mask,
                                               int rows, int columns) {
  return booleanAnd(band, mask, rows, columns);
}

uint16_t** graphicsProcessor::booleanAnd16(uint16_t** band, uint16_t** mask, int rows,
                                           int columns) {
  return booleanAnd(band, mask, rows, columns);
}
