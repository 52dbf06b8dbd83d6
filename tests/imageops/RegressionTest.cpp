// Single and multiple regressions on sampled pixels of data, the linear
// combinations, and the scatter plot drawn on the scatter form.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "app/MainWindow.h"
#include "enhance/DataEntryForm.h"
#include "enhance/XyScatterPlotForm.h"
#include "imageops/BandFixture.h"
#include "imageops/GraphicsProcessor.h"
#include "support/BandArray.h"
#include "support/Harness.h"
#include "support/TestFolders.h"

namespace {

// Searches the log's text instead of the fitted values, so that a quotient of 0 / 0 is caught in
// whichever printed figure it ends up.
bool logHasNoNaN(const Harness& h) {
  for (const std::string& line : h.log())
    if (line.find("nan") != std::string::npos || line.find("NAN") != std::string::npos ||
        line.find("INF") != std::string::npos)
      return false;
  return true;
}

// Keeps the order in which the messages came. The tests take back() of the result, which needs at
// least one message.
std::vector<std::string> messageTexts(const Harness& h) {
  std::vector<std::string> texts;
  for (const RecordedMessage& m : h.messages) texts.push_back(m.text);
  return texts;
}

// The bitmap the plot is drawn on. A pair of levels (w, v) lies at x = 20 + 2w, y = 530 - 2v: two
// pixels a level, with y growing downwards.
TBitmap* plot() { return xyScatterPlotForm->Image1->Picture()->Bitmap(); }

}  // namespace

// x is 0 at the running indices 3, 10 and 17, and y at index 11, so 20 - 4 = 16 pixels remain.
// Where x is 0, y is 10 and still on the line, so only the count shows that these pixels were
// dropped; the y of 0 beside x = 12 would bend the line.
TEST(SingleRegression8, ExactLineOverPixelsOfData) {
  Harness h;
  // y = 2x + 10 where both hold data; the zeros in either band are left out.
  TestBand x(4, 5, [](int r, int c) { return (r * 5 + c) % 7 == 3 ? 0 : 1 + r * 5 + c; });
  TestBand y(4, 5, [&](int r, int c) { return r == 2 && c == 1 ? 0 : 2 * x.at(r, c) + 10; });
  graphicsProcessor p;
  p.setRegressionSamplingStep(1);
  p.singleRegression8(x.data, y.data, 4, 5);
  EXPECT_TRUE(h.logContains("dataSize is:   16"));
  EXPECT_TRUE(h.logContains("Slope is:      2"));
  EXPECT_TRUE(h.logContains("Intercept is:  10"));
  EXPECT_TRUE(h.logContains("Sum of residuals is:  0"));
  EXPECT_TRUE(h.logContains("Coefficient of determination is:  1"));
  // The result is also left on the data entry form: the intercept in the first box, the slope in
  // the second.
  EXPECT_EQ(DataEntryForm->Edit1->Text(), "10");
  EXPECT_EQ(DataEntryForm->Edit2->Text(), "2");
}

TEST(SingleRegression8, ConstantXAndNoPixels) {
  Harness h;
  // All x are 5, so the divisor of the slope, 4 x 100 - 20 x 20, is 0. The slope then falls back
  // to 1 and the intercept to the average y less the average x, with the y averaging (1 + 2 + 3 +
  // 6) / 4 = 3.
  TestBand x({{5, 5}, {5, 5}}), y({{1, 2}, {3, 6}});
  graphicsProcessor p;
  p.setRegressionSamplingStep(0);  // taken as 1
  p.singleRegression8(x.data, y.data, 2, 2);
  EXPECT_EQ(messageTexts(h).back(), "Regression Slope divisor = 0.  Slope is indeterminate.");
  EXPECT_TRUE(h.logContains("Slope is:      1"));
  EXPECT_TRUE(h.logContains("Intercept is:  -2"));  // 3 - 1 x 5
  TestBand empty({{0, 0}, {0, 0}});
  // Without a single pixel the averages would divide by 0. The fit must give plain zeros, and the
  // form's intercept must change from -2 to 0.
  p.singleRegression8(empty.data, y.data, 2, 2);
  EXPECT_TRUE(h.logContains("dataSize is:   0"));
  EXPECT_TRUE(h.logContains("Coefficient of determination is:  0"));
  EXPECT_TRUE(logHasNoNaN(h));
  EXPECT_EQ(DataEntryForm->Edit1->Text(), "0");
}

