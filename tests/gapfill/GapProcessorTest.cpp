// The gap processor's fills on SLC-off-like pairs (diagonal stripes of 0
// across a smooth band) and on tiny fixtures for the rules at their edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "app/GapForm.h"
#include "app/ImageProcessingInputBox.h"
#include "gapfill/GapProcessor.h"
#include "support/BandArray.h"
#include "support/Harness.h"

namespace {

// Puts the settings on the track bars the processor takes them from. The third bar has two uses:
// the Hayes fill reads it as the comparison radius, the Teras fill as its cutoff. The extents bar
// gets a maximum of 255 first, so that large extents such as the 130 used below lie within its
// range.
void setGapForm(int extents, int threshold, int radius) {
  gapForm->gapSearchExtentsTrackBar->setMax(255);
  gapForm->gapSearchExtentsTrackBar->setPosition(extents);
  gapForm->gapThresholdTrackBar->setPosition(threshold);
  gapForm->comparisonRadiusTrackBar->setPosition(radius);
}

// Stripes three pixels wide with a period of 16, running along the diagonals where r + c is
// constant: in row 0, columns 0 to 2 are gaps and 3 to 15 are not; in row 1 the next stripe starts
// at column 15.
bool inStripe(int r, int c) { return (r + c) % 16 < 3; }

}  // namespace

// The gap band is exactly twice the predictor wherever it has data, so the regression in each
// window has slope 2 and intercept 0 and must give back the missing values without error.
TEST(GapProcessor, TerasRestoresALinearRelationExactly) {
  Harness h;
  const int rows = 60, columns = 70, extents = 10;
  // Values run from 10 to 70, so the doubled band stays between 20 and 140. Both lie under the
  // cutoff of 150 set below; a value at or above it would be left out of the sums and bend the
  // fitted line.
  auto x = [](int r, int c) { return 10 + (3 * r + 2 * c) % 61; };
  BandArray<unsigned char> predictor(rows, columns, [&](int r, int c) { return x(r, c); });
  BandArray<unsigned char> gap(rows, columns,
                               [&](int r, int c) { return inStripe(r, c) ? 0 : 2 * x(r, c); });
  setGapForm(extents, 1, 150);
  GAP_PROCESSOR processor;
  processor.performLocalOptimization(gap.rowsPointer(), predictor.rowsPointer(), rows, columns);
  // Only pixels at least the search extents away from each border get a regression, so the exact
  // relation is checked there alone.
  for (int r = extents; r < rows - extents; ++r)
    for (int c = extents; c < columns - extents; ++c)
      ASSERT_EQ(gap.at(r, c), 2 * x(r, c)) << r << "," << c;
  // Border gaps take the predictor's value.
  EXPECT_EQ(gap.at(0, 0), x(0, 0));
}

// The fill band is the original itself. A hit must have a fill value less than 3 away from the gap
// pixel's own, and its gap value equals its fill value, so the mean of the hits stays within the
// tolerance of 3.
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

// Each case is a 9 x 9 band with one gap pixel under test at (4, 4). The background fill of 200
// lies far outside the radius of 10 around the centre's fill, so only the pixels a case lists can
// become hits.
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
  // Windows are half open: extents 1 reads rows and columns 3 to 4, the first widening 2 to 5, the
  // second 1 to 6. In the first case (3, 3) is thus hit at once and (5, 5) only after widening;
  // three hits then stop the search. In the strict case the first window has no hit, and the two
  // widenings each add the same 120. In the 255 case the centre keeps its 2, since only a 0 is
  // replaced by the plain fill.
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
    // With extents 0 there is no border: (0, 1) with its 3 is then a gap like any other and takes
    // the fill, so the border expectations do not hold for that case.
    if (k.extents > 0) {
      EXPECT_EQ(gap.at(0, 0), 200);
      EXPECT_EQ(gap.at(0, 1), 3);
    }
  }
}

