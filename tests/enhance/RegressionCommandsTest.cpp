// The scatter plot and the regressions from the menu, against least-squares
// fits solved here by the normal equations (long double) or, for the
// iterative solver, by a dense damped solve.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "enhance/DataEntryForm.h"
#include "enhance/EnhanceFixtures.h"
#include "enhance/XyScatterPlotForm.h"
#include "platform/TextConversions.h"
#include "support/TestFolders.h"

namespace {

// Drives the scatter plot and the one- to four-variable regressions through the menu and compares
// their results with independent calculations. A test writes synthetic bands, opens them with the
// dependent band y first and the x bands after it, and queues an answer for the Data Entry form
// before clicking the command, since the form comes up during that click. Coefficients are then
// read back from the form's edits, Edit1 holding the intercept and the following edits one slope
// each. Plots are checked by pixels and captions of xyScatterPlotForm, a global form that keeps
// its picture until it is drawn again.
void pressOk(Harness& h, const char* interval = "1", bool residuals = false) {
  const std::string text = interval;
  answer<TDataEntryForm>(h, "DataEntryForm", DataEntryForm, [text, residuals](TDataEntryForm& f) {
    f.linearRegressionComboBox->setText(text);
    f.computeResidualCheckBox->setChecked(residuals);
  });
}

// Solves (A'A + d^2 I) x = A'b by Gaussian elimination; A's rows are (1, x1, ...).
std::vector<long double> leastSquares(const std::vector<std::vector<long double>>& rows,
                                      const std::vector<long double>& b, long double damping) {
  // The width comes from the first row, so at least one row is needed. The matrix m is n by n + 1:
  // A'A with A'b as its last column.
  const size_t n = rows[0].size();
  std::vector<std::vector<long double>> m(n, std::vector<long double>(n + 1, 0));
  for (size_t k = 0; k < rows.size(); ++k)
    for (size_t i = 0; i < n; ++i) {
      for (size_t j = 0; j < n; ++j) m[i][j] += rows[k][i] * rows[k][j];
      m[i][n] += rows[k][i] * b[k];
    }
  // The damping is added to every diagonal element, the intercept's included. With 0 this is the
  // plain least-squares fit.
  for (size_t i = 0; i < n; ++i) m[i][i] += damping * damping;
  for (size_t i = 0; i < n; ++i)
    for (size_t r = i + 1; r < n; ++r) {
      // There is no row exchange: the pivots stay positive as long as A's columns are independent
      // or the damping is not zero. Two proportional columns without damping would lead to a
      // division by zero.
      const long double f = m[r][i] / m[i][i];
      for (size_t c = i; c <= n; ++c) m[r][c] -= f * m[i][c];
    }
  std::vector<long double> x(n);
  // Back substitution from the last unknown. The test comes before the decrement, so the unsigned
  // index runs n - 1 down to 0 and the loop ends without using a wrapped value.
  for (size_t i = n; i-- > 0;) {
    long double s = m[i][n];
    for (size_t j = i + 1; j < n; ++j) s -= m[i][j] * x[j];
    x[i] = s / m[i][i];
  }
  return x;
}

// Repeatable pseudo-random levels from 1 to 250: the same seed gives the same grid. With zeros
// set, each multiple of 7 becomes 0, which the commands treat as no data; without it no pixel
// drops out of a fit or a plot.
Grid noisy(int rows, int columns, unsigned seed, bool zeros) {
  Grid g(static_cast<size_t>(rows));
  unsigned s = seed;
  for (auto& row : g)
    for (int c = 0; c < columns; ++c) {
      // The unsigned product wraps, which is well defined. The level is taken from bits 16 and up
      // because the low bits of such a generator repeat after short periods.
      s = s * 1103515245u + 12345u;
      const unsigned v = (s >> 16) % 250 + 1;
      row.push_back(zeros && v % 7 == 0 ? 0 : v);
    }
  return g;
}

// Reads a coefficient as the form displays it, so comparisons include the rounding of its text.
double edit(TEdit* e) { return double(StrToFloat(e->Text())); }

}  // namespace

