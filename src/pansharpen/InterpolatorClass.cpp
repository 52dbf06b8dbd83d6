/*
 * Computes bicubic values at arbitrary positions in floating point, and at the centre cells of a
 * factor-2 grid in exact integers. The integer path scales by 256, so the two passes of sixteenths
 * need no rounding until the final byte. centreRowBytes works through a row with SSE2 where
 * available and finishes with the scalar helpers, and both routes must give identical bytes.
 */
#include "pansharpen/InterpolatorClass.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The result is p1 at x = 0 and p2 at x = 1. Between them it can overshoot: samples 0, 16, 16, 0
// at x = 0.5 give 18.
double InterpolatorClass::cubicInterpolate(double p0, double p1, double p2, double p3,
                                           double x) const {
  return p1 + 0.5 * x *
                  (p2 - p0 +
                   x * (2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3 + x * (3.0 * (p1 - p2) + p3 - p0)));
}

double InterpolatorClass::bicubicInterpolate(const double block[16], double x, double y) const {
  double r[4];
  for (int i = 0; i < 4; ++i) {
    const double* p = block + 4 * i;
    r[i] = cubicInterpolate(p[0], p[1], p[2], p[3], y);
  }
  return cubicInterpolate(r[0], r[1], r[2], r[3], x);
}

namespace {
// Down the four rows first, then across: the same integer sum in another order.
int column256(const unsigned char* const g[4], int k) { return 9 * (g[1][k] + g[2][k]) - g[0][k] - g[3][k]; }

// The limit is strict: 51200 (200 x 256) stays 200, while 51201 takes the diagonal mean. Four
// bytes sum to at most 1020, so that mean fits a byte.
unsigned char centreByte(long v256, int diagonals) {
  if (v256 > 200 * 256) return static_cast<unsigned char>(diagonals / 4);
  return static_cast<unsigned char>(v256 < 0 ? 0 : v256 / 256);
}
}  // namespace

// With every sample 100, each column gives 1600 and the result is 9 x 3200 - 3200 = 25600, which
// is 100 x 256.
long InterpolatorClass::centre256(const unsigned char* const gridRows[4], int c) const {
  return 9L * (column256(gridRows, c - 1) + column256(gridRows, c + 1)) - column256(gridRows, c - 3) -
         column256(gridRows, c + 3);
}

void InterpolatorClass::centreRowBytes(const unsigned char* const gridRows[4], int C,
                                       unsigned char* row) const {
  const unsigned char *g1 = gridRows[1], *g2 = gridRows[2];
  int c = 3;
#if defined(__SSE2__)
  // Centres c, c + 2, .. c + 14 in sixteen-bit lanes: a load from an even
  // column, its odd bytes masked off, holds eight grid samples.
  const __m128i low = _mm_set1_epi16(0xff), weights = _mm_setr_epi16(9, -1, 9, -1, 9, -1, 9, -1);
  const __m128i limit = _mm_set1_epi32(200 * 256);
  auto samples = [&](const unsigned char* g, int k) {
    return _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(g + k)), low);
  };
  auto columns = [&](int k) {  // column256 at k, k + 2, .. k + 14
    const __m128i nine = _mm_set1_epi16(9);
    return _mm_sub_epi16(_mm_mullo_epi16(nine, _mm_add_epi16(samples(g1, k), samples(g2, k))),
                         _mm_add_epi16(samples(gridRows[0], k), samples(gridRows[3], k)));
  };
  // The farthest load starts at c + 3 and reads through c + 18, which must stay inside the row.
  // With C = 22 one block covers centres 3 to 17 and nothing is left over.
  for (; c + 19 <= C; c += 16) {
    // A column lies in -510..4590, so these sums fit signed sixteen bits. Nine times near can
    // reach 82620, which is why the weighting below widens to 32 bits.
    const __m128i near = _mm_add_epi16(columns(c - 1), columns(c + 1)),
                  far = _mm_add_epi16(columns(c - 3), columns(c + 3));
    const __m128i diagonals = _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(samples(g1, c - 1), samples(g1, c + 1)),
                      _mm_add_epi16(samples(g2, c - 1), samples(g2, c + 1))),
        2);
    __m128i bytes[2];
    for (int half = 0; half < 2; ++half) {
      const __m128i pairs = half ? _mm_unpackhi_epi16(near, far) : _mm_unpacklo_epi16(near, far);
      const __m128i v256 = _mm_madd_epi16(pairs, weights);  // 9 near - far
      // Negatives are zeroed before the shift, so shifting by 8 truncates just as the scalar
      // division by 256 does.
      const __m128i kept = _mm_srai_epi32(_mm_andnot_si128(_mm_srai_epi32(v256, 31), v256), 8);
      const __m128i diagonal = half ? _mm_unpackhi_epi16(diagonals, _mm_setzero_si128())
                                    : _mm_unpacklo_epi16(diagonals, _mm_setzero_si128());
      const __m128i bright = _mm_cmpgt_epi32(v256, limit);
      bytes[half] = _mm_or_si128(_mm_and_si128(bright, diagonal), _mm_andnot_si128(bright, kept));
    }
    // Centre t's byte lands at byte 2t, the odd column c + 2t; the even
    // columns between keep theirs.
    const __m128i centres = _mm_packs_epi32(bytes[0], bytes[1]);
    __m128i* at = reinterpret_cast<__m128i*>(row + c);
    // Each lane is at most 255 here, so its high byte is zero and the OR leaves the kept even
    // columns unchanged.
    _mm_storeu_si128(at, _mm_or_si128(centres, _mm_andnot_si128(low, _mm_loadu_si128(at))));
  }
#endif
  // Handles the centres left after the last full block, or the whole row without SSE2.
  for (; c < C - 3; c += 2)
    row[c] = centreByte(centre256(gridRows, c), g1[c - 1] + g1[c + 1] + g2[c - 1] + g2[c + 1]);
}
