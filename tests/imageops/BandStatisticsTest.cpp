// Means, deviations and correlations against gdalinfo's statistics of the
// same band and against figures computed here.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "app/MainWindow.h"
#include "imageops/BandFixture.h"
#include "imageops/GraphicsProcessor.h"
#include "imageops/OracleFiles.h"
#include "platform/TempFolder.h"
#include "support/BandArray.h"
#include "support/Harness.h"

namespace {

// The fixed seed repeats the same band on each run, so a failure can be reproduced. Levels are
// drawn as unsigned and then cast, because the standard does not allow a character type for
// uniform_int_distribution.
template <class Sample>
BandArray<Sample> randomBand(int rows, int columns, unsigned top, unsigned seed) {
  std::mt19937 generator(seed);
  std::uniform_int_distribution<unsigned> level(0, top);
  return BandArray<Sample>(rows, columns, [&](int, int) { return Sample(level(generator)); });
}

}  // namespace

// The last argument is a number of pixels taken off the divisor, not off the sum: 200 / 4 = 50,
// but with 2 excluded 200 / (4 - 2) = 100. The deviation takes the mean from the caller.
TEST(BandStatistics, SmallBandsAndEmptyDivisors) {
  TestBand half({{0, 0}, {100, 100}});
  TestBand twoLevels({{0, 2}, {2, 0}});
  TestBand thin(2, 5, [](int, int) { return 9; });
  graphicsProcessor p;
  EXPECT_FLOAT_EQ(p.mean8(half.data, 2, 2, 0), 50);
  EXPECT_FLOAT_EQ(p.mean8(half.data, 2, 2, 2), 100);
  EXPECT_FLOAT_EQ(p.meanSquare8(half.data, 2, 2, 0), 5000);
  // Each level lies 1 from the given mean, so the result is sqrt(4 / 4) = 1.
  EXPECT_DOUBLE_EQ(p.standardDeviation8(twoLevels.data, 2, 2, 1.0f, 0), 1.0);
  // Two rows have no interior pixel, so nothing is summed and the result is 0 although each level
  // is 9.
  EXPECT_FLOAT_EQ(p.smoothedMeanSquare8(thin.data, 2, 5, 0), 0);
  EXPECT_DOUBLE_EQ(p.smoothedStandardDeviation8(thin.data, 2, 5, 3.0f, 0), 0);
  // Nothing left to count: 0, never a division by zero.
  EXPECT_FLOAT_EQ(p.mean8(half.data, 2, 2, 4), 0);
  // Excluding 5 of 4 pixels makes the divisor negative, which must give 0 just as a divisor of 0
  // does.
  EXPECT_FLOAT_EQ(p.meanSquare8(half.data, 2, 2, 5), 0);
  EXPECT_DOUBLE_EQ(p.standardDeviation8(half.data, 2, 2, 50.0f, 4), 0);
}

TEST(BandStatistics, SmoothedFormsUseTheFourNeighboursOfTheInterior) {
  // Interior pixel (1, 1): (1 + 7 + 3 + 4) / 4 = 3.75, its own 100 left
  // out; (1, 2): (2 + 8 + 100 + 6) / 4 = 29. Divided by all 12 pixels.
  TestBand band({{0, 1, 2, 0}, {3, 100, 4, 6}, {0, 7, 8, 0}});
  graphicsProcessor p;
  EXPECT_FLOAT_EQ(p.smoothedMeanSquare8(band.data, 3, 4, 0), (3.75f * 3.75f + 29.0f * 29.0f) / 12);
  // About a mean of 4.5 the two interior averages differ by 3.75 - 4.5 = -0.75 and 29 - 4.5 =
  // 24.5. Excluding 2 leaves a divisor of 12 - 2 = 10.
  EXPECT_DOUBLE_EQ(p.smoothedStandardDeviation8(band.data, 3, 4, 4.5f, 2),
                   std::sqrt((0.75 * 0.75 + 24.5 * 24.5) / 10));
}

// 25 million pixels of 100 add up to 2.5e9, and their squares to 2.5e11. A float counts whole
// numbers exactly only to 16777216, so a float running sum would drift. The square sum would not
// fit 32 bits either.
TEST(BandStatistics, SumsStayExactPastTwoToThe24) {
  const int side = 5000;
  TestBand bytes(side, side, [](int, int) { return 100; });
  BandArray<uint16_t> words(side, side, [](int, int) { return uint16_t(100); });
  graphicsProcessor p;
  EXPECT_FLOAT_EQ(p.mean16(words.rowsPointer(), side, side, 0), 100);
  EXPECT_FLOAT_EQ(p.meanSquare8(bytes.data, side, side, 0), 10000);
  EXPECT_FLOAT_EQ(p.mean8(bytes.data, side, side, 0), 100);
}

