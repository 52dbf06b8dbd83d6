// The histogram stretches against their formulas, computed here from the
// band's histogram; "Clip Tail" (checked by default) makes zero pixels no data.
#include <gtest/gtest.h>

#include <cmath>

#include "app/ImageProcessingInputBox.h"
#include "imageops/BandFixture.h"
#include "imageops/GraphicsProcessor.h"
#include "support/Harness.h"

namespace {

// Rows are joined top to bottom. Only the set of levels matters to the histogram, but the order
// also fixes how the running sum in proportionallyStretched rounds.
std::vector<int> flat(const Levels& levels) {
  std::vector<int> out;
  for (const auto& row : levels) out.insert(out.end(), row.begin(), row.end());
  return out;
}

// The proportional stretch of every pixel: the mean over the counted pixels
// in a single-precision running sum, the equalized level E of each level i,
// d = (i - E)(mean - i) / 255, then i + k d or i - k d as E lies above the
// mean or not, clipped to 0..255 and truncated.
Levels proportionallyStretched(const Levels& in, bool clipTail, float k) {
  long long bins[256] = {};
  float sum = 0;
  long long pixels = 0;
  for (int v : flat(in)) {
    ++bins[v];
    ++pixels;
    // Each addition is made in extended precision and then rounded back to float, so the rounding
    // of a single-precision sum is reproduced step by step.
    sum = float((long double)sum + v);
  }
  // The zero count has to be saved before the bin is cleared, since it is still needed to lower
  // the divisor.
  long long zeros = bins[0];
  if (clipTail)
    bins[0] = 0;
  else
    zeros = 0;
  // At least one pixel must be counted, because both the mean and E divide by this. Bands without
  // data are therefore tested without this helper.
  const long long counted = pixels - zeros;
  const float mean = float((long double)sum / counted);
  int table[256];
  for (int i = 0; i < 256; ++i) {
    long long cumulative = 0;
    for (int j = 0; j <= i; ++j) cumulative += bins[j];
    const long double e = std::trunc((long double)cumulative * 255 / counted);
    // In the spread band with zeros left out, 14 pixels are counted and the mean is 90.29. Level
    // 31 has E = 72, so d = -41 x 59.29 / 255 = -9.53.
    const long double d = (i - e) * ((long double)mean - i) / 255;
    float o;
    // The sign flips where E passes the mean, so the order of levels can reverse there. In the
    // spread band level 31 (E = 72) rises to 40.53 and becomes 40, while level 40 (E = 91) falls
    // to 29.94 and becomes 29.
    if (e > mean) {
      o = float(i + k * d);
      if (o > 255) o = 255;
      if (o < 0) o = 0;
    } else {
      o = float(i - k * d);
      if (o < 0) o = 0;
      if (o > 255) o = 255;
    }
    table[i] = int(std::trunc(o));
  }
  Levels out = in;
  for (auto& row : out)
    for (int& v : row) v = table[v];
  return out;
}

// The 16 levels sum to 1264. Without the two zeros the mean is 1264 / 14 = 90.29, and with them it
// is 1264 / 16 = 79.
const Levels spread = {{0, 0, 12, 30}, {30, 31, 40, 45}, {60, 60, 61, 90}, {120, 200, 230, 255}};

// The caller takes the log's size before the call under test and passes it here, so lines from
// earlier work stay out of the comparison. The local copy gives both iterators the same vector.
std::vector<std::string> linesAfter(const Harness& harness, size_t before) {
  const std::vector<std::string> log = harness.log();
  return std::vector<std::string>(log.begin() + long(before), log.end());
}

}  // namespace