// Sample values above 32767 would turn negative if read as signed 16-bit numbers, and then both
// the comparison with the threshold and the mean would go wrong.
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
  // The first window hits 40090, the widened one 40090 again and 40120: 120300 / 3 = 40100.
  EXPECT_EQ(gap.at(4, 4), 40100);
  // At column 2 the wider window is not allowed, since extents + 1 = 2 is not below 2. The single
  // hit gives a mean of 65535, the type's largest value, which is not merged, and the pixel is not
  // 0, so it does not take the fill either.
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
  // With no pair accepted both means fall back to 1 and the slope to 1, so the intercept is 1 - 1
  // * 1 = 0 and the prediction is X itself.
  EXPECT_EQ(y.at(3, 3), 40);
  // The cutoff comes from the comparison radius bar.
  EXPECT_EQ(teras.cutoff, 150);
  EXPECT_EQ(GAP_PROCESSOR::regressionSlope(0, 0, 0, 0, 0), 1.0);
  EXPECT_EQ(GAP_PROCESSOR::meanOrOne(5, 0), 1.0);

  // An X equal to the cutoff counts in n only; a pair with X above it is dropped.
  teras.gapThreshold = 1;
  teras.cutoff = 150;
  const unsigned char xs[] = {10, 150, 20}, ys[] = {30, 40, 160};
  // 10 + 20; the 150 equals the cutoff and is left out.
  EXPECT_EQ(teras.sumWindowValues(xs, 3), 30.0);
  // 30 + 40; the 160 is above the cutoff.
  EXPECT_EQ(teras.sumWindowValues(ys, 3), 70.0);
  // Here only X is held against the cutoff: the pair (150, 40) drops out, while (20, 160) counts
  // although its Y is above 150.
  EXPECT_EQ(teras.sumWindowProducts(xs, ys, 3), 10.0 * 30 + 20 * 160);

  // The plain transfer takes its threshold from this other form, not from the gap form. With 4,
  // the values 0 and 3 are gaps and take 9, the 4 is not a gap, and the last pixel ends as 0
  // because its fill is 0 too.
  imageProcessingInputBox->gapFillThresholdTrackBar->setPosition(4);
  BandArray<unsigned char> gap(1, 4, [](int, int c) {
    return std::vector<int>{0, 3, 4, 0}[size_t(c)];
  });
  BandArray<unsigned char> fill(1, 4, [](int, int c) { return c == 3 ? 0 : 9; });
  GAP_PROCESSOR().transferFillGaps(gap.rowsPointer(), fill.rowsPointer(), 1, 4);
  EXPECT_EQ(gap.samples, (std::vector<unsigned char>{9, 9, 4, 0}));
}

