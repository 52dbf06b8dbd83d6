// Index boosts, band ratio and difference with their rescales, the
// conversions and the Boolean AND.
#include <gtest/gtest.h>

#include "app/MainWindow.h"
#include "enhance/BandRatioForm.h"
#include "imageops/BandFixture.h"
#include "imageops/GraphicsProcessor.h"
#include "support/BandArray.h"
#include "support/Harness.h"

namespace {

using Boost = unsigned char** (graphicsProcessor::*)(unsigned char**, unsigned char**,
                                                      unsigned char**, int, int, float);

// Runs one boost on three bands of a single pixel. The pointer the boost returns is dropped and
// the answer is read from t, so a boost passes here only if it changes the target band in place.
int boostOne(Boost boost, int target, int b, int c, float x) {
  TestBand t(Levels{{target}}), vb(Levels{{b}}), vc(Levels{{c}});
  (graphicsProcessor().*boost)(t.data, vb.data, vc.data, 1, 1, x);
  return t.at(0, 0);
}

}  // namespace

// Each row gives the target, the two index bands in the order the boost takes them, and the factor
// x. Besides plain values the rows hold the edges: a sum above 255 stops at 255 (ENHG 320), a
// divisor of 0 leaves the target as it was (VI red 0, MSI NIR 0), and 100.5 comes back as 100. A
// target of 0 differs by method: VI keeps it at 0, while ENHG raises it to 0 + 0.5 x 80 = 40.
TEST(IndexBoosts, Table) {
  struct Case {
    const char* name;
    Boost boost;
    int target, b, c;
    float x;
    int expected;
  } cases[] = {
      // ENHG takes (target, red, NIR).
      {"ENHG 200 + 0.5 x 240 = 320", &graphicsProcessor::enhanceWithEnhg, 200, 10, 250, 0.5f, 255},
      {"ENHG NIR = red", &graphicsProcessor::enhanceWithEnhg, 200, 90, 90, 0.5f, 200},
      {"ENHG boosts a target of 0", &graphicsProcessor::enhanceWithEnhg, 0, 20, 100, 0.5f, 40},
      {"VI red 0", &graphicsProcessor::enhanceWithVI, 50, 0, 100, 1, 50},
      {"VI target 0", &graphicsProcessor::enhanceWithVI, 0, 10, 100, 1, 0},
      {"VI 50 + 2 x (100 / 50 + 1)", &graphicsProcessor::enhanceWithVI, 50, 50, 100, 2, 56},
      {"NDVI NIR 0", &graphicsProcessor::enhanceWithNDVI, 50, 30, 0, 10, 50},
      {"NDVI NIR = red = 0", &graphicsProcessor::enhanceWithNDVI, 50, 0, 0, 10, 50},
      {"NDVI 50 + 10 x (60 / 100 + 1)", &graphicsProcessor::enhanceWithNDVI, 50, 20, 80, 10, 66},
      {"NDWI near the top", &graphicsProcessor::enhanceWithNDWI, 250, 20, 80, 10, 255},
      {"MSI 100 + 4 x 30 / 60", &graphicsProcessor::enhanceWithMSI, 100, 30, 60, 4, 102},
      {"MSI NIR 0", &graphicsProcessor::enhanceWithMSI, 100, 30, 0, 4, 100},
      {"MSAVI2 100.5", &graphicsProcessor::enhanceWithMSAVI2, 100, 10, 10, 1, 100},
      {"NBR MIR above NIR", &graphicsProcessor::enhanceWithNBR, 100, 40, 60, 50, 100},
      {"NBR 100 + 50 x 20 / 100", &graphicsProcessor::enhanceWithNBR, 100, 60, 40, 50, 110},
  };
  // The case name goes into the failure text, since the expected number alone would not tell which
  // row failed.
  for (const Case& c : cases) EXPECT_EQ(boostOne(c.boost, c.target, c.b, c.c, c.x), c.expected) << c.name;

  // The five-band form writes its result to a fourth band. Pixel 0 gives 200 + 0.5 x 240 = 320,
  // stored as 255. In pixel 1 NIR 40 is below red 50, so the copy keeps its own 2 and takes
  // neither the target's 10 nor the formula's 5.
  TestBand target({{200, 10}}), red({{10, 50}}), nir({{250, 40}}), copy({{1, 2}});
  graphicsProcessor().enhanceWithEnhgFiveBand(target.data, red.data, nir.data, copy.data, 1, 2, 0.5f);
  EXPECT_EQ(copy.levels(), (Levels{{255, 2}}));
}