TEST(ProportionalStretch8, FollowsTheFormulaWithClipTail) {
  const Levels cases[] = {
      spread,
      {{5, 5, 5, 5}, {5, 5, 5, 250}},
      {{0, 1, 2, 3}, {252, 253, 254, 255}},
  };
  for (const Levels& in : cases) {
    TestBand band(in);
    graphicsProcessor processor;
    EXPECT_EQ(processor.proportionalStretch8(band.data, band.rows, band.columns), band.data);
    EXPECT_EQ(band.levels(), proportionallyStretched(in, true, 1.0f));
  }
  // Figures worked out separately for this band, as a fixed anchor.
  TestBand band(spread);
  graphicsProcessor().proportionalStretch8(band.data, 4, 4);
  EXPECT_EQ(band.levels(),
            (Levels{{0, 0, 13, 35}, {35, 40, 29, 33}, {49, 49, 49, 89}, {129, 207, 233, 255}}));
}

// A factor of 10 pushes many levels past the ends. Level 40, with d = -10.06, would go to about
// -60 and is held at 0, while 31 goes to 126.
TEST(ProportionalStretchScaled8, ClipsAtBothEndsWithALargeFactor) {
  TestBand band(spread);
  graphicsProcessor().proportionalStretchScaled8(band.data, 4, 4, 10.0f);
  const Levels expected = proportionallyStretched(spread, true, 10.0f);
  EXPECT_EQ(band.levels(), expected);
  // The helper's own result is pinned to fixed figures as well, so an error common to helper and
  // processor would still show.
  EXPECT_EQ(expected, (Levels{{0, 0, 30, 86}, {86, 126, 0, 0}, {0, 0, 0, 88}, {213, 255, 255, 255}}));
}

// The only level equals the mean, so the factor (mean - i) is 0 and the pixel does not move,
// although its equalized level is 255.
TEST(ProportionalStretch8, SingleLevelBandKeepsItsLevel) {
  TestBand band(3, 4, [](int, int) { return 100; });
  graphicsProcessor().proportionalStretch8(band.data, 3, 4);
  EXPECT_EQ(band.levels(), Levels(3, std::vector<int>(4, 100)));
}

// With zeros counted, level 0 has E = trunc(2 x 255 / 16) = 31 and d = -31 x 79 / 255 = -9.6, so
// zero pixels rise to 9 instead of staying 0.
TEST(ProportionalStretch8, ClipTailOffCountsZeroPixels) {
  Harness harness;
  imageProcessingInputBox->ClipTailCheckBox->setChecked(false);
  TestBand band(spread);
  graphicsProcessor().proportionalStretch8(band.data, 4, 4);
  EXPECT_EQ(band.levels(), proportionallyStretched(spread, false, 1.0f));
  EXPECT_EQ(band.at(0, 0), 9);
  EXPECT_TRUE(harness.logContains("Average is:   79"));
}

TEST(ProportionalStretch8, LogsTheMeanOfTheCountedPixels) {
  Harness harness;
  TestBand band({{0, 0}, {100, 100}});
  const size_t before = harness.log().size();
  graphicsProcessor().proportionalStretch8(band.data, 2, 2);
  EXPECT_EQ(linesAfter(harness, before),
            (std::vector<std::string>{" ", "Histogram stretch", "Average is:   100", " "}));
}

// No pixel is counted here, so the mean has no divisor. The band must stay as it is and the logged
// mean must be 0.
TEST(ProportionalStretch8, BandOfNoDataStaysAndLogsMeanZero) {
  Harness harness;
  TestBand band(2, 3, [](int, int) { return 0; });
  const size_t before = harness.log().size();
  graphicsProcessor().proportionalStretch8(band.data, 2, 3);
  EXPECT_EQ(band.levels(), Levels(2, std::vector<int>(3, 0)));
  EXPECT_EQ(linesAfter(harness, before),
            (std::vector<std::string>{" ", "Histogram stretch", "Average is:   0", " "}));
}

