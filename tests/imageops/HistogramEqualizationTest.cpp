// Equalization against its formula: level i becomes trunc(C(i) x 255 /
// counted), C(i) the counted pixels at levels 0 to i.
#include <gtest/gtest.h>

#include <cmath>

#include "imageops/BandFixture.h"
#include "imageops/GraphicsProcessor.h"
#include "support/Harness.h"

namespace {

// Clip Tail checked: zero pixels are neither counted nor moved.
std::vector<int> equalizedTable(const std::vector<int>& samples) {
  // Each sample indexes the bins directly, so callers must pass levels 0 to 255.
  long long bins[256] = {};
  for (int v : samples) ++bins[v];
  // Level 0 is left out of both the divisor and the running sums, so table[0] is 0. At least one
  // sample must be nonzero, or counted would be a zero divisor.
  const long long counted = (long long)samples.size() - bins[0];
  bins[0] = 0;
  std::vector<int> table(256);
  for (int i = 0; i < 256; ++i) {
    long long cumulative = 0;
    for (int j = 0; j <= i; ++j) cumulative += bins[j];
    // For samples 0, 10, 10, 200, 0, 55 four are counted, and level 10 becomes trunc(2 x 255 / 4)
    // = trunc(127.5) = 127.
    table[i] = int(std::trunc((long double)cumulative * 255 / counted));
  }
  return table;
}

}  // namespace

TEST(EqualizeHistogram8, FollowsTheFormulaAndKeepsZeroPixels) {
  const Levels in = {{0, 0, 12, 30}, {30, 31, 40, 45}, {60, 60, 61, 90}, {120, 200, 230, 17}};
  std::vector<int> samples;
  for (const auto& row : in) samples.insert(samples.end(), row.begin(), row.end());
  // The table comes from the input levels, because the call below rewrites the band in place.
  const std::vector<int> table = equalizedTable(samples);
  TestBand band(in);
  graphicsProcessor processor;
  EXPECT_EQ(processor.equalizeHistogram8(band.data, 4, 4), band.data);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(band.at(r, c), table[in[r][c]]);
  EXPECT_EQ(band.at(0, 0), 0);
  EXPECT_EQ(band.at(3, 2), 255);  // the brightest level
}

// The mean covers only the two pixels of level 100, so the log shows 100 where all four pixels
// would give 50.
TEST(EqualizeHistogram8, LogsTheMean) {
  Harness harness;
  TestBand band({{0, 0}, {100, 100}});
  const size_t before = harness.log().size();
  graphicsProcessor().equalizeHistogram8(band.data, 2, 2);
  const std::vector<std::string> log = harness.log();
  EXPECT_EQ(std::vector<std::string>(log.begin() + long(before), log.end()),
            (std::vector<std::string>{" ", "Histogram stretch", "Transform 100"}));
  EXPECT_EQ(band.levels(), (Levels{{0, 0}, {255, 255}}));
}

// With no counted pixel the formula has no divisor, so the result is stated outright instead of
// through equalizedTable.
TEST(EqualizeHistogram8, BandOfNoDataStays) {
  TestBand band(2, 2, [](int, int) { return 0; });
  graphicsProcessor().equalizeHistogram8(band.data, 2, 2);
  EXPECT_EQ(band.levels(), Levels(2, std::vector<int>(2, 0)));
}

TEST(EqualizeHistogramFloat, BinsByTruncatedValue) {
  std::vector<std::vector<float>> values = {{0.5f, 10.9f, 10.2f}, {200.0f, 0.0f, 55.5f}};
  // The row pointers lead into values, so the results can be read back from there.
  std::vector<float*> rows = {values[0].data(), values[1].data()};
  graphicsProcessor().equalizeHistogramFloat(rows.data(), 2, 3);
  // Counted: 10, 10, 200, 55 (the two samples truncating to 0 are no data).
  const std::vector<int> table = equalizedTable({0, 10, 10, 200, 0, 55});
  EXPECT_EQ(values, (std::vector<std::vector<float>>{
                        {float(table[0]), float(table[10]), float(table[10])},
                        {float(table[200]), float(table[0]), float(table[55])}}));
  EXPECT_EQ(values[0][1], 127.0f);  // 2 of 4 counted at or below 10
}

TEST(EqualizeHistogramFloat, OutOfRangeSamplesAreHeldToTheEndBins) {
  std::vector<float> row = {-7.0f, 300.0f, 1e30f, 100.0f, std::nanf("")};
  float* rows[] = {row.data()};
  graphicsProcessor().equalizeHistogramFloat(rows, 1, 5);
  // Bins 0 (no data: -7 and NaN), 255, 255, 100.
  EXPECT_EQ(row[0], 0.0f);
  EXPECT_EQ(row[1], 255.0f);
  EXPECT_EQ(row[2], 255.0f);
  EXPECT_EQ(row[3], 85.0f);  // 1 of 3 counted at or below 100
  // NaN compares unequal to everything, so this holds only if the sample was really replaced by
  // bin 0's level.
  EXPECT_EQ(row[4], 0.0f);
}