TEST(Regressions, ExactLineFillsTheDataEntryForm) {
  Harness h;
  h.main()->informationMessagesOn = false;
  // Every y is 2x + 3, for example 2 * 4 + 3 = 11, so the fit is exact and the texts can be
  // compared as strings.
  const std::string y = grayTiff(h, "y.tif", {{5, 7, 9}, {11, 13, 15}});
  const std::string x = grayTiff(h, "x.tif", {{1, 2, 3}, {4, 5, 6}});
  ASSERT_TRUE(h.open({y, x}));
  pressOk(h);
  ASSERT_TRUE(h.click("OneIndependentVariable1"));
  EXPECT_TRUE(h.logContains("Slope is:      2"));
  EXPECT_TRUE(h.logContains("Intercept is:  3"));
  EXPECT_TRUE(h.logContains("Coefficient of determination is:  1"));
  EXPECT_EQ(DataEntryForm->Edit1->Text(), "3");
  EXPECT_EQ(DataEntryForm->Edit2->Text(), "2");
  EXPECT_EQ(DataEntryForm->linearRegressionCheckBox->Caption(), "Compute Linear Regression");
  EXPECT_FALSE(h.menuItem("Open1")->Enabled());
  EXPECT_TRUE(h.log().back().starts_with("Elapsed processing time: "));
}

TEST(Regressions, NoisyBandsWithZerosOneAndTwoVariables) {
  Harness h;
  h.main()->informationMessagesOn = false;
  // Three different seeds put the zeros at different pixels, so the two-variable fit uses another
  // set of pixels than the one-variable fit.
  const Grid y = noisy(6, 7, 1, true), x1 = noisy(6, 7, 2, true), x2 = noisy(6, 7, 3, true);
  const std::string py = grayBmp(h, "y.bmp", y), p1 = grayBmp(h, "x1.bmp", x1),
                    p2 = grayBmp(h, "x2.bmp", x2);
  for (int variables : {1, 2}) {
    std::vector<std::vector<long double>> a;
    std::vector<long double> b;
    for (int r = 0; r < 6; ++r)
      for (int c = 0; c < 7; ++c) {
        // One set of pixels: where every band of the fit holds data.
        if (!y[r][c] || !x1[r][c] || (variables == 2 && !x2[r][c])) continue;
        a.push_back(variables == 1 ? std::vector<long double>{1, (long double)x1[r][c]}
                                   : std::vector<long double>{1, (long double)x1[r][c],
                                                              (long double)x2[r][c]});
        b.push_back(y[r][c]);
      }
    const std::vector<long double> fit = leastSquares(a, b, 0);
    if (variables == 1)
      ASSERT_TRUE(h.open({py, p1}));
    else
      ASSERT_TRUE(h.open({py, p1, p2}));
    pressOk(h);
    ASSERT_TRUE(h.click(variables == 1 ? "OneIndependentVariable1" : "TwoIndependentVariables1"));
    TEdit* edits[] = {DataEntryForm->Edit1, DataEntryForm->Edit2, DataEntryForm->Edit3};
    // A fit of n variables has n + 1 coefficients, hence <=. The tolerance is relative for large
    // values and about 1e-6 for values near zero.
    for (int k = 0; k <= variables; ++k)
      EXPECT_NEAR(edit(edits[k]), double(fit[size_t(k)]),
                  1e-6 * (1 + std::fabs(double(fit[size_t(k)]))))
          << variables << " " << k;
    ASSERT_TRUE(h.click("Close1"));
  }
}

