// Brightness, contrast and white-saturation changes against their formulas,
// evaluated here on every level 0 to 255.
#include <gtest/gtest.h>

#include <cmath>

#include "imageops/BandFixture.h"
#include "imageops/GraphicsProcessor.h"
#include "support/Harness.h"

namespace {

// Truncation comes before the comparisons, so 255.7 gives 255 and 0.9 gives 0. The value is
// brought into range before the conversion to int, which could not represent very large ones.
int clipTruncated(long double value) {
  const long double whole = std::trunc(value);
  if (whole > 255) return 255;
  if (whole < 1) return 0;
  return int(whole);
}

int brightened(int level, float offset) { return clipTruncated((long double)level + offset); }

// Contrast: a line through (128, 128) of slope 1/tan(angle), 0 and 255 beyond
// its ends, level 0 fixed at 0.
int contrasted(int level, float angle) {
  // Without this a weak contrast would lift level 0: with a tangent of 1.707 the line gives 128 -
  // 128 / 1.707 = 53.
  if (level == 0) return 0;
  const double t = std::tan(double(angle));
  // These are the levels where the line reaches 255 and 0, and both ends are excluded. With a
  // tangent of 0.0409, hi = trunc(133.2) = 133 and lo = trunc(122.8) = 122, so levels 123 to 132
  // follow the line.
  const long double hi = std::trunc((long double)t * 128 + 128);
  const long double lo = std::trunc(128 - (long double)t * 128);
  float mapped;
  if (level < hi && level > lo)
    mapped = float((long double)(level - 128) / t + 128);
  else if (level < hi)
    mapped = 0;
  else
    mapped = 255;
  return clipTruncated(mapped);
}

// A level equal to the threshold stays. Above it, levels smaller than the amount stop at 0: with
// threshold 100 and amount 120, level 110 gives 0 and 130 gives 10. Amounts must not be negative
// here, since nothing holds the result to 255.
int desaturated(int level, int threshold, int amount) {
  if (level <= threshold) return level;
  return level < amount ? 0 : level - amount;
}

// Relies on the layout of TestBand::allLevels, 16 levels to a row, so level 37 is at row 2, column
// 5.
void expectEveryLevel(const TestBand& band, const std::function<int(int)>& expected) {
  for (int level = 0; level < 256; ++level)
    EXPECT_EQ(band.at(level / 16, level % 16), expected(level)) << "level " << level;
}

}  // namespace

TEST(AdjustBrightness8, FollowsTheClippedTableForEveryLevel) {
  // Fractional offsets test the truncation: 0.5 changes no level, whereas -0.5 lowers each level
  // from 1 up by one, as 255 becomes 254.5 and then 254.
  for (float offset : {10.0f, -10.0f, 0.5f, -0.5f, 37.9f, 255.0f, -255.0f, 0.0f}) {
    SCOPED_TRACE(offset);
    TestBand band = TestBand::allLevels();
    graphicsProcessor processor;
    EXPECT_EQ(processor.adjustBrightness8(band.data, band.rows, band.columns, offset), band.data);
    expectEveryLevel(band, [offset](int level) { return brightened(level, offset); });
  }
}

TEST(AdjustBrightness8, ClipsAtBothEnds) {
  struct Case { float offset; int level, expected; };
  for (const Case& k : {Case{10, 250, 255}, Case{10, 0, 10}, Case{-10, 5, 0}, Case{-10, 11, 1},
                        Case{0.9f, 0, 0}, Case{-0.5f, 255, 254}}) {
    TestBand band(Levels{{k.level}});
    graphicsProcessor().adjustBrightness8(band.data, 1, 1, k.offset);
    EXPECT_EQ(band.at(0, 0), k.expected) << k.offset << " on " << k.level;
  }
}

