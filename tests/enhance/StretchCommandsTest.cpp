// The histogram stretches from the menu: one grey band (GeoTIFF, BMP), one
// colour picture (RGB GeoTIFF, PNG), the scratch-file path of large pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "app/MainWindow.h"
#include "enhance/EnhanceFixtures.h"
#include "enhance/HistogramScaleFactorForm.h"
#include "platform/ScratchFolder.h"

namespace {

// The proportional stretch as its formula reads, in long double.
Grid proportional(const Grid& g, double factor) {
  // The levels of g index counts and map directly, so each must be below 256.
  long double counts[256] = {}, n = 0, sum = 0;
  for (const auto& row : g)
    for (unsigned v : row) counts[v] += 1, n += 1, sum += v;
  // An empty grid would make this 0 / 0, so g needs at least one pixel.
  const long double mean = sum / n;
  long double cumulative = 0;
  unsigned map[256];
  for (int s = 0; s < 256; ++s) {
    cumulative += counts[s];
    // e is the level histogram equalization would give s. In spread, 20 fills 2 of 12 pixels, so e
    // = trunc(2 * 255 / 12) = 42.
    const long double e = std::trunc(cumulative * 255 / n);
    const long double shift = factor * (s - e) * (mean - s) / 255;
    // The sign turns on e, not s, against the mean. With factor 5 and spread's mean of 111.67,
    // level 20 has a shift of -39.5 and becomes 59, while 220 has e = 255 and a shift of 74.3,
    // which the clamp cuts to 255.
    const long double v = e > mean ? s + shift : s - shift;
    // Clamping comes before the conversion because a negative value has no defined conversion to
    // unsigned.
    map[s] = unsigned(std::trunc(std::clamp(v, 0.0L, 255.0L)));
  }
  Grid out = g;
  for (auto& row : out)
    for (unsigned& v : row) v = map[v];
  return out;
}

// The repeated 20 gives one level a double weight in the cumulative count.
const Grid spread = {{20, 40, 60, 80}, {100, 120, 140, 160}, {180, 200, 220, 20}};

}  // namespace

TEST(StretchCommands, ProportionalFactorsOnTiffAndBmp) {
  Harness h;
  struct Case {
    int position;
    const char* file;
  } cases[] = {{50, "a.tif"}, {10, "b.bmp"}, {100, "c.tif"}};
  for (const Case& c : cases) {
    const std::string name = c.file;
    const std::string path =
        name.ends_with(".tif") ? grayTiff(h, name, spread) : grayBmp(h, name, spread);
    ASSERT_TRUE(h.open({path}));
    answer<TForm48>(h, "Form48", Form48, [&](TForm48& f) { f.TrackBar1->setPosition(c.position); });
    ASSERT_TRUE(h.click("GrayscaleImage1")) << name;
    // The track bar counts tenths of the factor: position 50 stretches by 5.
    EXPECT_EQ(shownGray(), proportional(spread, c.position * 0.1)) << name;
    EXPECT_EQ(Form48->Label1->Caption(), std::to_string(c.position / 10)) << name;
    EXPECT_FALSE(h.menuItem("Open1")->Enabled());
    EXPECT_TRUE(h.menuItem("GeoTiff1")->Enabled());
    EXPECT_EQ(h.main()->fileCounter, 0);
    // The stretch leaves Open1 disabled, so each case closes its picture before the next one
    // opens.
    ASSERT_TRUE(h.click("Close1"));
  }
}

TEST(StretchCommands, LinearStretchWithoutDialog) {
  Harness h;
  ASSERT_TRUE(h.open({grayTiff(h, "l.tif", {{20, 120, 220}, {20, 70, 220}})}));
  ASSERT_TRUE(h.click("LinearStretch1"));
  // trunc((v - 20) / 200 x 255)
  EXPECT_EQ(shownGray(), (Grid{{0, 127, 255}, {0, 63, 255}}));
  EXPECT_TRUE(h.modalForms.empty());
  EXPECT_TRUE(h.logContains("Linear histogram stretch"));
}

TEST(StretchCommands, ColorStretchInMemoryAndThroughScratchFiles) {
  Harness h;
  // The largest value is 20 + 60 + 30 + 100 = 210, so the modulo never wraps here.
  auto channel = [](int r, int c, int k) { return unsigned(20 + 30 * r + 10 * c + 50 * k) % 256; };
  const std::string png = h.tempPath("c.png");
  writePng(png, {.width = 4, .height = 3, .colorType = PNG_COLOR_TYPE_RGB}, channel);
  Grid red(3), green(3), blue(3);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) {
      red[size_t(r)].push_back(channel(r, c, 0));
      green[size_t(r)].push_back(channel(r, c, 1));
      blue[size_t(r)].push_back(channel(r, c, 2));
    }
  // Each channel is stretched by its own histogram and mean; factor 5 matches position 50 below.
  const Grid er = proportional(red, 5), eg = proportional(green, 5), eb = proportional(blue, 5);
  // The picture has 12 pixels: the first limit keeps it in memory, the second sends it through
  // scratch files.
  for (long long limit : {256000000LL, 4LL}) {
    h.main()->scratchColorPixelLimit = limit;
    ASSERT_TRUE(h.open({png}));
    answer<TForm48>(h, "Form48", Form48, [](TForm48& f) { f.TrackBar1->setPosition(50); });
    ASSERT_TRUE(h.click("ColorImage1"));
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c)
        EXPECT_EQ(shownRgb(r, c), (std::vector<unsigned>{er[r][c], eg[r][c], eb[r][c]}))
            << limit << " " << r << "," << c;
    // The in-memory pass runs first, so its check cannot meet a message logged by the scratch
    // pass.
    EXPECT_EQ(h.logContains("Writing blueArray to disk"), limit == 4);
    EXPECT_FALSE(std::filesystem::exists(scratchPath("redArrayScratchFile.bin")));
    EXPECT_TRUE(h.menuItem("ColorAdjust1")->Enabled());
    ASSERT_TRUE(h.click("Close1"));
  }
}

// A JPEG band stretched as libjpeg decodes it.
TEST(StretchCommands, LinearStretchOfAJpegBand) {
  Harness h;
  const std::string path = h.tempPath("g.jpg");
  writeJpeg(path, 16, 8, 1, [](int r, int c, int) { return unsigned(30 + 8 * c + 4 * r); });
  // JPEG is lossy, so the expected levels come from the decoded pixels, not from the formula
  // written.
  const auto decoded = decodeJpeg(path, 1);
  // Starting at the opposite ends lets the first pixel replace both.
  unsigned lo = 255, hi = 0;
  for (const auto& row : decoded)
    for (uint8_t v : row) lo = std::min<unsigned>(lo, v), hi = std::max<unsigned>(hi, v);
  ASSERT_TRUE(h.open({path}));
  ASSERT_TRUE(h.click("LinearStretch1"));
  const Grid shown = shownGray();
  ASSERT_EQ(shown.size(), 8u);
  // The written gradient keeps hi above lo, so the divisor is not zero; lo maps to 0 and hi to
  // 255.
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 16; ++c)
      EXPECT_EQ(shown[r][c], unsigned((decoded[r][c] - lo) * 255.0 / (hi - lo))) << r << "," << c;
}