TEST(Regressions, IterativeThreeAndFourVariablesOnSampledBands) {
  Harness h;
  h.main()->informationMessagesOn = false;
  const int size = 10, step = 3;
  std::vector<Grid> x;
  for (unsigned k = 0; k < 4; ++k) x.push_back(noisy(size, size, 10 + k, false));
  // y is a weighted sum of the four bands plus a small pattern of 0 to 4, so no fit is exact and
  // the residuals do not vanish. The sum reaches at most (250 + 125 + 62 + 31) / 2 + 4 = 238, so
  // the limit of 255 is never met.
  Grid y(static_cast<size_t>(size));
  for (int r = 0; r < size; ++r)
    for (int c = 0; c < size; ++c)
      y[r].push_back(std::min(
          255u,
          (x[0][r][c] + x[1][r][c] / 2 + x[2][r][c] / 4 + x[3][r][c] / 8) / 2 + (r * 7 + c) % 5));
  // Index 0 is y and index k + 1 is x[k]; a fit of n variables opens the first n + 1 paths.
  std::vector<std::string> paths = {grayTiff(h, "y.tif", y)};
  for (int k = 0; k < 4; ++k) paths.push_back(grayTiff(h, "x" + std::to_string(k) + ".tif", x[k]));
  for (int variables : {3, 4}) {
    std::vector<std::vector<long double>> a;
    std::vector<long double> b;
    for (int r = 0; r < size; r += step)
      for (int c = 0; c < size; c += step) {
        std::vector<long double> row = {1};
        for (int k = 0; k < variables; ++k) row.push_back(x[k][r][c]);
        a.push_back(row);
        b.push_back(y[r][c]);
      }
    ASSERT_EQ(a.size(), 16u);  // 10 x 10 sampled at 3: rows and columns 0, 3, 6, 9
    // The reference is damped by 0.09 to match the solver's result. As that solver iterates, its
    // coefficients are compared within 0.02 rather than to rounding.
    const std::vector<long double> fit = leastSquares(a, b, 0.09L);
    ASSERT_TRUE(h.open(std::vector<std::string>(paths.begin(), paths.begin() + variables + 1)));
    // The interval 3 must equal step, or the command would fit other pixels than the reference
    // does.
    pressOk(h, "3", true);
    ASSERT_TRUE(
        h.click(variables == 3 ? "ThreeIndependentVariables1" : "FourIndependentVariables1"));
    TEdit* edits[] = {DataEntryForm->Edit1, DataEntryForm->Edit2, DataEntryForm->Edit3,
                      DataEntryForm->Edit4, DataEntryForm->Edit5};
    for (int k = 0; k <= variables; ++k)
      EXPECT_NEAR(edit(edits[k]), double(fit[size_t(k)]), 0.02) << variables << " " << k;
    const auto residuals = h.logFrom(
        "Compute  U = A*x - b.  This is the negative of the usual residual vector.  It will be "
        "close to zero only if b is a compatible rhs and x is close to a solution.");
    // Index 0 is the marker, 1 a blank, 2 to 17 the sixteen sampled pixels and 18 the closing
    // blank, so 19 lines are needed before index 18 may be read.
    ASSERT_GE(residuals.size(), 19u);
    EXPECT_EQ(residuals[18], "  ");  // marker, blank, 16 pixels, blank
    EXPECT_FALSE(DataEntryForm->computeResidualCheckBox->Visible());
    EXPECT_EQ(imageProcessingInputBox->LSQRComboBox->Text(), "10");
    // The slots count from 1 here: y is in slot 1, so paths[3], the third x band, is in slot 4 for
    // both fits.
    EXPECT_EQ(h.main()->fileNameSlots[4], paths[3]);
    ASSERT_TRUE(h.click("Close1"));
  }
}

TEST(Regressions, ScatterPlotWithItsLine) {
  Harness h;
  h.main()->informationMessagesOn = false;
  const Grid x = noisy(40, 40, 5, false);
  // Halving drops the remainder of odd levels, so the points lie on or just under y = x / 2 + 20
  // and the slope is only near 0.5. No level is zero in either band, so all 40 x 40 = 1600 pairs
  // count.
  Grid y = x;
  for (auto& row : y)
    for (unsigned& v : row) v = v / 2 + 20;
  ASSERT_TRUE(h.open({grayTiff(h, "y.tif", y), grayTiff(h, "x.tif", x)}));
  answer<TDataEntryForm>(h, "DataEntryForm", DataEntryForm,
                         [](TDataEntryForm& f) { f.linearRegressionCheckBox->setChecked(true); });
  ASSERT_TRUE(h.click("XYScatterPlot"));
  EXPECT_TRUE(xyScatterPlotForm->Visible());
  EXPECT_EQ(xyScatterPlotForm->Label8->Caption(), "Number of Data Points=1600");
  EXPECT_TRUE(h.logContains("Computing Scatter Plot"));
  EXPECT_NEAR(edit(DataEntryForm->Edit2), 0.5, 0.01);
  EXPECT_TRUE(h.menuItem("jpg2")->Enabled());
  TBitmap shot;
  shot.Assign(xyScatterPlotForm->Image1->Picture()->Bitmap());
  EXPECT_TRUE(shot.SaveToFile(testBinaryDir() + "/enhance-scatter-plot.bmp"));
}

