// The 16-bit-to-float strip readers (gain, offset and mode) and the 32-bit
// strip readers. One body per family; every strip of a band takes its
// samples by the same mode rules, wherever it lies in the file (a band's
// last rows never read raw where the rows above them are scaled); only the
// second fill value is the last strip's own.
#include <algorithm>
#include <initializer_list>

#include "raster/tiff/GetGeotifI8Data.h"
#include "raster/tiff/SampleConversion.h"

using namespace tiff_samples;

namespace {

bool oneOf(int mode, std::initializer_list<int> modes) {
  return std::find(modes.begin(), modes.end(), mode) != modes.end();
}

// What a mode does with a sample: keep it raw, or take it signed (fill
// values as 0) and copy or scale it, clamped to 0..1 or not.
struct FloatRule {
  // When set, the other two flags are not looked at, and neither are the fill values.
  bool raw = false;
  bool scaled = true;
  bool clamped = false;
};

// Turns reader family, byte order and mode into one rule. Byte order matters: by sensor, mode 2303
// is raw in a little-endian file but scaled and clamped in a big-endian one, while 301 is raw in
// both. Outside the sensor family a mode that is not raw is scaled and never clamped.
FloatRule floatRule(bool bySensor, bool mm, int mode) {
  FloatRule rule;
  if (!bySensor) {
    rule.raw = mm ? mode == 300 : oneOf(mode, {300, 301, 302, 2301, 2304});
    return rule;
  }
  rule.raw = mm ? oneOf(mode, {301, 303}) : oneOf(mode, {301, 303, 2303, 2305});
  // Mode 8 copies the signed value and clamps it only in big-endian files; mode 10 copies it with
  // no clamp in either order.
  if (mode == 8) {
    rule.scaled = false;
    rule.clamped = mm;
  } else if (mode == 10) {
    rule.scaled = false;
  } else {
    rule.clamped = true;
  }
  return rule;
}

// Compared after the sample is taken as signed, so it matches a stored 55537.
constexpr int16_t kFillValue = -9999;
// The second fill value differs between the full strips and the last one.
constexpr int16_t kFullStripFillValue = 20000;
constexpr int16_t kLastStripFillValue = 16000;

// A gain of 0.0001 and an offset of 0 turn 2500 into 0.25, and 12000 into 1.2, which a clamping
// rule cuts to 1.
float toFloat(uint16_t s, const FloatRule& rule, int16_t secondFill, float gain, float offset) {
  if (rule.raw) return float(s);
  // Stored values from 32768 up become negative: 40000 is read as -25536.
  int16_t value = int16_t(s);
  // A fill sample becomes 0 before scaling, so under a scaling rule it comes out as the offset and
  // not necessarily as 0.
  if (value == kFillValue || value == secondFill) value = 0;
  float result = rule.scaled ? float(double(offset) + double(gain) * value) : float(value);
  if (rule.clamped) {
    if (result > 1.0f) result = 1.0f;
    // Written as a negated test so that a NaN, which fails every comparison, also ends as 0.
    if (!(result >= 0.0f)) result = 0.0f;
  }
  return result;
}

}  // namespace

// The one body behind the four 16-bit readers. bySensor picks the mode rules and also the shape of
// the target: a strip-sized array filled from row 0, or a whole-image array filled at the image
// row.
float** GET_GEOTIF_I8_DATA::float16Strip(bool bySensor, int stripIndex, bool last,
                                         float** target, const uint32_t* offsets,
                                         const uint32_t* byteCounts, int rows, int columns,
                                         int rowsPerStrip, const char* path,
                                         unsigned char bigEndian, float gain, float offset,
                                         int mode) {
  const bool mm = bigEndian != 0;
  const FloatRule rule = floatRule(bySensor, mm, mode);
  // Has to come first, as the row loop below takes its bytes from the strip fetched here.
  fetchStrip(stripIndex, offsets, byteCounts, path);
  RowSpan span = last ? lastStripRowsToEnd(stripIndex, rows, rowsPerStrip)
                      : fullStripRows(stripIndex, rows, rowsPerStrip);
  // A strip-sized array holds RowsPerStrip rows.
  if (bySensor) span.end = std::min<int64_t>(span.end, span.first + std::max(rowsPerStrip, 0));
  // A negative column count becomes 0, so nothing is written.
  const int width = std::max(columns, 0);
  // A sample of 16000 is therefore 0 in the last strip but data in the others, and 20000 the other
  // way round.
  const int16_t secondFill = last ? kLastStripFillValue : kFullStripFillValue;
  forEachBufferedRow(span, int64_t(width) * 2, [&](int r, const unsigned char* s) {
    // With a span that starts at row 192, image row 194 goes to target[2] by sensor and to
    // target[194] otherwise.
    float* row = target[bySensor ? r - span.first : r];
    for (int c = 0; c < width; ++c) row[c] = toFloat(sample16(s + 2 * c, mm), rule, secondFill, gain, offset);
  });
  return target;
}

// Takes the whole image's rows, not a strip's. Strips before the last go through here, the last
// one through readLastStrip16AsFloat.
float** GET_GEOTIF_I8_DATA::readStrip16AsFloat(int stripIndex, float** band,
                                               const uint32_t* offsets,
                                               const uint32_t* byteCounts, int rows, int columns,
                                               int rowsPerStrip, const char* path,
                                               unsigned char bigEndian, float gain, float offset,
                                               int mode) {
  return float16Strip(false, stripIndex, false, band, offsets, byteCounts, rows, columns,
                      rowsPerStrip, path, bigEndian, gain, offset, mode);
}