TEST(SingleRegression16, SamplingStepTwoVisitsEveryOtherRowAndColumn) {
  Harness h;
  // Only the corners lie on y = 3x + 100; the rest would spoil the line.
  BandArray<uint16_t> x(3, 3, [](int r, int c) { return uint16_t(1000 + 100 * r + 10 * c); });
  // Step 2 visits rows and columns 0 and 2, where x is 1000, 1020, 1200 and 1220 and y 3100, 3160,
  // 3700 and 3760. Visiting any other pixel would bring in a 7 and change the count.
  BandArray<uint16_t> y(3, 3, [&](int r, int c) {
    return uint16_t(r % 2 == 0 && c % 2 == 0 ? 3 * x.at(r, c) + 100 : 7);
  });
  graphicsProcessor p;
  p.setRegressionSamplingStep(2);
  p.singleRegression16(x.rowsPointer(), y.rowsPointer(), 3, 3);
  EXPECT_TRUE(h.logContains("dataSize is:   4"));
  EXPECT_TRUE(h.logContains("Slope is:      3"));
  EXPECT_TRUE(h.logContains("Intercept is:  100"));
}

TEST(MultipleRegression8, ExactPlaneAlsoWithZerosInOneBand) {
  Harness h;
  for (bool zeros : {false, true}) {
    TestBand x1(5, 6, [](int r, int c) { return 1 + (r * 7 + c * 3) % 11; });
    TestBand x2(5, 6, [&](int r, int c) { return zeros && (r + c) % 4 == 0 ? 0 : 1 + (r * 2 + c * 5) % 13; });
    // Where x2 is 0, y is built as if it were 1. Such a pixel lies 3 off the plane if the 0 enters
    // the fit as it stands, so the exact coefficients show that the kernel does not use it that
    // way.
    TestBand y(5, 6, [&](int r, int c) { return 10 + 2 * x1.at(r, c) + 3 * std::max(x2.at(r, c), 1); });
    graphicsProcessor p;
    p.setRegressionSamplingStep(1);
    p.multipleRegression8(y.data, x1.data, x2.data, 5, 6);
    // The form takes a, b1 and b2 in this order. They are compared as numbers with a small
    // tolerance because the fit does not come out at exact decimals.
    EXPECT_NEAR(std::stod(DataEntryForm->Edit1->Text()), 10, 1e-9) << zeros;
    EXPECT_NEAR(std::stod(DataEntryForm->Edit2->Text()), 2, 1e-12) << zeros;
    EXPECT_NEAR(std::stod(DataEntryForm->Edit3->Text()), 3, 1e-12) << zeros;
  }
  // x2 a copy of x1: no unique plane. b1 = b2 = 0 and a the average y.
  TestBand x({{1, 2}, {3, 4}}), y({{5, 6}, {7, 10}});
  graphicsProcessor p;
  // No sampling step is set on this processor, so its default has to visit all four pixels for a
  // to be (5 + 6 + 7 + 10) / 4 = 7.
  p.multipleRegression8(y.data, x.data, x.data, 2, 2);
  EXPECT_EQ(messageTexts(h).back(), "b1 is indeterminate or infinite");
  EXPECT_EQ(DataEntryForm->Edit1->Text(), "7");
  EXPECT_EQ(DataEntryForm->Edit2->Text(), "0");
  EXPECT_TRUE(logHasNoNaN(h));
}

