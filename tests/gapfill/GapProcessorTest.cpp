// The gap processor's fills on SLC-off-like pairs (diagonal stripes of 0
// across a smooth band) and on tiny fixtures for the rules at their edges.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/GapForm.h"
#include "app/ImageProcessingInputBox.h"
#include "gapfill/GapProcessor.h"
#include "support/BandArray.h"
#include "support/Harness.h"

namespace {

void setGapForm(int extents, int threshold, int radius) {
  gapForm->gapSearchExtentsTrackBar->setMax(255);
  gapForm->gapSearchExtentsTrackBar->setPosition(extents);
  gapForm->gapThresholdTrackBar->setPosition(threshold);
  gapForm->comparisonRadiusTrackBar->setPosition(radius);
}

bool inStripe(int r, int c) { return (r + c) % 16 < 3; }

}  // namespace

TEST(GapProcessor, TerasRestoresALinearRelationExactly) {
  Harness h;
  const int rows = 60, columns = 70, extents = 10;
  auto x = [](int r, int c) { return 10 + (3 * r + 2 * c) % 61; };
  BandArray<unsigned char> predictor(rows, columns, [&](int r, int c) { return x(r, c); });
  BandArray<unsigned char> gap(rows, columns,
                               [&](int r, int c) { return inStripe(r, c) ? 0 : 2 * x(r, c); });
  setGapForm(extents, 1, 150);
  GAP_PROCESSOR processor;
  processor.performLocalOptimization(gap.rowsPointer(), predictor.rowsPointer(), rows, columns);
  for (int r = extents; r < rows - extents; ++r)
    for (int c = extents; c < columns - extents; ++c)
      ASSERT_EQ(gap.at(r, c), 2 * x(r, c)) << r << "," << c;
  // Border gaps take the predictor's value.
  EXPECT_EQ(gap.at(0, 0), x(0, 0));
}

TEST(GapProcessor, HayesKeepsEveryGapPixelNearTheOriginal) {
  Harness h;
  const int rows = 64, columns = 80;
  auto original = [](int r, int c) { return 30 + (r + c) / 2; };
  BandArray<unsigned char> fill(rows, columns, [&](int r, int c) { return original(r, c); });
  BandArray<unsigned char> gap(rows, columns,
                               [&](int r, int c) { return inStripe(r, c) ? 0 : original(r, c); });
  setGapForm(10, 1, 3);
  GAP_PROCESSOR processor;
  processor.scanAndFillGaps8(gap.rowsPointer(), fill.rowsPointer(), rows, columns);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      ASSERT_LE(std::abs(gap.at(r, c) - original(r, c)), 3) << r << "," << c;
}

TEST(GapProcessor, HayesRulesAtTheirEdges) {
  struct Pixel {
    int r, c, value;
  };
  struct Case {
    const char* name;
    int extents, threshold, radius;
    std::vector<Pixel> gap, fill;
    int expected;  // at (4, 4)
  };
  const Case cases[] = {
      // One hit, counted again by each widening: (90 + 90 + 120) / 3.
      {"widening counts hits twice",
       1,
       5,
       10,
       {{4, 4, 0}, {3, 3, 90}, {5, 5, 120}},
       {{4, 4, 50}, {3, 3, 52}, {5, 5, 51}},
       100},
      // Fill exactly own + R and gap exactly T do not count.
      {"strict bounds",
       1,
       5,
       10,
       {{4, 4, 0}, {3, 3, 90}, {5, 5, 120}, {4, 3, 5}},
       {{4, 4, 50}, {3, 3, 60}, {5, 5, 51}, {4, 3, 50}},
       120},
      {"a mean of 255 is not merged",
       1,
       5,
       10,
       {{4, 4, 2}, {3, 3, 255}},
       {{4, 4, 50}, {3, 3, 52}},
       2},
      {"no hit and a fill below T", 1, 5, 10, {{4, 4, 0}}, {{4, 4, 3}}, 0},
      {"no hit takes the fill", 1, 5, 10, {{4, 4, 0}}, {{4, 4, 50}}, 50},
      {"search extents 0 widens", 0, 5, 10, {{4, 4, 0}, {3, 3, 90}}, {{4, 4, 50}, {3, 3, 52}}, 90},
  };
  Harness h;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    BandArray<unsigned char> gap(9, 9, [](int, int) { return 100; });
    BandArray<unsigned char> fill(9, 9, [](int, int) { return 200; });
    for (const Pixel& p : k.gap) gap.samples[size_t(p.r * 9 + p.c)] = (unsigned char)p.value;
    for (const Pixel& p : k.fill) fill.samples[size_t(p.r * 9 + p.c)] = (unsigned char)p.value;
    gap.samples[0] = 0;  // a border gap takes the fill
    gap.samples[1] = 3;  // a border gap above 0 keeps its value
    setGapForm(k.extents, k.threshold, k.radius);
    GAP_PROCESSOR().scanAndFillGaps8(gap.rowsPointer(), fill.rowsPointer(), 9, 9);
    EXPECT_EQ(gap.at(4, 4), k.expected);
    if (k.extents > 0) {
      EXPECT_EQ(gap.at(0, 0), 200);
      EXPECT_EQ(gap.at(0, 1), 3);
    }
  }
}

