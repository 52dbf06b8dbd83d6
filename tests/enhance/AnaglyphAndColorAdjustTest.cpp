// Anaglyphs and the bands 3 4 5 colour adjust from the menu, on BMP, PNG and
// RGB GeoTIFF pairs.
#include <gtest/gtest.h>

#include "app/MainWindow.h"
#include "enhance/EnhanceFixtures.h"

namespace {

// Channel k (0 red, 1 green, 2 blue) of pixel (r, c).
using Rgb = std::vector<std::vector<std::vector<unsigned>>>;

// The lambda holds its own copy of the pixels, so the returned function stays usable after the
// argument is gone.
SampleFn fromRgb(const Rgb& p) {
  return [p](int r, int c, int k) { return p[size_t(r)][size_t(c)][size_t(k)]; };
}

const Rgb left = {{{255, 255, 255}, {10, 20, 30}}};
// Green and blue of every expected result come from this picture unchanged, (2, 3) and (50, 60);
// only red is made from the left one. The order of the files in open therefore matters.
const Rgb right = {{{1, 2, 3}, {40, 50, 60}}};

}  // namespace

TEST(Anaglyphs, ColorHalfColorAndGrayscaleOnBitmapPairs) {
  Harness h;
  const std::string a = h.tempPath("l.bmp"), b = h.tempPath("r.bmp");
  writeBmp24(a, 2, 1, fromRgb(left));
  writeBmp24(b, 2, 1, fromRgb(right));
  // red0 and red1 are the red expected in the two pixels. The plain anaglyph takes the left red,
  // 255 and 10. The others take a gray of the left pixel: 18 agrees with the usual luminance
  // weights, 0.299 x 10 + 0.587 x 20 + 0.114 x 30 = 18.15 cut to a whole number, where a plain
  // mean would give 20.
  const struct {
    const char* item;
    unsigned red0, red1;
  } cases[] = {{"RedBlueAnaglyph1", 255, 10},
               {"HalfColorRedBlueAnaglyph1", 254, 18},
               {"GrayscaleAnaglyph1", 254, 18}};  // colour pictures: as half colour
  for (const auto& c : cases) {
    ASSERT_TRUE(h.open({a, b}));
    ASSERT_TRUE(h.click(c.item));
    EXPECT_EQ(shownRgb(0, 0), (std::vector<unsigned>{c.red0, 2, 3})) << c.item;
    EXPECT_EQ(shownRgb(0, 1), (std::vector<unsigned>{c.red1, 50, 60})) << c.item;
    EXPECT_TRUE(h.menuItem("png1")->Enabled());
    ASSERT_TRUE(h.click("Close1"));
  }
}

TEST(Anaglyphs, PngPairsAndSizeMismatch) {
  Harness h;
  const std::string a = h.tempPath("l.png"), b = h.tempPath("r.png"), c = h.tempPath("w.png");
  writePng(a, {.width = 2, .height = 1, .colorType = PNG_COLOR_TYPE_RGB}, fromRgb(left));
  writePng(b, {.width = 2, .height = 1, .colorType = PNG_COLOR_TYPE_RGB}, fromRgb(right));
  writePng(c, {.width = 3, .height = 1, .colorType = PNG_COLOR_TYPE_RGB},
           [](int, int, int) { return 9u; });
  ASSERT_TRUE(h.open({a, b}));
  ASSERT_TRUE(h.click("HalfColorRedBlueAnaglyph1"));
  EXPECT_EQ(shownRgb(0, 1), (std::vector<unsigned>{18, 50, 60}));
  ASSERT_TRUE(h.click("Close1"));

  ASSERT_TRUE(h.open({a, c}));
  ASSERT_TRUE(h.click("RedBlueAnaglyph1"));
  EXPECT_TRUE(h.messageShown("Both input files must be exactly the same size"));
  EXPECT_FALSE(h.menuItem("png1")->Enabled());
  // Close stays available after the refusal, so the session can be ended and another pair opened.
  EXPECT_TRUE(h.menuItem("Close1")->Enabled());
  ASSERT_TRUE(h.click("Close1"));

  // A colour PNG under the grayscale command: refused, nothing drawn.
  h.messages.clear();
  ASSERT_TRUE(h.open({a, b}));
  // The same command accepts colour BMP pairs and treats them as half colour, so this refusal
  // belongs to the PNG path.
  ASSERT_TRUE(h.click("GrayscaleAnaglyph1"));
  EXPECT_TRUE(h.messageShown("Incompatible PNG file type."));
  EXPECT_FALSE(h.menuItem("png1")->Enabled());
}

TEST(ColorAdjust, Bands345PaintsRedPixelsGreenOnGeoTiff) {
  Harness h;
  const std::string path = h.tempPath("rgb.tif");
  // The pixels differ only in blue, 40 against 85, so blue alone decides here: the first turns to
  // (0, 80, 0) and the second stays as it is.
  const Rgb pixels = {{{100, 40, 40}, {100, 40, 85}}};
  writeTiff(path, {.width = 2, .height = 1, .samples = 3}, fromRgb(pixels));
  ASSERT_TRUE(h.open({path}));
  ASSERT_TRUE(h.click("Bands345ColorAdjust"));
  EXPECT_EQ(shownRgb(0, 0), (std::vector<unsigned>{0, 80, 0}));
  EXPECT_EQ(shownRgb(0, 1), (std::vector<unsigned>{100, 40, 85}));
  EXPECT_FALSE(h.menuItem("Open1")->Enabled());
  EXPECT_TRUE(h.menuItem("ColorAdjust1")->Enabled());
}
