// The reverse HSI transform's row form against its pixel form, over every
// hue, saturation and intensity byte.
#include <gtest/gtest.h>

#include <vector>

#include "pansharpen/ReverseHsiBytes.h"

using namespace pansharpen;

// Each row runs through every hue, so a step's lanes fall in different
// sectors and in white; it starts one byte in and holds 255 pixels, leaving
// a short last step.
TEST(ReverseHsiBytes, RowsEqualThePixelFormForEveryHueSaturationAndIntensity) {
  for (float scale : {40.0f, 36.0f}) {
    const ReverseHsiBytes colours(scale);
    std::vector<unsigned char> hues(256), saturations(256), intensities(256);
    std::vector<unsigned char> red(256), green(256), blue(256);
    for (int h = 0; h < 256; ++h) hues[size_t(h)] = (unsigned char)h;
    long long wrong = 0;
    for (int s = 0; s < 256; ++s)
      for (int i = 0; i < 256; ++i) {
        saturations.assign(256, (unsigned char)s);
        intensities.assign(256, (unsigned char)i);
        colours.row(hues.data() + 1, saturations.data(), intensities.data(), red.data(),
                    green.data(), blue.data(), 255);
        for (int h = 1; h < 256; ++h) {
          unsigned char r, g, b;
          colours.pixel(h, s, i, &r, &g, &b);
          wrong += red[size_t(h - 1)] != r || green[size_t(h - 1)] != g || blue[size_t(h - 1)] != b;
        }
      }
    EXPECT_EQ(wrong, 0) << "scale " << scale;
  }
}
