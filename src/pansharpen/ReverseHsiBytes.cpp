/*
 * Turns hue, saturation and intensity bytes back into red, green and blue. The constructor does
 * the trigonometry once into tables indexed by byte, which the other methods only read. One pixel
 * goes from pixel through values to valuesOf, and the hue's sector deals the three results out to
 * the colours. A row goes through rowSteps in single precision, which sends doubtful pixels back
 * to valuesOf.
 */
#include "pansharpen/ReverseHsiBytes.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "pansharpen/ReverseHsiRowSteps.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pansharpen {

namespace {
constexpr double twoPi = 6.283185307179586;
constexpr double twoPiOver3 = 2.0943951023931953;
constexpr double fourPiOver3 = 4.1887902047863905;
constexpr double piOver3 = 1.0471975511965976;

#if defined(__SSE2__)
// Four lanes of SSE2.
struct Sse2Lanes {
  static constexpr int width = 4;
  using Floats = __m128;
  using Ints = __m128i;
  static Floats floats(float v) { return _mm_set1_ps(v); }
  static Ints ints(int v) { return _mm_set1_epi32(v); }
  template <class Lane>
  static Ints gatherInts(Lane lane) {
    // setr puts lane(0) lowest, the order in which widen16 lays out pixels and signs numbers its
    // bits.
    return _mm_setr_epi32(lane(0), lane(1), lane(2), lane(3));
  }
  template <class Lane>
  static Floats gatherFloats(Lane lane) {
    return _mm_setr_ps(lane(0), lane(1), lane(2), lane(3));
  }
  static void store(int32_t* to, Ints v) { _mm_store_si128(reinterpret_cast<__m128i*>(to), v); }
  static Ints load(const int32_t* v) { return _mm_load_si128(reinterpret_cast<const __m128i*>(v)); }
  // Sixteen bytes as four groups of four lanes.
  static void widen16(const unsigned char* from, Ints (&out)[4]) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i zero = _mm_setzero_si128();
    // Interleaving with zero extends without a sign, so byte 200 stays 200.
    const __m128i low = _mm_unpacklo_epi8(b, zero), high = _mm_unpackhi_epi8(b, zero);
    out[0] = _mm_unpacklo_epi16(low, zero);
    out[1] = _mm_unpackhi_epi16(low, zero);
    out[2] = _mm_unpacklo_epi16(high, zero);
    out[3] = _mm_unpackhi_epi16(high, zero);
  }
  // Four groups of byte values as sixteen bytes.
  static void narrow16(const Ints (&groups)[4], unsigned char* to) {
    const __m128i low = _mm_packs_epi32(groups[0], groups[1]);
    const __m128i high = _mm_packs_epi32(groups[2], groups[3]);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_packus_epi16(low, high));
  }
  static Floats add(Floats a, Floats b) { return _mm_add_ps(a, b); }
  static Floats sub(Floats a, Floats b) { return _mm_sub_ps(a, b); }
  static Floats mul(Floats a, Floats b) { return _mm_mul_ps(a, b); }
  static Floats div(Floats a, Floats b) { return _mm_div_ps(a, b); }
  static Floats min(Floats a, Floats b) { return _mm_min_ps(a, b); }
  static Floats max(Floats a, Floats b) { return _mm_max_ps(a, b); }
  static Floats less(Floats a, Floats b) { return _mm_cmplt_ps(a, b); }
  static Floats greater(Floats a, Floats b) { return _mm_cmpgt_ps(a, b); }
  static Floats orF(Floats a, Floats b) { return _mm_or_ps(a, b); }
  static Floats andF(Floats a, Floats b) { return _mm_and_ps(a, b); }
  // Inverts a, not b: rowSteps passes the settled pixels first to drop them from the doubtful
  // ones.
  static Floats andNotF(Floats a, Floats b) { return _mm_andnot_ps(a, b); }
  static int signs(Floats mask) { return _mm_movemask_ps(mask); }
  static Ints truncate(Floats v) { return _mm_cvttps_epi32(v); }
  static Floats toFloats(Ints v) { return _mm_cvtepi32_ps(v); }
  static Floats asFloats(Ints v) { return _mm_castsi128_ps(v); }
  static Ints equal(Ints a, Ints b) { return _mm_cmpeq_epi32(a, b); }
  static Ints orI(Ints a, Ints b) { return _mm_or_si128(a, b); }
  static Ints andI(Ints a, Ints b) { return _mm_and_si128(a, b); }
};
#endif
}  // namespace