TEST(GapProcessor, SixteenBitFillsAboveTheSignedRange) {
  Harness h;
  BandArray<uint16_t> gap(9, 9, [](int, int) { return 40000; });
  BandArray<uint16_t> fill(9, 9, [](int, int) { return 60000; });
  auto set = [](BandArray<uint16_t>& b, int r, int c, int v) {
    b.samples[size_t(r * 9 + c)] = uint16_t(v);
  };
  set(gap, 4, 4, 0), set(gap, 3, 3, 40090), set(gap, 5, 5, 40120);
  set(fill, 4, 4, 50000), set(fill, 3, 3, 50002), set(fill, 5, 5, 50001);
  // A second gap whose only neighbour is 65535: never merged.
  set(gap, 6, 2, 2), set(gap, 5, 1, 65535), set(fill, 6, 2, 30000), set(fill, 5, 1, 30001);
  setGapForm(1, 5, 10);
  GAP_PROCESSOR().scanAndFillGaps16(gap.rowsPointer(), fill.rowsPointer(), 9, 9);
  EXPECT_EQ(gap.at(4, 4), 40100);
  EXPECT_EQ(gap.at(6, 2), 2);
}

TEST(GapProcessor, TerasAndTransferEdges) {
  Harness h;
  // No accepted pair (every X above the cutoff but the centre): slope 1, so Y takes X.
  BandArray<unsigned char> x(6, 6, [](int r, int c) { return r == 3 && c == 3 ? 40 : 200; });
  BandArray<unsigned char> y(6, 6, [](int r, int c) { return r == 3 && c == 3 ? 0 : 90; });
  setGapForm(2, 1, 150);
  GAP_PROCESSOR teras;
  teras.performLocalOptimization(y.rowsPointer(), x.rowsPointer(), 6, 6);
  EXPECT_EQ(y.at(3, 3), 40);
  EXPECT_EQ(teras.cutoff, 150);
  EXPECT_EQ(GAP_PROCESSOR::regressionSlope(0, 0, 0, 0, 0), 1.0);
  EXPECT_EQ(GAP_PROCESSOR::meanOrOne(5, 0), 1.0);

  // An X equal to the cutoff counts in n only; a pair with X above it is dropped.
  teras.gapThreshold = 1;
  teras.cutoff = 150;
  const unsigned char xs[] = {10, 150, 20}, ys[] = {30, 40, 160};
  EXPECT_EQ(teras.sumWindowValues(xs, 3), 30.0);
  EXPECT_EQ(teras.sumWindowValues(ys, 3), 70.0);
  EXPECT_EQ(teras.sumWindowProducts(xs, ys, 3), 10.0 * 30 + 20 * 160);

  imageProcessingInputBox->gapFillThresholdTrackBar->setPosition(4);
  BandArray<unsigned char> gap(1, 4, [](int, int c) {
    return std::vector<int>{0, 3, 4, 0}[size_t(c)];
  });
  BandArray<unsigned char> fill(1, 4, [](int, int c) { return c == 3 ? 0 : 9; });
  GAP_PROCESSOR().transferFillGaps(gap.rowsPointer(), fill.rowsPointer(), 1, 4);
  EXPECT_EQ(gap.samples, (std::vector<unsigned char>{9, 9, 4, 0}));
}