TEST(BandRatio8, RatiosClipAndStretch) {
  Harness h;
  // bandRatio8 is passed just the bands and their size; scale and clipping come from the form's
  // controls, so they are set before the call. A factor of 1 leaves the quotients as they are.
  bandRatioForm->ratioScaleFactor = 1.0;
  bandRatioForm->TrackBar1->setPosition(0);
  bandRatioForm->CheckBox2->setChecked(false);
  bandRatioForm->CheckBox1->setChecked(false);
  TestBand a({{200, 255, 5, 0, 10}}), b({{1, 1, 0, 0, 4}});
  graphicsProcessor p;
  float** r = p.bandRatio8(a.data, b.data, 1, 5);
  // 200 / 1 stays 200 and 255 / 1 is cut to 254. 5 / 0 gives the top value 254, 0 / 0 gives 0, and
  // 10 / 4 keeps its fraction as 2.5.
  EXPECT_EQ(std::vector<float>(r[0], r[0] + 5), (std::vector<float>{200, 254, 254, 0, 2.5f}));
  EXPECT_TRUE(h.logContains("Upper Clip Value is: 254"));
  EXPECT_FALSE(MainWindow->ProgressBar1->Visible());
  // The float rows belong to the caller, who frees them with the row count used to make them.
  AllocationManager().freeFloatRows(r, 1);

  // Clipping percent 50: clip 128.25; values below it stretch from the
  // smallest positive (2.5) to 254, the rest keep theirs.
  bandRatioForm->TrackBar1->setPosition(50);
  bandRatioForm->CheckBox2->setChecked(true);
  r = p.bandRatio8(a.data, b.data, 1, 5);
  // 254 - 251.5 x 0.5 = 128.25, so the stretch divides by 128.25 - 2.5 = 125.75.
  const float lo = 2.5f, clip = 254 - (254 - lo) * 0.5f;
  // 200 lies above the clip and is left alone.
  EXPECT_FLOAT_EQ(r[0][0], 200);
  // The smallest positive ratio is the low end of the stretch: 2.5 - 2.5 = 0.
  EXPECT_FLOAT_EQ(r[0][4], 0);
  // The 0 / 0 pixel is below the low end and is stretched as well, to -2.5 / 125.75 x 254, about
  // -5.05. The float band may therefore hold negatives, and the byte conversion has to cut them.
  EXPECT_FLOAT_EQ(r[0][3], (0 - lo) / (clip - lo) * 254);
  unsigned char** bytes = p.convertFloatTo8(r, 1, 5);
  EXPECT_EQ(bytes[0][3], 0);  // negative after the stretch
  EXPECT_EQ(bytes[0][0], 200);
  AllocationManager().freeByteRows(bytes, 1);
  AllocationManager().freeFloatRows(r, 1);
}

TEST(BandRatio16, ZeroDivisorAndLargeProductsGiveTheTop) {
  Harness h;
  bandRatioForm->ratioScaleFactor = 100.0;
  BandArray<uint16_t> a(1, 3, [](int, int c) { return uint16_t(c == 0 ? 5 : c == 1 ? 60000 : 300); });
  BandArray<uint16_t> b(1, 3, [](int, int c) { return uint16_t(c == 0 ? 0 : c == 1 ? 2 : 100); });
  float** r = graphicsProcessor().bandRatio16(a.rowsPointer(), b.rowsPointer(), 1, 3);
  // 5 / 0 gives the 16-bit top. 60000 / 2 x 100 = 3000000 is cut to 65535, and 300 / 100 x 100 =
  // 300 fits and shows the scale factor at work.
  EXPECT_EQ(std::vector<float>(r[0], r[0] + 3), (std::vector<float>{65535, 65535, 300}));
  uint16_t** words = graphicsProcessor().convertFloatTo16(r, 1, 3);
  EXPECT_EQ(words[0][1], 65535);
  AllocationManager().freeUInt16Rows(words, 1);
  AllocationManager().freeFloatRows(r, 1);
}