TEST(AdjustContrast8, FollowsTheTangentTableForTheChainsAngles) {
  // The chain passes 2100 - track bar / 100, the bar running 980 to 1080.
  for (int bar : {980, 1000, 1016, 1050, 1080}) {
    // The angle is narrowed to float once and the same value goes to both the processor and the
    // helper. It is in radians, and a larger bar position gives a smaller tangent and so a
    // stronger contrast.
    const float angle = float(2100 - bar * 0.01);
    SCOPED_TRACE(bar);
    TestBand band = TestBand::allLevels();
    graphicsProcessor processor;
    EXPECT_EQ(processor.adjustContrast8(band.data, band.rows, band.columns, angle), band.data);
    expectEveryLevel(band, [angle](int level) { return contrasted(level, angle); });
  }
}

TEST(AdjustContrast8, KnownLevelsAtStrongAndWeakContrast) {
  struct Case { float angle; int level, expected; };
  // tan(2089.2) is about 0.0409 (slope about 24); tan(2090.2) about 1.707.
  for (const Case& k : {Case{2089.2f, 0, 0}, Case{2089.2f, 122, 0}, Case{2089.2f, 123, 5},
                        Case{2089.2f, 128, 128}, Case{2089.2f, 130, 176}, Case{2089.2f, 133, 255},
                        Case{2090.2f, 0, 0}, Case{2090.2f, 1, 53}, Case{2090.2f, 128, 128},
                        Case{2090.2f, 255, 202}}) {
    TestBand band(Levels{{k.level}});
    graphicsProcessor().adjustContrast8(band.data, 1, 1, k.angle);
    EXPECT_EQ(band.at(0, 0), k.expected) << k.angle << " on " << k.level;
  }
}

TEST(AdjustSaturation8, LowersOnlyLevelsAboveTheThreshold) {
  struct Case { int threshold, amount; };
  // Threshold 255 leaves no level to lower, and threshold 254 with amount 255 sends only level 255
  // to 0. With threshold 100 and amount 120, levels 101 to 120 all end at 0.
  for (const Case& k : {Case{200, 30}, Case{0, 30}, Case{255, 0}, Case{100, 120}, Case{254, 255}}) {
    SCOPED_TRACE(k.threshold);
    TestBand band = TestBand::allLevels();
    graphicsProcessor processor;
    EXPECT_EQ(processor.adjustSaturation8(band.data, 16, 16, k.threshold, k.amount), band.data);
    expectEveryLevel(band, [k](int level) { return desaturated(level, k.threshold, k.amount); });
  }
  TestBand band({{250, 210, 150, 200, 201}});
  graphicsProcessor().adjustSaturation8(band.data, 1, 5, 200, 30);
  EXPECT_EQ(band.levels(), (Levels{{220, 180, 150, 200, 171}}));
}

// A negative amount raises levels above the threshold: 250 + 10 = 260 is held at 255, while 100
// lies below the threshold and stays. The helper does not cover this case, so the result is
// written out.
TEST(AdjustSaturation8, NegativeAmountClipsAt255) {
  TestBand band({{250, 100}});
  graphicsProcessor().adjustSaturation8(band.data, 1, 2, 200, -10);
  EXPECT_EQ(band.levels(), (Levels{{255, 100}}));
}

TEST(LevelAdjustments, LogTheirTitles) {
  Harness harness;
  TestBand band = TestBand::allLevels();
  graphicsProcessor processor;
  const size_t before = harness.log().size();
  processor.adjustBrightness8(band.data, 16, 16, 5);
  processor.adjustContrast8(band.data, 16, 16, 2090);
  // Nothing lies above a threshold of 255, so this call moves no level, yet its title must still
  // be logged.
  processor.adjustSaturation8(band.data, 16, 16, 255, 0);
  const std::vector<std::string> log = harness.log();
  EXPECT_EQ(std::vector<std::string>(log.begin() + long(before), log.end()),
            (std::vector<std::string>{" ", "Adjusting brightness", " ", "Adjusting contrast.", " ",
                                      "Saturation adjust"}));
}