TEST(LinearCombination, ClippedTruncatedAndTypesOutOfRange) {
  TestBand x1({{3, 100, 200, 0}}), x2({{1, 1, 1, 1}});
  graphicsProcessor p;
  // With -10 + 2 x the first band, the levels 3, 100 and 200 give -4, 190 and 390, so both ends of
  // the clipping are used.
  TestBand clipped = TestBand::take(
      p.linearCombinationClipped8(x1.data, x2.data, x2.data, x2.data, 1, 4, -10, 2, 0, 0, 0, 1), 1, 4);
  EXPECT_EQ(clipped.levels(), (Levels{{0, 190, 255, 0}}));
  // The last argument, 3, says how many bands take part. The sum is 0.5 + x1 + 2 + 3, truncated:
  // 8.5 becomes 8. A 0 in the first band is not taken as no data here and gives 5.
  TestBand three = TestBand::take(
      p.linearCombination8(x1.data, x2.data, x2.data, 1, 4, 0.5, 1, 2, 3, 3), 1, 4);
  EXPECT_EQ(three.levels(), (Levels{{8, 105, 205, 5}}));
  // Type 4 is beyond the three bands of this kernel, and the answer is a band of zeros rather than
  // a partial sum.
  TestBand none = TestBand::take(p.linearCombination8(x1.data, x2.data, x2.data, 1, 4, 9, 1, 1, 1, 4), 1, 4);
  EXPECT_EQ(none.levels(), (Levels{{0, 0, 0, 0}}));

  BandArray<uint16_t> w(1, 3, [](int, int c) { return uint16_t(c == 0 ? 35000 : c == 1 ? 100 : 0); });
  // Type 2 with both weights 1 doubles the band, so 35000 passes the 16-bit limit and must stop at
  // it.
  uint16_t** out = p.linearCombination16(w.rowsPointer(), w.rowsPointer(), w.rowsPointer(),
                                         w.rowsPointer(), 1, 3, 0, 1, 1, 0, 0, 2);
  EXPECT_EQ(out[0][0], 65535);  // 70000, not its low 16 bits
  EXPECT_EQ(out[0][1], 200);
  EXPECT_EQ(out[0][2], 0);
  AllocationManager().freeUInt16Rows(out, 1);
}

TEST(ScatterPlot, EqualBandsLieOnTheDiagonal) {
  Harness h;
  const std::set<int> levels = {20, 60, 100, 140, 200};
  const int cycle[] = {20, 60, 100, 140, 200};
  // The levels are at least 40 apart, or 80 pixels on the plot, so no marker reaches the place of
  // another pair and each of the 25 pairs can be tested by its centre pixel.
  TestBand band(6, 7, [&](int r, int c) { return (r + c) % 6 == 5 ? 0 : cycle[(r * 7 + c) % 5]; });
  TestBand same(band.levels());
  graphicsProcessor p;
  p.setRegressionSamplingStep(1);
  EXPECT_EQ(p.drawScatterPlot(band.data, same.data, 6, 7, 6, 7), 0);
  int data = 0;
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 7; ++c) data += band.at(r, c) != 0;
  // Of the 42 pixels, 7 are zero: the six with r + c = 5 and the one with r + c = 11. That leaves
  // 35 points.
  EXPECT_EQ(xyScatterPlotForm->Label8->Caption(), "Number of Data Points=" + std::to_string(data));
  for (int v : levels)
    for (int w : levels) {
      const bool painted = plot()->pixel(20 + 2 * w, 530 - 2 * v) != clWhite;
      EXPECT_EQ(painted, v == w || std::abs(v - w) < 10) << v << ", " << w;
    }
  EXPECT_FALSE(MainWindow->ProgressBar1->Visible());
}