TEST(SubtractBands, RescaleAndFlatCases) {
  Harness h;
  graphicsProcessor p;
  TestBand a({{50, 10, 30}}), same({{50, 10, 30}}), b({{10, 10, 40}});
  float** d = p.subtractBands8(a.data, b.data, 1, 3);
  // Differences 40, 0, -10 over lo = hi = 40: no range, so 0.
  EXPECT_EQ(std::vector<float>(d[0], d[0] + 3), (std::vector<float>{0, 0, 0}));
  AllocationManager().freeFloatRows(d, 1);
  // A band less itself is 0 everywhere. That gives the middle of the range, 127.5, unlike the case
  // above, where a missing range gives 0.
  d = p.subtractBands8(a.data, same.data, 1, 3);
  EXPECT_EQ(std::vector<float>(d[0], d[0] + 3), (std::vector<float>{127.5f, 127.5f, 127.5f}));
  unsigned char** bytes = p.convertFloatTo8(d, 1, 3);
  // The conversion drops the fraction, so 127.5 becomes 127 and is not rounded up to 128.
  EXPECT_EQ(bytes[0][0], 127);
  AllocationManager().freeByteRows(bytes, 1);
  AllocationManager().freeFloatRows(d, 1);
  BandArray<uint16_t> x(1, 3, [](int, int c) { return uint16_t(1000 * (c + 1)); });
  BandArray<uint16_t> y(1, 3, [](int, int) { return uint16_t(0); });
  d = p.subtractBands16(x.rowsPointer(), y.rowsPointer(), 1, 3);
  // Differences 1000, 2000 and 3000 spread over 0 to 255: (2000 - 1000) / 2000 x 255 = 127.5. The
  // result of the 16-bit subtraction is on the 8-bit scale too.
  EXPECT_EQ(std::vector<float>(d[0], d[0] + 3), (std::vector<float>{0, 127.5f, 255}));
  AllocationManager().freeFloatRows(d, 1);
  EXPECT_TRUE(h.logContains("Subtracting two arrays"));
}

TEST(Conversions, FloatTablesStretchAndBooleanAnd) {
  graphicsProcessor p;
  // The same row feeds both conversions, so its values sit around both limits: 300 is too large
  // for a byte but fits a word, and 70000.5 is too large for either. Fractions are cut and -3
  // becomes 0.
  std::vector<float> row = {254.9f, 0.5f, -3, 0, 300, 70000.5f};
  // The vector owns these samples. A conversion must return a new band and neither free nor change
  // this one, which is read again for the 16-bit call.
  float* rows[] = {row.data()};
  unsigned char** bytes = p.convertFloatTo8(rows, 1, 6);
  EXPECT_EQ(std::vector<int>(bytes[0], bytes[0] + 6), (std::vector<int>{254, 0, 0, 0, 255, 255}));
  AllocationManager().freeByteRows(bytes, 1);
  uint16_t** words = p.convertFloatTo16(rows, 1, 6);
  EXPECT_EQ(std::vector<int>(words[0], words[0] + 6), (std::vector<int>{254, 0, 0, 0, 300, 65535}));
  AllocationManager().freeUInt16Rows(words, 1);

  BandArray<uint16_t> band(1, 3, [](int, int c) { return uint16_t(c == 0 ? 600 : c == 1 ? 1100 : 100); });
  unsigned char** stretched = p.stretch16To8(band.rowsPointer(), 1, 3);
  // The band's own extremes 100 and 1100 set the stretch: (600 - 100) / 1000 x 255 = 127.5, stored
  // as 127.
  EXPECT_EQ(std::vector<int>(stretched[0], stretched[0] + 3), (std::vector<int>{127, 255, 0}));
  AllocationManager().freeByteRows(stretched, 1);
  // With equal extremes the range is 0, and the expected result is a band of zeros.
  BandArray<uint16_t> flat(1, 2, [](int, int) { return uint16_t(700); });
  stretched = p.stretch16To8(flat.rowsPointer(), 1, 2);
  EXPECT_EQ(std::vector<int>(stretched[0], stretched[0] + 2), (std::vector<int>{0, 0}));
  AllocationManager().freeByteRows(stretched, 1);

  TestBand values({{37, 37, 0}}), mask({{0, 1, 1}});
  // The mask works as a yes or no, not bit by bit: 37 under a mask of 1 stays 37, where a bitwise
  // AND would leave 1. The values band is changed in place.
  p.booleanAnd8(values.data, mask.data, 1, 3);
  EXPECT_EQ(values.levels(), (Levels{{0, 37, 0}}));
  BandArray<uint16_t> wide(1, 2, [](int, int) { return uint16_t(4000); });
  BandArray<uint16_t> wideMask(1, 2, [](int, int c) { return uint16_t(c); });
  p.booleanAnd16(wide.rowsPointer(), wideMask.rowsPointer(), 1, 2);
  EXPECT_EQ(wide.at(0, 0), 0);
  // An even value makes the same point for words: the bitwise result of 4000 and 1 would be 0.
  EXPECT_EQ(wide.at(0, 1), 4000);
}
