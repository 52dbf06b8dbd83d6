/*
 * Transforms real sequences whose length is a power of two. The constructor builds the
 * bit-reversal and cosine tables; transform_forward reads the input through the first and merges
 * ever larger blocks with the second, swapping between out and the work buffer. For n samples, out
 * holds the real parts at 0 to n/2 and the sine sums for k = 1 to n/2 - 1 at n/2 + k. The work
 * buffer is shared by calls, so one object can't run two transforms at once.
 */
#include "fourier/FFTReal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

int bitCount(long length) {
  // Rounded to nearest, since the quotient of logarithms may fall just below a whole number.
  // Length 6 gives 3, which the constructor rejects because 8 is not 6.
  return int(std::floor(std::log(double(length)) / std::log(2.0) + 0.5));
}

}  // namespace

FFTReal::BitReversedLUT::BitReversedLUT(int nbr_bits) : _ptr(size_t(1) << nbr_bits, 0) {
  // Counting in reversed bit order: toggle from the top bit down until a 0 becomes 1.
  const long count = long(_ptr.size());
  long reversed = 0;
  // With 3 bits the entries come out as 0, 4, 2, 6, 1, 5, 3, 7.
  for (long i = 1; i < count; ++i) {
    long bit = count >> 1;
    while (bit > 0) {
      reversed ^= bit;
      if (reversed & bit) break;
      bit >>= 1;
    }
    _ptr[size_t(i)] = reversed;
  }
}

FFTReal::TrigoLUT::TrigoLUT(int nbr_bits) {
  if (nbr_bits <= 3) return;
  // Level tables lie end to end, with 2^(level - 1) entries each from level 3 up. For 5 bits that
  // is 4 + 8 = 12, with level 4 starting at offset 4.
  _ptr.resize((size_t(1) << (nbr_bits - 1)) - 4);
  const double pi = std::atan(1.0) * 4.0;
  for (int level = 3; level < nbr_bits; ++level) {
    const long half = 1L << (level - 1);
    float* table = _ptr.data() + (half - 4);
    const double step = pi / double(1L << level);
    for (long j = 0; j < half; ++j) table[j] = float(std::cos(double(j) * step));
  }
}

const float* FFTReal::TrigoLUT::get_level_table(int level) const {
  return _ptr.data() + ((1L << (level - 1)) - 4);
}

FFTReal::FFTReal(long length)
    : _reversal_table(length > 0 ? bitCount(length) : 0),
      _cosine_table(length > 0 ? bitCount(length) : 0),
      _half_root_two(float(std::sqrt(2.0) * 0.5)),
      _sample_count(length),
      _nbr_bits(length > 0 ? bitCount(length) : 0) {
  if (length <= 0 || (1L << _nbr_bits) != length) {
    std::fprintf(stderr, "Assertion failed: (1L << _nbr_bits) == length, file %s, line %d\n",
                 __FILE__, __LINE__);
    std::abort();
  }
  // Lengths 1, 2 and 4 are computed directly and need no buffer.
  if (_nbr_bits > 2) _work_buffer = new float[size_t(_sample_count)];
}

FFTReal::~FFTReal() { delete[] _work_buffer; }

void FFTReal::transform_forward(float* out, const float* in) {
  if (_nbr_bits == 0) {
    out[0] = in[0];
    return;
  }
  if (_nbr_bits == 1) {
    out[0] = in[0] + in[1];
    out[1] = in[0] - in[1];
    return;
  }
  if (_nbr_bits == 2) {
    out[1] = in[0] - in[2];
    out[3] = in[1] - in[3];
    const float p = in[0] + in[2];
    const float q = in[1] + in[3];
    out[0] = p + q;
    out[2] = p - q;
    return;
  }
  // The arrays alternate so that the last pass ends in out.
  float* written = (_nbr_bits & 1) ? _work_buffer : out;
  // With 8 samples the first passes write the work buffer and thirdPass writes out; with 16 the
  // order is out, buffer, out.
  float* other = (_nbr_bits & 1) ? out : _work_buffer;
  firstPasses(written, in);
  thirdPass(other, written);
  std::swap(written, other);
  for (int level = 3; level < _nbr_bits; ++level) {
    levelPass(other, written, level);
    std::swap(written, other);
  }
}

void FFTReal::firstPasses(float* d, const float* in) const {
  const long* r = _reversal_table.get_table();
  for (long i = 0; i < _sample_count; i += 4) {
    d[i + 1] = in[r[i]] - in[r[i + 1]];
    d[i + 3] = in[r[i + 2]] - in[r[i + 3]];
    const float p = in[r[i]] + in[r[i + 1]];
    const float q = in[r[i + 2]] + in[r[i + 3]];
    d[i] = p + q;
    d[i + 2] = p - q;
  }
}

void FFTReal::thirdPass(float* s, const float* d) const {
  const float h = _half_root_two;
  for (long i = 0; i < _sample_count; i += 8) {
    s[i] = d[i] + d[i + 4];
    s[i + 4] = d[i] - d[i + 4];
    s[i + 2] = d[i + 2];
    s[i + 6] = d[i + 6];
    const float v = (d[i + 5] - d[i + 7]) * h;
    s[i + 1] = d[i + 1] + v;
    s[i + 3] = d[i + 1] - v;
    const float w = (d[i + 5] + d[i + 7]) * h;
    s[i + 5] = w + d[i + 3];
    s[i + 7] = w - d[i + 3];
  }
}

void FFTReal::levelPass(float* b, const float* a, int level) const {
  const long m = 1L << level;
  const long h = m / 2;
  const float* c = _cosine_table.get_level_table(level);
  for (long g = 0; g < _sample_count; g += 2 * m) {
    // Offsets 0 and h have trivial factors, so they are handled outside the loop.
    b[g] = a[g] + a[g + m];
    b[g + m] = a[g] - a[g + m];
    b[g + h] = a[g + h];
    b[g + m + h] = a[g + m + h];
    for (long j = 1; j < h; ++j) {
      const float cj = c[j];
      // The table spans a quarter wave, so reading it backwards gives the sine: cos(pi/2 - x) =
      // sin(x). Starting at j = 1 keeps h - j inside the table.
      const float sj = c[h - j];
      const float v1 = a[g + m + j] * cj;
      const float v2 = a[g + m + h + j] * sj;
      const float v = v1 - v2;
      b[g + j] = a[g + j] + v;
      b[g + m - j] = a[g + j] - v;
      const float w1 = a[g + m + j] * sj;
      const float w2 = a[g + m + h + j] * cj;
      const float w = w1 + w2;
      b[g + m + j] = w + a[g + h + j];
      b[g + 2 * m - j] = w - a[g + h + j];
    }
  }
}