TEST(LinearStretch8, MapsTheBandsRangeOnto0To255InANewBand) {
  const Levels in = {{20, 21, 100}, {219, 220, 120}, {33, 34, 35}};
  TestBand band(in);
  unsigned char** given = band.data;
  graphicsProcessor processor;
  unsigned char** result = processor.linearStretch8(band.data, 3, 3);
  // Unlike the proportional stretch, this one returns a band of its own. The test stops here if it
  // did not, before the result is handed to band.adopt.
  ASSERT_NE(result, given);
  band.adopt(result);
  Levels expected = in;
  for (auto& row : expected)
    for (int& v : row) v = int(std::trunc((long double)(v - 20) / 200.0f * 255));
  EXPECT_EQ(band.levels(), expected);
  EXPECT_EQ(band.at(0, 0), 0);
  EXPECT_EQ(band.at(1, 1), 255);
  // The processor keeps the input's range after the stretch, not the 0 and 255 it produces.
  EXPECT_EQ(processor.maxLevel, 220);
  EXPECT_EQ(processor.minLevel, 20);
}

TEST(LinearStretch8, FullRangeAndZeroIncluded) {
  TestBand band = TestBand::allLevels();
  band.adopt(graphicsProcessor().linearStretch8(band.data, 16, 16));
  for (int level = 0; level < 256; ++level)
    EXPECT_EQ(band.at(level / 16, level % 16), int(std::trunc((long double)level / 255.0f * 255)));
}

// When the highest and lowest levels are equal the range to divide by is 0, so the levels are
// expected back unchanged, including those at both ends of the scale.
TEST(LinearStretch8, SingleLevelBandIsCopiedUnchanged) {
  for (int level : {0, 77, 255}) {
    TestBand band(2, 5, [level](int, int) { return level; });
    band.adopt(graphicsProcessor().linearStretch8(band.data, 2, 5));
    EXPECT_EQ(band.levels(), Levels(2, std::vector<int>(5, level)));
  }
}

TEST(LinearStretch8, Logs) {
  Harness harness;
  TestBand band({{20, 220}});
  const size_t before = harness.log().size();
  band.adopt(graphicsProcessor().linearStretch8(band.data, 1, 2));
  EXPECT_EQ(linesAfter(harness, before),
            (std::vector<std::string>{" ", "Linear histogram stretch", "maxVal is: 220", " "}));
}

TEST(ClipRange8, ClipsLevelsAndTheKeptRange) {
  TestBand band = TestBand::allLevels();
  graphicsProcessor processor;
  // The kept range starts wider than the clip limits at both ends, so each bound has to move for
  // the checks below to pass.
  processor.minLevel = 10;
  processor.maxLevel = 250;
  EXPECT_EQ(processor.clipRange8(band.data, 16, 16, 50, 200), band.data);
  for (int level = 0; level < 256; ++level)
    EXPECT_EQ(band.at(level / 16, level % 16), level < 50 ? 50 : level > 200 ? 200 : level);
  EXPECT_EQ(processor.minLevel, 50);
  EXPECT_EQ(processor.maxLevel, 200);
}

// The last argument is taken off the divisor only, not off the sum of 200: 200 / 4 = 50, 200 / 2 =
// 100, and with all four pixels excluded the result is 0.
TEST(Mean8, DividesByThePixelsNotExcluded) {
  TestBand band({{0, 0}, {100, 100}});
  graphicsProcessor processor;
  EXPECT_EQ(processor.mean8(band.data, 2, 2, 0), 50.0f);
  EXPECT_EQ(processor.mean8(band.data, 2, 2, 2), 100.0f);
  EXPECT_EQ(processor.mean8(band.data, 2, 2, 4), 0.0f);
}

TEST(Mean8, StaysExactOnLargeBands) {
  // 25 million pixels of level 3: a single-precision running sum would stop
  // at 2^24 and give about a third of the true mean.
  TestBand band(5000, 5000, [](int, int) { return 3; });
  EXPECT_EQ(graphicsProcessor().mean8(band.data, 5000, 5000, 0), 3.0f);
}