namespace {

// The fills as the method states them, one window read whole per gap pixel,
// every sum in the stated order and precision.
template <class T>
std::vector<int> plainHayes(const BandArray<T>& gap, const BandArray<T>& fill, int rows,
                            int columns, int E, int T0, int R) {
  const int cap = std::numeric_limits<T>::max();
  // A 0 in work means that no value was computed, which holds for the border and for pixels that
  // are no gaps.
  std::vector<int> work(size_t(rows) * size_t(columns), 0), out(work.size());
  for (int u = E; u < rows - E; ++u)
    for (int c = E; c < columns - E; ++c) {
      if (gap.at(u, c) >= T0) continue;
      // Both bounds are exclusive and the upper one is capped at the type's maximum, so a fill
      // pixel at that maximum is never a hit. For an 8-bit fill of 254 and radius 3, high is 255:
      // a neighbour of 254 counts, one of 255 does not.
      const int low = fill.at(u, c) - R, high = std::min(fill.at(u, c) + R, cap);
      // Single precision on purpose: once a sum passes 2^24 each addition rounds, so the order of
      // the additions is part of the result.
      float sum = 0;
      int n = 0;
      // Adds to the same sum and count on each call without clearing them. A wider window
      // therefore counts the hits of the narrower one again. With h = 0 the window is empty.
      auto search = [&](int h) {
        for (int wr = u - h; wr < u + h; ++wr)
          for (int wc = c - h; wc < c + h; ++wc)
            if (low < fill.at(wr, wc) && fill.at(wr, wc) < high && gap.at(wr, wc) > T0) {
              sum += float(gap.at(wr, wc));
              ++n;
            }
      };
      search(E);
      // Widening needs fewer than three hits so far and a pixel far enough inside that the wider
      // window leaves the outermost rows and columns unread.
      if (n < 3 && E + 1 < u && u < rows - E - 1 && E + 1 < c && c < columns - E - 1)
        search(E + 1);
      if (n < 3 && E + 2 < u && u < rows - E - 2 && E + 2 < c && c < columns - E - 2)
        search(E + 2);
      // Without a hit the pixel's own fill value stands in for the mean; otherwise the fraction is
      // cut off, not rounded.
      work[size_t(u * columns + c)] = n == 0 ? fill.at(u, c) : int(std::trunc((long double)sum / n));
    }
  for (int p = 0; p < rows * columns; ++p) {
    const int r = p / columns, c = p % columns;
    out[size_t(p)] = gap.at(r, c);
    // Merging happens after all windows are read, so no window sees a filled value. The next test
    // looks at the merged result: a pixel still at 0 takes the fill, while a gap between 1 and the
    // threshold keeps its value.
    if (work[size_t(p)] != 0 && work[size_t(p)] != cap && fill.at(r, c) > T0) out[size_t(p)] = work[size_t(p)];
    if (out[size_t(p)] == 0 && fill.at(r, c) > T0) out[size_t(p)] = fill.at(r, c);
  }
  return out;
}

std::vector<int> plainTeras(const BandArray<unsigned char>& y, const BandArray<unsigned char>& x,
                            int rows, int columns, int E, int T0, int C) {
  std::vector<int> out(size_t(rows) * size_t(columns));
  std::vector<int> result(out.size(), 0);
  for (int i = E; i < rows - E; ++i)
    for (int j = E; j < columns - E; ++j) {
      if (y.at(i, j) >= T0) continue;
      int n = 0;
      double sx = 0, sy = 0, sxy = 0, sxx = 0;
      for (int wr = i - E; wr < i + E; ++wr)
        for (int wc = j - E; wc < j + E; ++wc) {
          const bool rejected = y.at(wr, wc) < T0 || x.at(wr, wc) < T0 || x.at(wr, wc) > C;
          // A rejected pair enters as 0 for both values and adds nothing to the sums or to n.
          const int a = rejected ? 0 : x.at(wr, wc), b = rejected ? 0 : y.at(wr, wc);
          n += !rejected;
          // The four sums do not share one condition. An accepted X equal to C counts in n but in
          // neither sx, sxy nor sxx; a Y at or above C is missing from sy yet still takes part in
          // sxy.
          if (a >= T0 && a < C) sx += a;
          if (b >= T0 && b < C) sy += b;
          if (a != T0 - 1 && b != T0 - 1 && a < C) sxy += a * b;
          if (a != T0 - 1 && a < C) sxx += a * a;
        }
      const double mx = n <= 0 ? 1.0 : sx / n, my = n <= 0 ? 1.0 : sy / n;
      const double d = n * sxx - sx * sx;
      // The denominator is 0 when no pair or just one X value was accepted; slope 1 then only
      // shifts X by the difference of the means. Sums are double but slope and intercept are
      // rounded to float, and that rounding can decide the truncated byte.
      const float slope = float(d == 0 || std::isnan(d) ? 1.0 : (n * sxy - sx * sy) / d);
      const float intercept = float(my - slope * mx);
      const double p = std::clamp(double(x.at(i, j)) * slope + intercept, 0.0, 255.0);
      result[size_t(i * columns + j)] = int(p);
    }
  for (int p = 0; p < rows * columns; ++p) {
    const int r = p / columns, c = p % columns;
    out[size_t(p)] = y.at(r, c);
    // A computed 0 is not stored, so such a pixel keeps its own value, or takes X below if that
    // value is 0. Unlike the Hayes merge, this last step has no threshold.
    if (result[size_t(p)] != 0 && y.at(r, c) < T0 && x.at(r, c) != 0) out[size_t(p)] = result[size_t(p)];
    if (out[size_t(p)] == 0) out[size_t(p)] = x.at(r, c);
  }
  return out;
}

// A noisy band; with gaps, stripes and scattered pixels below 3.
template <class T>
BandArray<T> noisyBand(int rows, int columns, unsigned seed, bool gaps, int scale) {
  // Reseeding makes a band depend on its arguments alone, so a failing case can be repeated.
  std::srand(seed);
  return BandArray<T>(rows, columns, [=](int r, int c) {
    // The surface is the same for each seed; only the noise differs. Gap and fill bands thus
    // resemble each other, as the similarity search needs.
    int v = (int(100 + 60 * std::sin(r * 0.05) + 50 * std::cos(c * 0.07)) + std::rand() % 23) * scale;
    if (std::rand() % 50 == 0) v = std::rand() % 256 * scale;
    // Stripes of 6 in 29 columns that move one column left every three rows. Gap values are 0 to
    // 2, so threshold 1 makes only the zeros gaps, while threshold 3 or more takes in all of them.
    if (gaps && ((c + r / 3) % 29 < 6 || std::rand() % 97 == 0)) v = std::rand() % 3;
    return T(std::min<int>(v, std::numeric_limits<T>::max()));
  });
}

template <class T>
std::vector<int> samplesOf(const BandArray<T>& band, int rows, int columns) {
  std::vector<int> out;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) out.push_back(band.at(r, c));
  return out;
}

}  // namespace