// Saves the drawn form as a picture to look at; only the grabbing and the saving are checked, not
// the pixels.
TEST(ScatterPlot, Screenshot) {
  Harness h;
  // Two related bands with scatter, so that counts and the line vary.
  TestBand first(150, 150, [](int r, int c) { return 40 + (r * 3 + c * 2) % 60 * 2; });
  TestBand second(150, 150, [&](int r, int c) { return 30 + first.at(r, c) / 2 + (r * c + r) % 11 * (r % 3 + 1); });
  graphicsProcessor p;
  p.setRegressionSamplingStep(1);
  p.setRegressionEnabled(1);
  p.drawScatterPlot(first.data, second.data, 150, 150, 150, 150);
  xyScatterPlotForm->Show();
  TBitmap shot;
  ASSERT_TRUE(xyScatterPlotForm->grabWindow(&shot));
  EXPECT_TRUE(shot.SaveToFile(testBinaryDir() + "/scatter-plot-form.bmp"));
}

TEST(ScatterPlot, DifferentSizesReadTheLargerBandScaledAndSkipTheRegression) {
  Harness h;
  // The second band is twice the first: pixel (r, c) pairs with (2r, 2c).
  TestBand small({{10, 20}, {30, 40}});
  // Zero except at the pixels that should be read: 100, 102, 120 and 122. A wrong pairing would
  // hit a zero and lower the count of 4.
  TestBand large(4, 4, [](int r, int c) { return r % 2 || c % 2 ? 0 : 100 + 10 * r + c; });
  graphicsProcessor p;
  p.setRegressionSamplingStep(1);
  p.setRegressionEnabled(1);
  // The regression is switched on so that its refusal can be seen: the unequal sizes stop the
  // line, but the points are still drawn and counted.
  p.drawScatterPlot(small.data, large.data, 2, 2, 4, 4);
  EXPECT_EQ(messageTexts(h).back(),
            "Regression computation requires that row and column counts must match exactly.  "
            "Resize one of your input bands.");
  EXPECT_EQ(xyScatterPlotForm->Label8->Caption(), "Number of Data Points=4");
  EXPECT_NE(plot()->pixel(20 + 2 * 122, 530 - 2 * 40), clWhite);  // (40, 122)
  // The level 10 pairs with 100, not with 122, so this place stays empty.
  EXPECT_EQ(plot()->pixel(20 + 2 * 122, 530 - 2 * 10), clWhite);
}

TEST(ScatterForm, CountClassesAndRegressionLine) {
  Harness h;
  xyScatterPlotForm->drawScatterAxes();
  // Span 12: counts 0-1 black, 2-3 purple, 4-5 blue, 6-7 green, 8-9 yellow, 10 on red.
  BandArray<int32_t> counts(256, 256, [](int x, int) { return x % 13; });
  const TColor expected[] = {clBlack, clBlack, clPurple, clPurple, clBlue, clBlue, clGreen,
                             clGreen, clYellow, clYellow, clRed, clRed, clRed};
  for (int count = 0; count <= 12; ++count) {
    // Moves each cell up by 10 levels, 20 pixels, so that the markers keep clear of one another.
    // Counts 0 and 10 share the height 100 but lie 20 pixels apart sideways.
    const int gx = count, gy = 100 + 10 * count % 100;
    xyScatterPlotForm->plotScatterCell(gx, gy, 12, counts.rowsPointer());
    EXPECT_EQ(plot()->pixel(20 + 2 * gx, 530 - 2 * gy), expected[count]) << count;
    // Besides its colour a count sets the marker's size: the lowest class is drawn small, the
    // others larger.
    EXPECT_EQ(xyScatterPlotForm->markerHalfSize, count < 2 ? 2 : 5) << count;
  }
  // Intercept 10, slope -0.1: from (20, 510) to (530, 530 + 31), two pixels a level below the axis too.
  xyScatterPlotForm->drawScatterAxes();
  xyScatterPlotForm->drawRegressionLine(-0.1, 10);
  EXPECT_EQ(plot()->pixel(21, 510), clGreen);
  EXPECT_EQ(plot()->pixel(528, 561), clGreen);
  // A far line is cut near the plot rather than walked row by row.
  xyScatterPlotForm->drawRegressionLine(1e12, -1e12);
  // Has no pixel to check: the test passes if this call and the one before it return.
  xyScatterPlotForm->drawRegressionLine(std::nan(""), 0);
}
