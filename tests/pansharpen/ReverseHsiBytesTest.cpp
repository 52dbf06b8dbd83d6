// The reverse HSI transform's pixel form, its row form and its vector steps
// against the transform's steps written out here, over every hue,
// saturation and intensity byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "pansharpen/ReverseHsiBytes.h"

using namespace pansharpen;

namespace {
// A form that fills the first pixels of a row it is given; it says how many.
using RowForm = std::function<int(const ReverseHsiBytes&, const unsigned char*,
                                  const unsigned char*, const unsigned char*, unsigned char*,
                                  unsigned char*, unsigned char*, int)>;

std::vector<std::pair<std::string, RowForm>> rowForms() {
  std::vector<std::pair<std::string, RowForm>> forms = {
      {"pixel", [](const ReverseHsiBytes& colours, const unsigned char* h, const unsigned char* s,
                   const unsigned char* i, unsigned char* r, unsigned char* g, unsigned char* b, int n) {
         for (int x = 0; x < n; ++x) colours.pixel(h[x], s[x], i[x], r + x, g + x, b + x);
         return n;
       }},
      {"row", [](const ReverseHsiBytes& colours, const unsigned char* h, const unsigned char* s,
                 const unsigned char* i, unsigned char* r, unsigned char* g, unsigned char* b,
                 int n) {
         colours.row(h, s, i, r, g, b, n);
         return n;
       }}};
#if defined(__SSE2__)
  forms.emplace_back("SSE2 steps", rowStepsSse2);
#endif
#if defined(__x86_64__) && defined(TESSAVIR_AVX2_KERNELS)
  if (__builtin_cpu_supports("avx2")) forms.emplace_back("AVX2 steps", rowStepsAvx2);
#endif
  return forms;
}

// One pixel by the transform's steps: hue and intensity in single
// precision, the colours in double; in each sector the value from the angle
// and the rest of the intensity (computed from the angle's value as it
// comes) are clamped together, after the third.
std::array<unsigned char, 3> byTheSteps(int hueByte, int saturationByte, int intensityByte, float hueScale) {
  const float h = float(hueByte) / hueScale;
  const double s = saturationByte * 0.01;
  const float i = float(intensityByte) / 255.0f;
  if (h >= 6.283185307179586) return {255, 255, 255};
  const double m = std::clamp((1 - s) * i, 0.0, 1.0);
  const auto k = [&](double phi) { return i * (1 + s * std::cos(phi) / std::cos(1.0471975511965976 - phi)); };
  double red, green, blue;
  const auto clamp = [](double& v) { v = std::clamp(v, 0.0, 1.0); };
  if (h < 2.0943951023931953) {
    blue = m;
    red = k(h);
    green = 3.0 * i - (blue + red);
    clamp(red), clamp(green);
  } else if (h < 4.1887902047863905) {
    red = m;
    green = k(h - 2.0943951023931953);
    blue = 3.0 * i - (red + green);
    clamp(green), clamp(blue);
  } else {
    green = m;
    blue = k(h - 4.1887902047863905);
    red = 3.0 * i - (green + blue);
    clamp(blue), clamp(red);
  }
  return {(unsigned char)int(255 * red), (unsigned char)int(255 * green), (unsigned char)int(255 * blue)};
}
}  // namespace

// A bright, fully saturated hue of 0 is red: the rest of the intensity
// comes from the angle's value before it is clamped.
TEST(ReverseHsiBytes, AFullySaturatedBrightRedIsRed) {
  const ReverseHsiBytes colours(40.0f);
  unsigned char r = 0, g = 0, b = 0;
  colours.pixel(0, 100, 255, &r, &g, &b);
  EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{255, 0, 0}));
}

// Each row runs through every hue, so a step's lanes fall in different
// sectors and in white; it starts one byte in and holds 255 pixels, leaving
// a short last step.
TEST(ReverseHsiBytes, EveryFormFollowsTheStepsForEveryHueSaturationAndIntensity) {
  for (float scale : {40.0f, 36.0f}) {
    const ReverseHsiBytes colours(scale);
    std::vector<unsigned char> hues(256), saturations(256), intensities(256);
    std::vector<unsigned char> red(256), green(256), blue(256);
    for (int h = 0; h < 256; ++h) hues[size_t(h)] = (unsigned char)h;
    std::vector<std::array<unsigned char, 3>> expected(size_t(256) * 256 * 256);
    for (int s = 0; s < 256; ++s)
      for (int i = 0; i < 256; ++i)
        for (int h = 0; h < 256; ++h) expected[(size_t(s) * 256 + size_t(i)) * 256 + size_t(h)] = byTheSteps(h, s, i, scale);
    for (const auto& [name, form] : rowForms()) {
      long long wrong = 0, done = 0;
      for (int s = 0; s < 256; ++s)
        for (int i = 0; i < 256; ++i) {
          saturations.assign(256, (unsigned char)s);
          intensities.assign(256, (unsigned char)i);
          const int filled = form(colours, hues.data() + 1, saturations.data(),
                                  intensities.data(), red.data(), green.data(), blue.data(), 255);
          done += filled;
          for (int h = 1; h <= filled; ++h) {
            const std::array<unsigned char, 3>& want = expected[(size_t(s) * 256 + size_t(i)) * 256 + size_t(h)];
            wrong += red[size_t(h - 1)] != want[0] || green[size_t(h - 1)] != want[1] || blue[size_t(h - 1)] != want[2];
          }
        }
      EXPECT_EQ(wrong, 0) << name << ", scale " << scale;
      EXPECT_GE(done, 240LL * 256 * 256) << name << " left its steps to the pixel form";
    }
  }
}
