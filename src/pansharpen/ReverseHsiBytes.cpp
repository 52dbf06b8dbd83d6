#include "pansharpen/ReverseHsiBytes.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pansharpen {

namespace {
constexpr double twoPi = 6.283185307179586;
constexpr double twoPiOver3 = 2.0943951023931953;
constexpr double fourPiOver3 = 4.1887902047863905;
constexpr double piOver3 = 1.0471975511965976;
constexpr unsigned char white = 3;
}  // namespace

ReverseHsiBytes::ReverseHsiBytes(float hueScale) : angleFactors(size_t(256) * 256) {
  double saturation[256];
  for (int b = 0; b < 256; ++b) {
    saturation[b] = b * 0.01;
    unsaturated[b] = 1.0 - saturation[b];
    intensities[b] = b / 255.0f;
  }
  for (int h = 0; h < 256; ++h) {
    const float angle = h / hueScale;
    if (angle >= twoPi) {
      sector[size_t(h)] = white;  // whatever the saturation
      continue;
    }
    const double phi = angle < twoPiOver3    ? angle
                       : angle < fourPiOver3 ? angle - twoPiOver3
                                             : angle - fourPiOver3;
    sector[size_t(h)] = angle < twoPiOver3 ? 0 : angle < fourPiOver3 ? 1 : 2;
    const double cosAngle = std::cos(phi), cosRest = std::cos(piOver3 - phi);
    angleRatios[size_t(h)] = float(cosAngle / cosRest);
    for (int b = 0; b < 256; ++b)
      angleFactors[size_t(h) * 256 + size_t(b)] = 1.0 + saturation[b] * cosAngle / cosRest;
  }
}

ReverseHsiBytes::Values ReverseHsiBytes::valuesOf(int hue, int saturation, int intensity) const {
  const double i = intensities[intensity];
  const double m = clamp01(unsaturated[saturation] * i);
  const double angle = clamp01(i * angleFactors[size_t(hue) * 256 + size_t(saturation)]);
  return {m, angle, clamp01(3.0 * i - (m + angle))};
}

bool ReverseHsiBytes::values(int hue, int saturation, int intensity, double (&rgb)[3]) const {
  const int k = sector[size_t(hue)];
  if (k == white) return false;
  const Values v = valuesOf(hue, saturation, intensity);
  rgb[k] = v.angle;
  rgb[(k + 1) % 3] = v.rest;
  rgb[(k + 2) % 3] = v.least;
  return true;
}

void ReverseHsiBytes::pixel(int hue, int saturation, int intensity, unsigned char* red,
                            unsigned char* green, unsigned char* blue) const {
  double rgb[3];
  if (!values(hue, saturation, intensity, rgb)) {
    *red = *green = *blue = 255;
    return;
  }
  *red = static_cast<unsigned char>(static_cast<int>(255.0 * rgb[0]));
  *green = static_cast<unsigned char>(static_cast<int>(255.0 * rgb[1]));
  *blue = static_cast<unsigned char>(static_cast<int>(255.0 * rgb[2]));
}

