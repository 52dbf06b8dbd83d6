/*
 * Turns red, green and blue samples into hue bytes and into saturation bytes scaled by the pan
 * band. Hue needs an arc cosine, so HueBytes works out beforehand, for one scale, the cosines at
 * which the byte changes; later pixels are looked up by bucket. Pixels that the table cannot serve
 * go through the direct calculation. Both row functions take four pixels at a time where SSE2 is
 * present and leave the rest to scalar code, so a change to either form has to be made in both.
 */
#include "pansharpen/ColourBytes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "pansharpen/EngineArithmetic.h"

namespace pansharpen {

namespace {
constexpr double twoPi = 6.283185307179586;

// The cosine of the hue angle, as single-precision steps give it; true where
// blue lies above green (the angle is taken from a full turn).
bool hueCosine(int R, int G, int B, float& cosine) {
  // The sum must not be zero here; callers sort out black pixels first. Pure blue (0, 0, 255)
  // gives n = -0.5 and d = 1, so the cosine is -0.5 and the result is true.
  const float s = float(R + G + B);
  const float r = R / s, g = G / s, b = B / s;
  const float n = ((r - g) + (r - b)) * 0.5f;
  float d = std::sqrt((r - g) * (r - g) + (r - b) * (g - b));
  // A grey pixel has n = 0 and d = 0. Dividing by 1 makes its cosine 0, a quarter turn, where 0 /
  // 0 would give no number.
  if (d < 0.0001f) d = 1.0f;
  cosine = n / d;
  return b > g;
}

// Pure blue's cosine of -0.5 is 120 degrees, reflected to 240 degrees or about 4.18879; a scale of
// 40 gives 167.55, cut to 167. The angle is narrowed to float before scaling, and moving that step
// could shift a byte.
int hueFromCosine(float cosine, bool reflected, float hueScale) {
  double theta = std::acos(double(cosine));
  if (reflected) theta = twoPi - theta;
  return static_cast<int>(float(theta) * hueScale);
}

// Floats in -1 .. 1 as integers in the same order, and back.
int32_t orderOf(float x) {
  // Neighbouring floats map to neighbouring integers, and both zeros map to 0. That lets the
  // search in side() halve its way down to two adjacent floats.
  const uint32_t bits = std::bit_cast<uint32_t>(x);
  return bits & 0x80000000u ? -int32_t(bits & 0x7fffffffu) : int32_t(bits);
}
float floatOf(int32_t order) {
  return order < 0 ? std::bit_cast<float>(uint32_t(-order) | 0x80000000u)
                   : std::bit_cast<float>(uint32_t(order));
}
}  // namespace

unsigned char hueByte(int R, int G, int B, float hueScale) {
  if (R + G + B == 0) return 0;
  float cosine;
  const bool reflected = hueCosine(R, G, B, cosine);
  return static_cast<unsigned char>(hueFromCosine(cosine, reflected, hueScale));
}

int HueBytes::bucket(float cosine) {
  // A cosine of exactly 1 works out as kBuckets, one past the end, and is pulled back into the
  // last bucket.
  return std::min(int((cosine + 1.0f) * float(kBuckets / 2)), kBuckets - 1);
}

// The arc cosine falls as the cosine rises, so the byte of one side moves
// one way over -1 .. 1: step times it rises. Each limit is the least cosine
// at which it has risen once more, found by halving.
HueBytes::Side HueBytes::side(bool reflected) const {
  Side s;
  s.step = reflected ? 1 : -1;
  auto rising = [&](float x) { return s.step * hueFromCosine(x, reflected, scale); };
  // With a scale of 40 the plain side runs from -125 to 0 and the reflected side from 125 to 251,
  // giving 125 and 126 limits.
  const int low = rising(-1.0f), high = rising(1.0f);
  s.atMinusOne = low;
  for (int value = low + 1; value <= high; ++value) {
    // Throughout the search, below has not reached value and at has. When they are adjacent, at is
    // the least cosine that qualifies. Their distance starts at 2130706432, which still fits 32
    // bits.
    int32_t below = orderOf(-1.0f), at = orderOf(1.0f);
    while (at - below > 1) {
      const int32_t middle = below + (at - below) / 2;
      (rising(floatOf(middle)) >= value ? at : below) = middle;
    }
    s.limits.push_back(floatOf(at));
  }
  std::vector<int> inBucket(kBuckets, 0);
  for (float limit : s.limits) ++inBucket[size_t(bucket(limit))];
  // Entry b counts the limits in all lower buckets, which is also the index of bucket b's first
  // limit. Bucket counts of 1, 0 and 2 give 0, 1 and 1.
  s.limitsBefore.assign(kBuckets, 0);
  for (int b = 1; b < kBuckets; ++b)
    s.limitsBefore[size_t(b)] = uint16_t(s.limitsBefore[size_t(b - 1)] + inBucket[size_t(b - 1)]);
  for (int count : inBucket) s.fits = s.fits && count <= 2;
  // Added after the counting, since infinity has no bucket. The padding ensures that two entries
  // can be read from any limitsBefore index, and no cosine reaches them.
  s.limits.insert(s.limits.end(), 2, std::numeric_limits<float>::infinity());
  return s;
}

// side() reads scale, and exact reads sides, so the class has to declare these members in that
// order.
HueBytes::HueBytes(float hueScale)
    : scale(hueScale), sides{side(false), side(true)}, exact(sides[0].fits && sides[1].fits) {}

unsigned char HueBytes::operator()(int R, int G, int B) const {
  if (R + G + B == 0) return 0;
  float cosine;
  const bool reflected = hueCosine(R, G, B, cosine);
  // The test is written as a negation so that a cosine that is not a number also avoids the table;
  // it has no bucket.
  if (!exact || !(cosine >= -1.0f && cosine <= 1.0f))
    return static_cast<unsigned char>(hueFromCosine(cosine, reflected, scale));
  return fromTable(cosine, reflected, bucket(cosine));
}

void HueBytes::row(const unsigned char* R, const unsigned char* G, const unsigned char* B,
                   unsigned char* out, int n) const {
  int j = 0;
#if defined(__SSE2__)
  // The same single-precision steps as hueCosine, four lanes at a time.
  const __m128i zero = _mm_setzero_si128(), lastBucket = _mm_set1_epi32(kBuckets - 1);
  const __m128 half = _mm_set1_ps(0.5f), tiny = _mm_set1_ps(0.0001f), one = _mm_set1_ps(1.0f),
               minusOne = _mm_set1_ps(-1.0f), perUnit = _mm_set1_ps(float(kBuckets / 2));
  auto samples = [&](const unsigned char* p) {
    int32_t four;
    std::memcpy(&four, p + j, 4);
    return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(four), zero), zero);
  };
  // Without an exact table this loop does not run at all, and the scalar loop below does the whole
  // row.
  for (; exact && j + 4 <= n; j += 4) {
    const __m128i Ri = samples(R), Gi = samples(G), Bi = samples(B);
    const __m128 s = _mm_cvtepi32_ps(_mm_add_epi32(_mm_add_epi32(Ri, Gi), Bi));
    const __m128 r = _mm_div_ps(_mm_cvtepi32_ps(Ri), s), g = _mm_div_ps(_mm_cvtepi32_ps(Gi), s),
                 b = _mm_div_ps(_mm_cvtepi32_ps(Bi), s);
    const __m128 rg = _mm_sub_ps(r, g), rb = _mm_sub_ps(r, b);
    const __m128 num = _mm_mul_ps(_mm_add_ps(rg, rb), half);
    __m128 d = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(rg, rg), _mm_mul_ps(rb, _mm_sub_ps(g, b))));
    const __m128 small = _mm_cmplt_ps(d, tiny);
    // Selects 1 for lanes with a tiny d and keeps d in the others, as the if in hueCosine does.
    d = _mm_or_ps(_mm_and_ps(small, one), _mm_andnot_ps(small, d));
    const __m128 cosine = _mm_div_ps(num, d);
    const int reflected = _mm_movemask_ps(_mm_cmpgt_ps(b, g));
    // Lanes of a dark pixel (no sum) or a cosine outside -1 .. 1 go the long way.
    const int usual = _mm_movemask_ps(_mm_and_ps(
        _mm_cmpneq_ps(s, _mm_setzero_ps()),
        _mm_and_ps(_mm_cmpge_ps(cosine, minusOne), _mm_cmple_ps(cosine, one))));
    __m128i index = _mm_cvttps_epi32(_mm_mul_ps(_mm_add_ps(cosine, one), perUnit));
    // The same cap as in bucket(). Lanes without a valid cosine may hold a meaningless index here,
    // but their bit in usual is clear, so it is not used.
    const __m128i over = _mm_cmpgt_epi32(index, lastBucket);
    index = _mm_or_si128(_mm_and_si128(over, lastBucket), _mm_andnot_si128(over, index));
    alignas(16) float cosines[4];
    alignas(16) int32_t buckets[4];
    _mm_store_ps(cosines, cosine);
    _mm_store_si128(reinterpret_cast<__m128i*>(buckets), index);
    for (int k = 0; k < 4; ++k)
      out[j + k] = usual >> k & 1 ? fromTable(cosines[k], reflected >> k & 1, buckets[k])
                                  : (*this)(R[j + k], G[j + k], B[j + k]);
  }