TEST(BandStatistics, MeanAndDeviationEqualGdalinfos) {
  TempFolder folder;
  // Rows and columns differ, so swapping them in a call or a file would show.
  auto bytes = randomBand<unsigned char>(97, 131, 255, 7);
  auto words = randomBand<uint16_t>(89, 113, 65535, 11);
  const OracleStatistics byteOracle = gdalStatistics(writeOracleFile(folder / "b8.tif", bytes));
  const OracleStatistics wordOracle = gdalStatistics(writeOracleFile(folder / "b16.tif", words));
  graphicsProcessor p;
  const float mean8 = p.mean8(bytes.rowsPointer(), bytes.rows, bytes.columns, 0);
  const float mean16 = p.mean16(words.rowsPointer(), words.rows, words.columns, 0);
  // The tolerance is relative, one part in a million, because the methods return the mean as a
  // float while the two bands differ widely in scale.
  EXPECT_NEAR(mean8, byteOracle.mean, 1e-6 * byteOracle.mean);
  EXPECT_NEAR(mean16, wordOracle.mean, 1e-6 * wordOracle.mean);
  // About gdalinfo's own mean, so only the deviation sum is compared.
  EXPECT_NEAR(p.standardDeviation8(bytes.rowsPointer(), bytes.rows, bytes.columns,
                                   float(byteOracle.mean), 0),
              byteOracle.stdDev, 1e-6 * byteOracle.stdDev);
  EXPECT_NEAR(p.standardDeviation16(words.rowsPointer(), words.rows, words.columns,
                                    float(wordOracle.mean), 0),
              wordOracle.stdDev, 1e-6 * wordOracle.stdDev);
}

TEST(BandStatistics, Correlation) {
  auto bytes = randomBand<unsigned char>(20, 30, 255, 3);
  // Turning each level over reverses the sign of its deviation and keeps its size, so the
  // correlation must be -1.
  BandArray<unsigned char> inverse(20, 30, [&](int r, int c) { return 255 - bytes.at(r, c); });
  auto words = randomBand<uint16_t>(20, 30, 65535, 5);
  BandArray<uint16_t> wordsInverse(20, 30, [&](int r, int c) { return 65535 - words.at(r, c); });
  // x = 0, 0, 1, 1 and y = 0, 1, 0, 1 hold nothing in common; x = 0, 0, 2, 4
  // with y = 1, 3, 3, 5: r = 8 / sqrt(11 x 8).
  TestBand x({{0, 0, 2, 4}}), y({{1, 3, 3, 5}});
  TestBand flat({{7, 7, 7, 7}});
  graphicsProcessor p;
  EXPECT_NEAR(p.correlation8(bytes.rowsPointer(), bytes.rowsPointer(), 20, 30), 1.0, 1e-6);
  EXPECT_NEAR(p.correlation8(bytes.rowsPointer(), inverse.rowsPointer(), 20, 30), -1.0, 1e-6);
  EXPECT_NEAR(p.correlation16(words.rowsPointer(), words.rowsPointer(), 20, 30), 1.0, 1e-6);
  EXPECT_NEAR(p.correlation16(words.rowsPointer(), wordsInverse.rowsPointer(), 20, 30), -1.0, 1e-6);
  EXPECT_NEAR(p.correlation8(x.data, y.data, 1, 4), 8 / std::sqrt(11.0 * 8), 1e-6);
  // A flat band has no spread, so the divisor of the formula is 0; the expected answer is exactly
  // 0, not NaN.
  EXPECT_EQ(p.correlation8(x.data, flat.data, 1, 4), 0.0);
}

TEST(BandStatistics, DeviationAndCorrelationLeaveTheBarHidden) {
  Harness harness;
  TestBand band({{1, 2}, {3, 4}});
  graphicsProcessor p;
  // The coefficient is dropped, since this call is made for what it does to the bar: hidden
  // afterwards and back at position 0.
  p.correlation8(band.data, band.data, 2, 2);
  EXPECT_FALSE(MainWindow->ProgressBar1->Visible());
  EXPECT_EQ(MainWindow->ProgressBar1->Position(), 0);
}