void ReverseHsiBytes::row(const unsigned char* hue, const unsigned char* saturation,
                          const unsigned char* intensity, unsigned char* red,
                          unsigned char* green, unsigned char* blue, int n) const {
  int x = 0;
#if defined(__SSE2__)
  // Sixteen pixels a step, four at a time: the three values' bytes in single
  // precision, then each colour chosen by the sector's masks. Where a value
  // lies so near a whole byte that single precision could truncate it to
  // another, inside the clamps, the four are worked out again by the pixel
  // form.
  const __m128 oneF = _mm_set1_ps(1.0f), zeroF = _mm_setzero_ps(), threeF = _mm_set1_ps(3.0f),
               topF = _mm_set1_ps(255.0f), hundredth = _mm_set1_ps(0.01f);
  // Over every hue, saturation and intensity byte, the single-precision
  // values in bytes lie within 5e-5 of the doubles'; the margins are four
  // times that.
  const __m128 near = _mm_set1_ps(2e-4f), far = _mm_set1_ps(1.0f - 2e-4f),
               below = _mm_set1_ps(-2e-4f / 255), above = _mm_set1_ps(1.0f + 2e-4f / 255);
  const __m128i whiteBytes = _mm_set1_epi32(255), zeroI = _mm_setzero_si128();
  auto clampF = [&](__m128 v) { return _mm_max_ps(zeroF, _mm_min_ps(oneF, v)); };
  // The bytes of value v, and where they could differ from the double's.
  auto bytesOf = [&](__m128 v, __m128i& bytes) {
    const __m128 scaled = _mm_mul_ps(topF, clampF(v));
    bytes = _mm_cvttps_epi32(scaled);
    const __m128 fraction = _mm_sub_ps(scaled, _mm_cvtepi32_ps(bytes));
    const __m128 nearWhole = _mm_or_ps(_mm_cmplt_ps(fraction, near), _mm_cmpgt_ps(fraction, far));
    return _mm_and_ps(nearWhole, _mm_and_ps(_mm_cmpgt_ps(v, below), _mm_cmplt_ps(v, above)));
  };
  // Sixteen bytes at 'from' as four lanes of four.
  auto lanes = [&](const unsigned char* from, __m128i (&out)[4]) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i low = _mm_unpacklo_epi8(b, zeroI), high = _mm_unpackhi_epi8(b, zeroI);
    out[0] = _mm_unpacklo_epi16(low, zeroI);
    out[1] = _mm_unpackhi_epi16(low, zeroI);
    out[2] = _mm_unpacklo_epi16(high, zeroI);
    out[3] = _mm_unpackhi_epi16(high, zeroI);
  };
  for (; x + 16 <= n; x += 16) {
    __m128i intensityLanes[4], saturationLanes[4];
    lanes(intensity + x, intensityLanes);
    lanes(saturation + x, saturationLanes);
    __m128i packed[3][4];  // red, green, blue; four pixels each
    for (int q = 0; q < 4; ++q) {
      const int at = x + 4 * q;
      const __m128i k = _mm_setr_epi32(sector[hue[at]], sector[hue[at + 1]], sector[hue[at + 2]],
                                       sector[hue[at + 3]]);
      const __m128i isWhite = _mm_cmpeq_epi32(k, _mm_set1_epi32(white));
      const __m128i p = intensityLanes[q];
      const __m128 i = _mm_div_ps(_mm_cvtepi32_ps(p), topF);
      const __m128 s = _mm_mul_ps(_mm_cvtepi32_ps(saturationLanes[q]), hundredth);
      const __m128 ratio = _mm_setr_ps(angleRatios[hue[at]], angleRatios[hue[at + 1]],
                                       angleRatios[hue[at + 2]], angleRatios[hue[at + 3]]);
      const __m128 m = _mm_mul_ps(_mm_sub_ps(oneF, s), i);
      const __m128 angle = _mm_mul_ps(i, _mm_add_ps(oneF, _mm_mul_ps(s, ratio)));
      const __m128 rest = _mm_sub_ps(_mm_mul_ps(threeF, i), _mm_add_ps(clampF(m), clampF(angle)));
      __m128i in[3];  // angle, rest, least
      __m128 doubtful = _mm_or_ps(bytesOf(angle, in[0]), bytesOf(rest, in[1]));
      doubtful = _mm_or_ps(doubtful, bytesOf(m, in[2]));
      // Black and white pixels come out the same either way.
      const __m128i settled = _mm_or_si128(isWhite, _mm_cmpeq_epi32(p, zeroI));
      if (_mm_movemask_ps(_mm_andnot_ps(_mm_castsi128_ps(settled), doubtful)) != 0) {
        alignas(16) int32_t exact[3][4];  // angle, rest, least
        for (int k = 0; k < 4; ++k) {
          const Values v = valuesOf(hue[at + k], saturation[at + k], intensity[at + k]);
          exact[0][k] = static_cast<int>(255.0 * v.angle);
          exact[1][k] = static_cast<int>(255.0 * v.rest);
          exact[2][k] = static_cast<int>(255.0 * v.least);
        }
        for (int v = 0; v < 3; ++v) in[v] = _mm_load_si128(reinterpret_cast<const __m128i*>(exact[v]));
      }
      const __m128i is[3] = {_mm_cmpeq_epi32(k, zeroI), _mm_cmpeq_epi32(k, _mm_set1_epi32(1)),
                             _mm_cmpeq_epi32(k, _mm_set1_epi32(2))};
      // Colour c in sector s takes the angle (0) where c = s, the rest (1)
      // where c = s + 1 and the least (2) where c = s + 2, modulo 3.
      for (int c = 0; c < 3; ++c) {
        __m128i colour = _mm_and_si128(isWhite, whiteBytes);
        for (int t = 0; t < 3; ++t)
          colour = _mm_or_si128(colour, _mm_and_si128(is[t], in[(c - t + 3) % 3]));
        packed[c][q] = colour;
      }
    }
    unsigned char* const out[3] = {red, green, blue};
    for (int c = 0; c < 3; ++c) {
      const __m128i low = _mm_packs_epi32(packed[c][0], packed[c][1]);
      const __m128i high = _mm_packs_epi32(packed[c][2], packed[c][3]);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out[c] + x), _mm_packus_epi16(low, high));
    }
  }
#endif
  for (; x < n; ++x)
    pixel(hue[x], saturation[x], intensity[x], red + x, green + x, blue + x);
}

}  // namespace pansharpen