// hueScale is hue bytes per radian. With 40, byte 84 is 2.1 radians, just past a third of a turn,
// so sector 1 with phi about 0.006; byte 252 is 6.3 radians, so white.
ReverseHsiBytes::ReverseHsiBytes(float hueScale) : angleFactors(size_t(256) * 256) {
  double saturation[256];
  for (int b = 0; b < 256; ++b) {
    saturation[b] = b * 0.01;
    // Saturation bytes count hundredths, so 150 gives -0.5 here, which valuesOf clamps to 0.
    unsaturated[b] = 1.0 - saturation[b];
    // Divided in single precision, as in rowSteps, so both paths start from the same intensity.
    intensities[b] = b / 255.0f;
  }
  for (int h = 0; h < 256; ++h) {
    const float angle = h / hueScale;
    if (angle >= twoPi) {
      sector[size_t(h)] = white;  // whatever the saturation
      // The hue's ratio stays 0; rowSteps still loads it, but its white mask decides the result.
      continue;
    }
    // phi stays within 0 .. 120 degrees, so the cosine of 60 degrees - phi is at least one half
    // and the divisions below never meet zero.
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

// At intensity 255, saturation 100 and phi 0, m is 0 and angle is 3, so the rest is 3 - 3 = 0.
// Subtracting the clamped angle, 1, would leave 2 and draw a second full colour.
ReverseHsiBytes::Values ReverseHsiBytes::valuesOf(int hue, int saturation, int intensity) const {
  const double i = intensities[intensity];
  const double m = clamp01(unsaturated[saturation] * i);
  // The rest of the intensity takes the angle's value before it is clamped.
  const double angle = i * angleFactors[size_t(hue) * 256 + size_t(saturation)];
  return {m, clamp01(angle), clamp01(3.0 * i - (m + angle))};
}

// The bytes index the tables unchecked, so they must lie in 0 .. 255. On false, rgb is left unset.
bool ReverseHsiBytes::values(int hue, int saturation, int intensity, double (&rgb)[3]) const {
  const int k = sector[size_t(hue)];
  if (k == white) return false;
  const Values v = valuesOf(hue, saturation, intensity);
  // In sector 1 green takes the angle's value, blue the rest and red the least.
  rgb[k] = v.angle;
  rgb[(k + 1) % 3] = v.rest;
  rgb[(k + 2) % 3] = v.least;
  return true;
}

// The clamped values keep the products within 0 .. 255, and the casts drop the fraction: 0.5 gives
// 127.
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

#if defined(__SSE2__)
int rowStepsSse2(const ReverseHsiBytes& colours, const unsigned char* hue,
                 const unsigned char* saturation, const unsigned char* intensity,
                 unsigned char* red, unsigned char* green, unsigned char* blue, int n) {
  return colours.rowSteps<Sse2Lanes>(hue, saturation, intensity, red, green, blue, n);
}
#endif

// For n = 37 the vector steps do 32 pixels and the scalar loop the last 5.
void ReverseHsiBytes::row(const unsigned char* hue, const unsigned char* saturation,
                          const unsigned char* intensity, unsigned char* red,
                          unsigned char* green, unsigned char* blue, int n) const {
  int x = 0;
#if defined(__x86_64__) && defined(TESSAVIR_AVX2_KERNELS)
  // Asked once, on the first call; the AVX2 steps must not run on a processor without those
  // instructions.
  static const bool avx2 = __builtin_cpu_supports("avx2") != 0;
  x = (avx2 ? rowStepsAvx2 : rowStepsSse2)(*this, hue, saturation, intensity, red, green, blue, n);
#elif defined(__SSE2__)
  x = rowStepsSse2(*this, hue, saturation, intensity, red, green, blue, n);
#endif
  // Carries on where the steps stopped, or does the whole row when none were built.
  for (; x < n; ++x)
    pixel(hue[x], saturation[x], intensity[x], red + x, green + x, blue + x);
}

}  // namespace pansharpen