// Two 600 x 400 bands whose pairs fall where the slope and intercept are
// written: the count is whole inside the window, and the values are
// readable, no point drawn over them.
TEST(Regressions, ScatterPlotTextIsWholeAndAboveThePoints) {
  Harness h;
  h.main()->informationMessagesOn = false;
  Grid y(400), x(400);
  for (int r = 0; r < 400; ++r)
    for (int c = 0; c < 600; ++c) {
      x[size_t(r)].push_back(unsigned(5 + (r * 7 + c) % 80));  // plotted at 30 .. 188 across
      y[size_t(r)].push_back(unsigned(176 + (r + c * 3) % 20));  // and 138 .. 178 down
    }
  ASSERT_TRUE(h.open({grayTiff(h, "y.tif", y), grayTiff(h, "x.tif", x)}));
  answer<TDataEntryForm>(h, "DataEntryForm", DataEntryForm,
                         [](TDataEntryForm& f) { f.linearRegressionCheckBox->setChecked(true); });
  ASSERT_TRUE(h.click("XYScatterPlot"));
  // Lets pending messages be handled before the label's place and width are read.
  Application->ProcessMessages();
  TxyScatterPlotForm* plot = xyScatterPlotForm;
  EXPECT_EQ(plot->Label8->Caption(), "Number of Data Points=240000");
  EXPECT_LE(plot->Label8->Left() + plot->Label8->Width(), plot->ClientWidth());

  // The four texts as the canvas writes them, on a black picture: their
  // boxes are what is not black, and there the plot holds just the text.
  TBitmap written;
  // Three bytes per pixel are needed both for clearing the rows and for comparing them with the
  // plot.
  written.setPixelFormat(pf24bit);
  written.setSize(600, 600);
  for (int r = 0; r < 600; ++r) std::memset(written.ScanLine(r), 0, 600 * 3);
  TCanvas* canvas = written.Canvas();
  canvas->TextOut(30, 140, "Slope");
  canvas->TextOut(90, 140, DataEntryForm->Edit2->Text());
  canvas->TextOut(30, 160, "Intercept");
  canvas->TextOut(90, 160, DataEntryForm->Edit1->Text());
  const TBitmap* shown = plot->Image1->Picture()->Bitmap();
  int textPixels = 0, covered = 0;
  // These rows and columns enclose both text lines, at 140 and 160. A wholly black pixel of the
  // reference is skipped as unwritten; any other must match the plot in all three bytes.
  for (int r = 130; r < 190; ++r)
    for (int c = 0; c < 400; ++c) {
      const uint8_t* want = written.ScanLine(r) + 3 * c;
      if (!want[0] && !want[1] && !want[2]) continue;
      ++textPixels;
      covered += std::memcmp(want, shown->ScanLine(r) + 3 * c, 3) != 0;
    }
  // Without a minimum, a reference on which nothing was written would pass the comparison below.
  EXPECT_GT(textPixels, 500);
  EXPECT_EQ(covered, 0) << "points over the slope and intercept";
}