// The fills run their windows as running sums on all cores; they give what
// reading every window whole gives, widened windows, sums beyond single
// precision's whole numbers and bands narrower than the window included.
TEST(GapProcessor, FillsEqualAPlainWindowScan) {
  struct Case {
    int rows, columns, extents, threshold, radius;
    bool sixteen;
    int scale;
  };
  // Extents 19 on 40 x 40 leave only rows and columns 19 and 20 as interior, and extents 20 on 41
  // rows leave a single row. Extents 0 make the whole band interior, with an empty first window.
  // Scale 200 lifts 16-bit samples past the signed range.
  const Case cases[] = {
      {90, 110, 10, 1, 3, false, 1}, {90, 110, 10, 4, 3, false, 1},  {61, 57, 0, 1, 3, false, 1},
      {70, 80, 1, 2, 0, false, 1},   {70, 80, 3, 1, 255, false, 1},  {80, 90, 6, 100, 5, false, 1},
      {40, 40, 19, 1, 3, false, 1},  {41, 50, 20, 1, 3, false, 1},   {270, 268, 130, 1, 255, false, 1},
      {70, 90, 8, 1, 1200, true, 200}, {60, 65, 5, 3, 40, true, 1},
  };
  Harness h;
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.rows) + "x" + std::to_string(k.columns) + " E" +
                 std::to_string(k.extents) + " T" + std::to_string(k.threshold) + " R" +
                 std::to_string(k.radius) + (k.sixteen ? " 16-bit" : ""));
    // Raised so that the radius of 1200 in the 16-bit case fits the bar.
    gapForm->comparisonRadiusTrackBar->setMax(6000);
    setGapForm(k.extents, k.threshold, k.radius);
    if (k.sixteen) {
      auto gap = noisyBand<uint16_t>(k.rows, k.columns, 7, true, k.scale);
      auto fill = noisyBand<uint16_t>(k.rows, k.columns, 9, false, k.scale);
      // The expected band must be computed before the fill runs, since the fill writes into gap
      // itself.
      const auto expected = plainHayes(gap, fill, k.rows, k.columns, k.extents, k.threshold, k.radius);
      GAP_PROCESSOR().scanAndFillGaps16(gap.rowsPointer(), fill.rowsPointer(), k.rows, k.columns);
      EXPECT_EQ(samplesOf(gap, k.rows, k.columns), expected);
      continue;
    }
    auto gap = noisyBand<unsigned char>(k.rows, k.columns, 7, true, 1);
    auto fill = noisyBand<unsigned char>(k.rows, k.columns, 9, false, 1);
    // The Teras fill needs the untouched gaps, and the Hayes fill below overwrites gap.
    BandArray<unsigned char> y(k.rows, k.columns, [&](int r, int c) { return gap.at(r, c); });
    const auto hayes = plainHayes(gap, fill, k.rows, k.columns, k.extents, k.threshold, k.radius);
    GAP_PROCESSOR().scanAndFillGaps8(gap.rowsPointer(), fill.rowsPointer(), k.rows, k.columns);
    EXPECT_EQ(samplesOf(gap, k.rows, k.columns), hayes);
    // Gives cutoffs from 100 to 205, among the noisy values, so that pairs fall on both sides:
    // radius 3 gives 103, radius 255 gives 100 + 105 = 205.
    const int cutoff = 100 + k.radius % 150;
    setGapForm(k.extents, k.threshold, cutoff);
    const auto teras = plainTeras(y, fill, k.rows, k.columns, k.extents, k.threshold, cutoff);
    GAP_PROCESSOR().performLocalOptimization(y.rowsPointer(), fill.rowsPointer(), k.rows, k.columns);
    EXPECT_EQ(samplesOf(y, k.rows, k.columns), teras);
  }
}
