// The reverse HSI transform's row form and its vector steps against its
// pixel form, over every hue, saturation and intensity byte.
#include <gtest/gtest.h>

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
}  // namespace

// Each row runs through every hue, so a step's lanes fall in different
// sectors and in white; it starts one byte in and holds 255 pixels, leaving
// a short last step.
TEST(ReverseHsiBytes, RowsEqualThePixelFormForEveryHueSaturationAndIntensity) {
  for (float scale : {40.0f, 36.0f}) {
    const ReverseHsiBytes colours(scale);
    std::vector<unsigned char> hues(256), saturations(256), intensities(256);
    std::vector<unsigned char> red(256), green(256), blue(256);
    for (int h = 0; h < 256; ++h) hues[size_t(h)] = (unsigned char)h;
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
            unsigned char r, g, b;
            colours.pixel(h, s, i, &r, &g, &b);
            wrong += red[size_t(h - 1)] != r || green[size_t(h - 1)] != g ||
                     blue[size_t(h - 1)] != b;
          }
        }
      EXPECT_EQ(wrong, 0) << name << ", scale " << scale;
      EXPECT_GE(done, 240LL * 256 * 256) << name << " left its steps to the pixel form";
    }
  }
}