// After File | Open drew spectrum axes and the user chose Group 2, the
// scatter plot is titled, labelled and shown as a scatter plot.
TEST(Regressions, ScatterPlotLeavesNothingOfASpectrumPlot) {
  Harness h;
  h.main()->informationMessagesOn = false;
  const Grid x = noisy(40, 40, 5, false);
  ASSERT_TRUE(h.open({grayTiff(h, "y.tif", x), grayTiff(h, "x.tif", x)}));
  TxyScatterPlotForm* plot = xyScatterPlotForm;
  // Makes sure the form really starts as a spectrum plot; otherwise the checks after the command
  // would prove nothing.
  ASSERT_EQ(plot->Caption(), "Point Spectrum Form");
  plot->Image22->Click();
  pressOk(h);
  ASSERT_TRUE(h.click("XYScatterPlot"));
  EXPECT_EQ(plot->Caption(), "X-Y Scatter Plot Form");
  EXPECT_TRUE(plot->Image1->Visible());
  EXPECT_FALSE(plot->Image3->Visible());
  for (const TLabel* spectrum :
       {plot->reflectanceLabel, plot->reflectanceValue, plot->reflectanceAxisLabel, plot->bandNumberLabel})
    EXPECT_FALSE(spectrum->Visible()) << spectrum->Name();
  for (const TLabel* legend : {plot->Label1, plot->Label6a, plot->Label7, plot->Label8})
    EXPECT_TRUE(legend->Showing()) << legend->Name();
}

// Each occupied cell drawn once gives the picture of a cross per pixel pair.
TEST(Regressions, ScatterCellsOnceEqualACrossPerPair) {
  Harness h;
  h.main()->informationMessagesOn = false;
  const Grid x = noisy(12, 9, 7, true), y0 = noisy(12, 9, 8, true);
  Grid y = y0;
  for (auto& row : y)
    for (unsigned& v : row) v = v % 6 * 40;  // few levels: repeated cells of several classes
  ASSERT_TRUE(h.open({grayTiff(h, "y.tif", y), grayTiff(h, "x.tif", x)}));
  pressOk(h);
  ASSERT_TRUE(h.click("XYScatterPlot"));
  TBitmap fast;
  // A copy is needed because the crosses drawn below go into the same Image1.
  fast.Assign(xyScatterPlotForm->Image1->Picture()->Bitmap());

  std::vector<std::vector<int32_t>> counts(256, std::vector<int32_t>(256, 0));
  // The plot takes an array of row pointers indexed by x, then y. They point into counts, which
  // must not be resized while they are in use.
  std::vector<int32_t*> rows;
  for (auto& row : counts) rows.push_back(row.data());
  // lo starts above any possible count, and empty cells are passed over, so hi - lo is the span
  // between the smallest and largest occupied cell.
  int lo = 1 << 30, hi = 0;
  for (int r = 0; r < 12; ++r)
    for (int c = 0; c < 9; ++c)
      if (x[r][c] && y[r][c]) ++counts[x[r][c]][y[r][c]];
  for (const auto& row : counts)
    for (int32_t v : row)
      if (v) lo = std::min(lo, int(v)), hi = std::max(hi, int(v));
  // Clears away the command's picture by drawing fresh axes; then every pair with data draws its
  // cross, so a cell holding 5 pairs is drawn 5 times.
  xyScatterPlotForm->drawScatterAxes();
  for (int r = 0; r < 12; ++r)
    for (int c = 0; c < 9; ++c)
      if (x[r][c] && y[r][c])
        xyScatterPlotForm->plotScatterCell(int(x[r][c]), int(y[r][c]), hi - lo, rows.data());
  const TBitmap* naive = xyScatterPlotForm->Image1->Picture()->Bitmap();
  ASSERT_EQ(naive->Width(), fast.Width());
  int differing = 0;
  // Counts differing rows, not pixels.
  for (int r = 0; r < naive->Height(); ++r)
    differing += std::memcmp(naive->ScanLine(r), fast.ScanLine(r), size_t(naive->Width()) * 3) != 0;
  EXPECT_EQ(differing, 0);
}

