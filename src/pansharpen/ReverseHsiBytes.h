#pragma once
// The reverse HSI transform of one pixel's hue, saturation and intensity
// bytes back to red, green and blue, with what the bytes decide worked out
// once a run: a scalar form, and a row form with the same bytes for the
// transform's loop.
#include <array>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pansharpen {

// v > 1 ? 1 : v < 0 ? 0 : v by a minimum and a maximum, whose operand order
// keeps those selects' results (NaN and -0 pass through), instead of
// branches a pixel can mispredict.
inline double clamp01(double v) {
#if defined(__SSE2__)
  const __m128d held = _mm_min_sd(_mm_set_sd(1.0), _mm_set_sd(v));
  return _mm_cvtsd_f64(_mm_max_sd(_mm_setzero_pd(), held));
#else
  return v > 1.0 ? 1.0 : v < 0.0 ? 0.0 : v;
#endif
}

class ReverseHsiBytes {
 public:
  explicit ReverseHsiBytes(float hueScale);

  // The pixel's red, green and blue in 0 .. 1; false where its hue byte
  // lies past a full turn, which is drawn white.
  bool values(int hue, int saturation, int intensity, double (&rgb)[3]) const;
  // The bytes of those values, 255 for white.
  void pixel(int hue, int saturation, int intensity, unsigned char* red, unsigned char* green,
             unsigned char* blue) const;
  // red[x], green[x], blue[x] = pixel(hue[x], saturation[x], intensity[x])
  // for x < n, in vector steps of sixteen pixels.
  void row(const unsigned char* hue, const unsigned char* saturation,
           const unsigned char* intensity, unsigned char* red, unsigned char* green,
           unsigned char* blue, int n) const;

 private:
  // In sector k the colour k comes from the angle, the one after it from
  // the rest of the intensity (3i less the other two, the angle's value
  // taken before it is clamped) and the one before it from the saturation
  // alone.
  struct Values {
    double least, angle, rest;
  };
  Values valuesOf(int hue, int saturation, int intensity) const;
  // The steps of row over whole sixteens; the pixels done.
  template <class Lanes>
  int rowSteps(const unsigned char* hue, const unsigned char* saturation,
               const unsigned char* intensity, unsigned char* red, unsigned char* green,
               unsigned char* blue, int n) const;
  friend int rowStepsSse2(const ReverseHsiBytes& colours, const unsigned char* hue,
                          const unsigned char* saturation, const unsigned char* intensity,
                          unsigned char* red, unsigned char* green, unsigned char* blue, int n);
  friend int rowStepsAvx2(const ReverseHsiBytes& colours, const unsigned char* hue,
                          const unsigned char* saturation, const unsigned char* intensity,
                          unsigned char* red, unsigned char* green, unsigned char* blue, int n);

  static constexpr unsigned char white = 3;  // the sector of a hue past a full turn

  std::array<unsigned char, 256> sector{};  // of each hue byte
  std::array<float, 256> angleRatios{};  // cos(angle) / cos(60 degrees - angle)
  double unsaturated[256];  // 1 - s
  double intensities[256];  // the byte's single-precision fraction
  // 1 + s cos(angle) / cos(60 degrees - angle) for every hue and
  // saturation byte, hue major.
  std::vector<double> angleFactors;
};

// ReverseHsiBytes::row's steps over whole sixteens, in four SSE2 lanes and
// in eight AVX2 lanes (for processors that have them; compiled in a file of
// its own with those instructions); the pixels done. Built for x86 only.
int rowStepsSse2(const ReverseHsiBytes& colours, const unsigned char* hue,
                 const unsigned char* saturation, const unsigned char* intensity,
                 unsigned char* red, unsigned char* green, unsigned char* blue, int n);
int rowStepsAvx2(const ReverseHsiBytes& colours, const unsigned char* hue,
                 const unsigned char* saturation, const unsigned char* intensity,
                 unsigned char* red, unsigned char* green, unsigned char* blue, int n);

}  // namespace pansharpen
