// Display resampling keeps every factor-th row and column from (0, 0).
#include <gtest/gtest.h>

#include "app/MainWindow.h"
#include "display/Resample.h"
#include "imageops/BandFixture.h"
#include "support/Harness.h"

namespace {

// Builds bands from a formula of row and column, reduces them and compares each kept pixel with
// the formula at its source position. The helper wraps the raw rows in a TestBand, working out the
// reduced size by the same whole-number division the tests expect, so freeing is left to that
// type.
int pattern(int r, int c) { return (r * 31 + c * 7 + r / 5) % 256; }

// The reduced band as a TestBand, so it is freed like the program's bands.
TestBand reduce(const TestBand& source, int factor) {
  RESAMPLE resample;
  unsigned char** out = resample.resampleBand(source.data, source.rows, source.columns, factor);
  // Factors below 1 count as 1, which also keeps the divisions below from dividing by zero.
  const int step = factor < 1 ? 1 : factor;
  return TestBand::take(out, source.rows / step, source.columns / step);
}

}  // namespace

TEST(ResampleBand, FactorFourKeepsEveryFourthRowAndColumn) {
  const TestBand source(1000, 999, pattern);
  const TestBand reduced = reduce(source, 4);
  ASSERT_EQ(reduced.rows, 250);
  // 999 / 4 is 249, so the three columns left over at the right edge are dropped.
  ASSERT_EQ(reduced.columns, 249);
  for (int i = 0; i < 250; ++i)
    for (int j = 0; j < 249; ++j) ASSERT_EQ(reduced.at(i, j), pattern(4 * i, 4 * j)) << i << "," << j;
  EXPECT_EQ(source.at(999, 998), pattern(999, 998));  // source left as it was
}

TEST(ResampleBand, SizesAndSourcePositionsByFactor) {
  struct Case { int rows, columns, factor, outRows, outColumns; };
  for (const Case& k : {Case{7, 7, 2, 3, 3}, Case{10, 3, 4, 2, 0}, Case{3, 5, 8, 0, 0},
                        Case{5, 9, 10, 0, 0}, Case{20, 21, 5, 4, 4}, Case{4, 6, 1, 4, 6}}) {
    const TestBand source(k.rows, k.columns, pattern);
    const TestBand reduced = reduce(source, k.factor);
    EXPECT_EQ(reduced.rows, k.outRows);
    EXPECT_EQ(reduced.columns, k.outColumns);
    // A size of zero still gives a non-null array: 10 x 3 by 4 leaves 2 rows of 0 columns.
    ASSERT_NE(reduced.data, nullptr);
    for (int i = 0; i < k.outRows; ++i)
      for (int j = 0; j < k.outColumns; ++j)
        EXPECT_EQ(reduced.at(i, j), pattern(k.factor * i, k.factor * j));
  }
}

TEST(ResampleBand, FactorBelowOneKeepsEveryPixel) {
  const TestBand source(3, 4, pattern);
  for (int factor : {0, -2}) {
    const TestBand copy = reduce(source, factor);
    EXPECT_EQ(copy.levels(), source.levels());
  }
}

TEST(ResampleBand, LogsAndLeavesTheProgressBarHidden) {
  Harness harness;
  const TestBand source(40, 30, pattern);
  // Earlier log lines are counted first, so only those added by this reduction are compared.
  const size_t before = harness.log().size();
  const TestBand reduced = reduce(source, 5);
  const std::vector<std::string> log = harness.log();
  EXPECT_EQ(std::vector<std::string>(log.begin() + long(before), log.end()),
            (std::vector<std::string>{"  ", "Resampling input image.", "  "}));
  EXPECT_FALSE(MainWindow->ProgressBar1->Visible());
  EXPECT_EQ(MainWindow->ProgressBar1->Position(), 0);
  // The maximum equals the reduced row count, 40 / 5 = 8, and the position is back at 0.
  EXPECT_EQ(MainWindow->ProgressBar1->Max(), 8);
}