float** GET_GEOTIF_I8_DATA::readLastStrip16AsFloat(int stripIndex, float** band,
                                                   const uint32_t* offsets,
                                                   const uint32_t* byteCounts, int rows,
                                                   int columns, int rowsPerStrip,
                                                   const char* path, unsigned char bigEndian,
                                                   float gain, float offset, int mode) {
  return float16Strip(false, stripIndex, true, band, offsets, byteCounts, rows, columns,
                      rowsPerStrip, path, bigEndian, gain, offset, mode);
}

// Takes an array of one strip, which the caller must use up before reading the next strip into it.
// The strip distance walk reads its bands this way.
float** GET_GEOTIF_I8_DATA::readStrip16AsFloatBySensor(int stripIndex, float** strip,
                                                       const uint32_t* offsets,
                                                       const uint32_t* byteCounts, int rows,
                                                       int columns, int rowsPerStrip,
                                                       const char* path, unsigned char bigEndian,
                                                       float gain, float offset, int mode) {
  return float16Strip(true, stripIndex, false, strip, offsets, byteCounts, rows, columns,
                      rowsPerStrip, path, bigEndian, gain, offset, mode);
}

// Runs to the image's last row but writes no more than rowsPerStrip rows, so the array used for
// the full strips is large enough.
float** GET_GEOTIF_I8_DATA::readLastStrip16AsFloatBySensor(
    int stripIndex, float** strip, const uint32_t* offsets, const uint32_t* byteCounts, int rows,
    int columns, int rowsPerStrip, const char* path, unsigned char bigEndian, float gain,
    float offset, int mode) {
  return float16Strip(true, stripIndex, true, strip, offsets, byteCounts, rows, columns,
                      rowsPerStrip, path, bigEndian, gain, offset, mode);
}

// ---- 32-bit strips ------------------------------------------------------------------

void GET_GEOTIF_I8_DATA::int32Strip(int stripIndex, bool last, float** band,
                                    const uint32_t* offsets, int rows, int columns,
                                    int rowsPerStrip, const char* path, bool bigEndian) {
  // The end row is exclusive, so the span holds end minus first rows.
  const RowSpan span = last ? lastStripRowsToEnd(stripIndex, rows, rowsPerStrip)
                            : fullStripRows(stripIndex, rows, rowsPerStrip);
  const int width = std::max(columns, 0);
  const int64_t rowBytes = int64_t(width) * 4;
  // The rows lie one after another from the strip's offset, whatever the
  // byte count says; never more than the file holds is read.
  const uint32_t offset = offsets[stripIndex];
  // 64 rows of 1000 columns make 256000 bytes. The clamp turns a negative product into 0 and keeps
  // a huge one from wrapping in 32 bits.
  const uint32_t count =
      uint32_t(std::clamp<int64_t>((span.end - span.first) * rowBytes, 0, UINT32_MAX));
  // Offset and count are passed as tables of one entry, hence index 0. With no rows or a failed
  // fetch the band's rows keep what they held.
  if (span.end <= span.first || !fetchBlock(0, &offset, &count, path)) {
    releaseStripBuffer();
    return;
  }
  forEachBufferedRow(span, rowBytes, [&](int r, const unsigned char* s) {
    float* row = band[r];
    for (int c = 0; c < width; ++c) {
      // The four bytes are put in order and then copied bit for bit as a float, with no conversion
      // from integer: bits 0x3F800000 become 1.0.
      const uint32_t bits = sample32(s + 4 * c, bigEndian);
      std::memcpy(row + c, &bits, 4);
    }
  });
}

// The byte order is fixed by the method and not passed in, so the caller must choose the one that
// suits the file. The byte count table is accepted but not used.
void GET_GEOTIF_I8_DATA::readInt32StripII(int stripIndex, float** band, const uint32_t* offsets,
                                          const uint32_t*, int rows, int columns,
                                          int rowsPerStrip, const char* path) {
  int32Strip(stripIndex, false, band, offsets, rows, columns, rowsPerStrip, path, false);
}

void GET_GEOTIF_I8_DATA::readInt32StripMM(int stripIndex, float** band, const uint32_t* offsets,
                                          const uint32_t*, int rows, int columns,
                                          int rowsPerStrip, const char* path) {
  int32Strip(stripIndex, false, band, offsets, rows, columns, rowsPerStrip, path, true);
}

// Differs from readInt32StripII only in the row span, which runs to the end of the image.
void GET_GEOTIF_I8_DATA::readInt32LastStripII(int stripIndex, float** band,
                                              const uint32_t* offsets, const uint32_t*, int rows,
                                              int columns, int rowsPerStrip, const char* path) {
  int32Strip(stripIndex, true, band, offsets, rows, columns, rowsPerStrip, path, false);
}

void GET_GEOTIF_I8_DATA::readInt32LastStripMM(int stripIndex, float** band,
                                              const uint32_t* offsets, const uint32_t*, int rows,
                                              int columns, int rowsPerStrip, const char* path) {
  int32Strip(stripIndex, true, band, offsets, rows, columns, rowsPerStrip, path, true);
}
