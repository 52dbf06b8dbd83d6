#include "pansharpen/ReverseHsiBytes.h"

#include <cmath>
#include <cstddef>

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
  // Sixteen pixels a step, their doubles two at a time: the three values'
  // bytes, then each colour chosen by the sector's masks.
  const __m128d one = _mm_set1_pd(1.0), zero = _mm_setzero_pd(), three = _mm_set1_pd(3.0),
                top = _mm_set1_pd(255.0);
  const __m128i whiteBytes = _mm_set1_epi32(255);
  auto clamp = [&](__m128d v) { return _mm_max_pd(zero, _mm_min_pd(one, v)); };
  const double* factors = angleFactors.data();
  for (; x + 16 <= n; x += 16) {
    __m128i packed[3][4];  // red, green, blue; four pixels each
    for (int q = 0; q < 4; ++q) {
      __m128i bytes[3][2];  // angle, rest, least; two pixels each
      for (int pair = 0; pair < 2; ++pair) {
        const int a = x + 4 * q + 2 * pair, b = a + 1;
        const __m128d i = _mm_setr_pd(intensities[intensity[a]], intensities[intensity[b]]);
        const __m128d u =
            _mm_setr_pd(unsaturated[saturation[a]], unsaturated[saturation[b]]);
        const __m128d f = _mm_setr_pd(factors[size_t(hue[a]) * 256 + saturation[a]],
                                      factors[size_t(hue[b]) * 256 + saturation[b]]);
        const __m128d m = clamp(_mm_mul_pd(u, i));
        const __m128d angle = clamp(_mm_mul_pd(i, f));
        const __m128d rest = clamp(_mm_sub_pd(_mm_mul_pd(three, i), _mm_add_pd(m, angle)));
        bytes[0][pair] = _mm_cvttpd_epi32(_mm_mul_pd(top, angle));
        bytes[1][pair] = _mm_cvttpd_epi32(_mm_mul_pd(top, rest));
        bytes[2][pair] = _mm_cvttpd_epi32(_mm_mul_pd(top, m));
      }
      const int at = x + 4 * q;
      const __m128i k = _mm_setr_epi32(sector[hue[at]], sector[hue[at + 1]], sector[hue[at + 2]],
                                       sector[hue[at + 3]]);
      __m128i in[3];
      for (int v = 0; v < 3; ++v) in[v] = _mm_unpacklo_epi64(bytes[v][0], bytes[v][1]);
      const __m128i is[3] = {_mm_cmpeq_epi32(k, _mm_setzero_si128()),
                             _mm_cmpeq_epi32(k, _mm_set1_epi32(1)),
                             _mm_cmpeq_epi32(k, _mm_set1_epi32(2))};
      const __m128i isWhite = _mm_cmpeq_epi32(k, _mm_set1_epi32(white));
      // Colour c in sector s takes the angle (0) where c = s, the rest (1)
      // where c = s + 1 and the least (2) where c = s + 2, modulo 3.
      for (int c = 0; c < 3; ++c) {
        __m128i colour = _mm_and_si128(isWhite, whiteBytes);
        for (int s = 0; s < 3; ++s)
          colour = _mm_or_si128(colour, _mm_and_si128(is[s], in[(c - s + 3) % 3]));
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