#endif
  for (; j < n; ++j) out[j] = (*this)(R[j], G[j], B[j]);
}

// The mean of the three samples less the smallest, as a percentage of the pan value. Samples 90,
// 60 and 30 have S = 180 and m = 30; with P = 120 that is (60 - 30) / 120, or 25. A zero sum or a
// zero P gives 0.
unsigned char saturationOverPanByte(int S, int m, int P) {
  const float sum = float(S);
  const float t = sum < 1e-15f ? -1.0f : 1.0f - 3.0f * m / sum;
  double saturation = 0.0;
  if (t >= 0.0f && P != 0) saturation = ((sum * thirdRoundedUp()) - m) / P * 100.0;
  return clipByte(saturation);
}

void saturationOverPanRow(const unsigned char* R, const unsigned char* G, const unsigned char* B,
                          const unsigned char* pan, int panColumns, unsigned char* out, int n) {
  auto scalar = [&](int j) {
    const int m = smallestOfThree(R[j], G[j], B[j]);
    // Output pixel j takes pan sample 2j. A missing pan row, or a sample past its end, counts as
    // 0.
    const int P = pan && 2 * j < panColumns ? pan[2 * j] : 0;
    out[j] = saturationOverPanByteQuick(R[j] + G[j] + B[j], m, P);
  };
  int j = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), evenBytes = _mm_set1_epi16(0xff);
  const __m128 hundred = _mm_set1_ps(100.0f), three = _mm_set1_ps(3.0f), top = _mm_set1_ps(256.0f);
  auto samples = [&](const unsigned char* p) {
    int32_t four;
    std::memcpy(&four, p + j, 4);
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(four), zero);  // four 16-bit lanes
  };
  // Each step loads eight pan bytes from 2j, so all eight must lie within the row. With 199 pan
  // columns the step at j = 96 would need 200, and those pixels go to the scalar loop.
  for (; pan && j + 4 <= n && 2 * int64_t(j) + 8 <= panColumns; j += 4) {
    const __m128i Ri = samples(R), Gi = samples(G), Bi = samples(B);
    const __m128i m = _mm_unpacklo_epi16(_mm_min_epi16(Ri, _mm_min_epi16(Gi, Bi)), zero);
    const __m128i S = _mm_unpacklo_epi16(_mm_add_epi16(_mm_add_epi16(Ri, Gi), Bi), zero);
    // A is S - 3m, which turns the formula into 100 A / (3 P). For the samples 90, 60 and 30 it is
    // 90, and P = 120 gives 9000 / 360 = 25.
    const __m128i A = _mm_sub_epi32(S, _mm_add_epi32(m, _mm_add_epi32(m, m)));
    __m128i P = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pan + 2 * j));
    P = _mm_unpacklo_epi16(_mm_and_si128(P, evenBytes), zero);
    // 100 A and 3 P are exact in single precision; the quotient's error
    // stays far below the 1/765 by which a part lies from a whole number.
    const __m128 q = _mm_div_ps(_mm_mul_ps(_mm_cvtepi32_ps(A), hundred),
                                _mm_mul_ps(_mm_cvtepi32_ps(P), three));
    // Lanes with nothing above the smallest sample, or with P = 0, must end as 0. Their quotient
    // may be infinite or undefined, so they are cleared after the cap at 255 has been applied.
    const __m128i none = _mm_or_si128(_mm_cmpgt_epi32(_mm_set1_epi32(1), A), _mm_cmpeq_epi32(P, zero));
    const __m128 held = _mm_cmpge_ps(q, top);
    const __m128i whole = _mm_cvttps_epi32(q);
    // On an exactly whole quotient, such as the 25 above, the slightest rounding decides between
    // two bytes. Those lanes are redone by the scalar code, after the four bytes are stored so
    // that its result stands.
    const int exactlyWhole = _mm_movemask_ps(_mm_andnot_ps(
        _mm_or_ps(_mm_castsi128_ps(none), held), _mm_cmpeq_ps(_mm_cvtepi32_ps(whole), q)));
    __m128i bytes = _mm_or_si128(_mm_and_si128(_mm_castps_si128(held), _mm_set1_epi32(255)),
                                 _mm_andnot_si128(_mm_castps_si128(held), whole));
    bytes = _mm_andnot_si128(none, bytes);
    bytes = _mm_packs_epi32(bytes, bytes);
    const int32_t four = _mm_cvtsi128_si32(_mm_packus_epi16(bytes, bytes));
    std::memcpy(out + j, &four, 4);
    for (int k = 0; k < 4; ++k)
      if (exactlyWhole >> k & 1) scalar(j + k);
  }
#endif
  for (; j < n; ++j) scalar(j);
}

}  // namespace pansharpen