// The legend tells the counts each colour stands for: every cross is drawn in
// the colour whose legend range holds its cell's count, and the top range
// reaches the largest count.
TEST(Regressions, ScatterLegendHoldsTheCountsOfEachColour) {
  const std::vector<std::vector<int>> cases = {
      {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},  // span 12: bounds fall on counts
      {3, 3, 3, 3},                                   // no span: one class
      {1, 2, 3, 4, 5, 6, 7},                          // a class per count
      {2, 9, 17, 30, 41, 55, 60}};                    // span not a multiple of six
  // Entry k goes with legend label k, and the last one, red, is the class that must reach the
  // largest count.
  const TColor colours[6] = {clBlack, clPurple, clBlue, clGreen, clYellow, clRed};
  Harness h;
  h.main()->informationMessagesOn = false;
  for (const auto& counts : cases) {
    SCOPED_TRACE(::testing::PrintToString(counts));
    // Cell i at grey level 10 (i + 1) on both axes, repeated counts[i] times:
    // crosses 20 pixels apart, so none covers another's centre.
    Grid x(1), y(1);
    for (size_t i = 0; i < counts.size(); ++i)
      for (int n = 0; n < counts[i]; ++n) {
        x[0].push_back(unsigned(10 * (i + 1)));
        y[0].push_back(unsigned(10 * (i + 1)));
      }
    ASSERT_TRUE(h.open({grayTiff(h, "y.tif", y), grayTiff(h, "x.tif", x)}));
    pressOk(h);
    ASSERT_TRUE(h.click("XYScatterPlot"));
    TxyScatterPlotForm* plot = xyScatterPlotForm;
    const TLabel* legend[6] = {plot->Label1, plot->Label2, plot->Label3, plot->Label4, plot->Label5, plot->Label6a};
    long long low[6], high[6];
    for (int k = 0; k < 6; ++k) {
      low[k] = 1, high[k] = 0;  // a legend without numbers holds no count
      // A caption not of the form "a to b" leaves high at 0, and the range stays empty.
      std::sscanf(legend[k]->Caption().c_str(), "%lld to %lld", &low[k], &high[k]);
    }
    // Only a range with numbers is tested against those before it. An earlier empty range, 1 to 0,
    // passes because its high of 0 lies below any count.
    for (int k = 1; k < 6; ++k)
      if (low[k] <= high[k])
        for (int j = 0; j < k; ++j) EXPECT_TRUE(high[j] < low[k] || low[j] > high[j]) << "ranges overlap";
    EXPECT_EQ(high[5], *std::max_element(counts.begin(), counts.end()));
    const TCanvas* canvas = plot->Image1->Picture()->Bitmap()->Canvas();
    for (size_t i = 0; i < counts.size(); ++i) {
      const int grey = int(10 * (i + 1));
      // Level g is centred at x = 20 + 2g and y = 530 - 2g: cell 0, at grey 10, is read at (40,
      // 510).
      const TColor drawn = canvas->Pixels(20 + 2 * grey, 530 - 2 * grey);
      // An unlisted colour gives 6, which the assertion stops before k indexes the legend arrays.
      const int k = int(std::find(colours, colours + 6, drawn) - colours);
      ASSERT_LT(k, 6) << "count " << counts[i] << " drawn in an unknown colour";
      EXPECT_TRUE(low[k] <= counts[i] && counts[i] <= high[k])
          << "count " << counts[i] << " drawn in the colour of \"" << legend[k]->Caption() << "\"";
    }
    ASSERT_TRUE(h.click("Close1"));
  }
}

// A 16-bit pair is regressed on its 16-bit samples.
TEST(Regressions, SixteenBitBandsKeepTheirDepth) {
  Harness h;
  h.main()->informationMessagesOn = false;
  // Again y = 2x + 3, but with levels far above 255. Samples cut to 8 bits would lose the 3, which
  // the tight tolerance on the intercept would show.
  const std::string y = grayTiff(h, "y.tif", {{2003, 4003, 6003}, {8003, 10003, 12003}}, 16);
  const std::string x = grayTiff(h, "x.tif", {{1000, 2000, 3000}, {4000, 5000, 6000}}, 16);
  ASSERT_TRUE(h.open({y, x}));
  pressOk(h);
  ASSERT_TRUE(h.click("OneIndependentVariable1"));
  EXPECT_EQ(h.main()->dataBitDepth, 12);
  EXPECT_NEAR(edit(DataEntryForm->Edit2), 2, 1e-9);
  EXPECT_NEAR(edit(DataEntryForm->Edit1), 3, 1e-6);
}
