// The histogram commands from the menu: the single histogram's dump, figures
// and bars, the comparison's colours, Pearson's coefficient, equalization.
#include <gtest/gtest.h>

#include "app/MainWindow.h"
#include "enhance/EnhanceFixtures.h"
#include "enhance/HistogramForm.h"
#include "support/TestFolders.h"
#include "vcl/Canvas.h"

namespace {

// Runs the histogram commands on tiny bands whose statistics can be worked out by hand, then
// checks the captions and plot of histogramForm, the log and the shown picture. Bars are judged by
// single pixels of the plot's bitmap, where grey level v stands at x = 21 + v. Each test builds
// its own Harness, but the form is reached through a global pointer, so a second run within a test
// draws over what the first one left.
TColor plotPixel(TImage* image, int x, int y) {
  return image->Picture()->Bitmap()->Canvas()->Pixels(x, y);
}

}  // namespace

TEST(HistogramCommands, SingleHistogramDumpFiguresAndBars) {
  Harness h;
  ASSERT_TRUE(h.open({grayTiff(h, "h.tif", {{0, 0}, {255, 10}})}));
  ASSERT_TRUE(h.click("ComputeSingleHistogram1"));
  for (const char* line : {"0  2", "10  1", "255  1"}) EXPECT_TRUE(h.logContains(line)) << line;
  // The mean is (0 + 0 + 255 + 10) / 4 = 66.25, shown as 66. Sigma divides by all 4 pixels:
  // sqrt(47568.75 / 4) is about 109.05, while dividing by 3 would give about 126.
  EXPECT_EQ(histogramForm->inputXBar->Caption(), "66");
  EXPECT_EQ(histogramForm->inputSigma->Caption(), "109");
  EXPECT_EQ(histogramForm->inputMax->Caption(), "2");
  EXPECT_TRUE(histogramForm->Visible());
  // Level 0 holds the largest count: a bar 100 pixels high at x = 21.
  EXPECT_EQ(plotPixel(histogramForm->Image1, 21, 31), clBlue);
  EXPECT_EQ(plotPixel(histogramForm->Image1, 21, 30), clWhite);
  EXPECT_EQ(plotPixel(histogramForm->Image1, 20, 100), clRed);  // the frame
  TBitmap shot;
  shot.Assign(histogramForm->Image1->Picture()->Bitmap());
  EXPECT_TRUE(shot.SaveToFile(testBinaryDir() + "/enhance-histogram.bmp"));
  // Close erases the plot and empties the figures.
  ASSERT_TRUE(h.click("Close1"));
  EXPECT_EQ(plotPixel(histogramForm->Image1, 21, 31), clWhite);
  EXPECT_EQ(histogramForm->inputMax->Caption(), "");
}

// The item stays enabled after a run: run again on the same band, it plots
// the same bars again rather than drawing them away.
TEST(HistogramCommands, SingleHistogramRunAgainPlotsItAgain) {
  Harness h;
  ASSERT_TRUE(h.open({grayTiff(h, "a.tif", {{0, 0}, {255, 10}})}));
  for (int run = 1; run <= 3; ++run) {
    SCOPED_TRACE(run);
    ASSERT_TRUE(h.menuItem("ComputeSingleHistogram1")->Enabled());
    ASSERT_TRUE(h.click("ComputeSingleHistogram1"));
    EXPECT_EQ(plotPixel(histogramForm->Image1, 21, 31), clBlue);
    // Level 255 has half the peak's count, so its bar is shorter; row 129 is low enough to meet
    // it. Level 100 has no pixels and must stay white there.
    EXPECT_EQ(plotPixel(histogramForm->Image1, 21 + 255, 129), clBlue);
    EXPECT_EQ(plotPixel(histogramForm->Image1, 21 + 100, 129), clWhite);
    EXPECT_EQ(histogramForm->inputMax->Caption(), "2");
  }
}

TEST(HistogramCommands, CompareDrawsSlotTwoAsTheInput) {
  Harness h;
  ASSERT_TRUE(h.open({grayTiff(h, "a.tif", {{5, 5, 5, 5}}), grayTiff(h, "b.tif", {{9, 9, 9, 9}})}));
  ASSERT_TRUE(h.click("CompareTwoHistograms1"));
  // The second file, all 9s, is drawn blue and the first, all 5s, green. Each band has a single
  // level, so both bars are tall enough to cross row 100.
  EXPECT_EQ(plotPixel(histogramForm->Image1, 21 + 9, 100), clBlue);
  EXPECT_EQ(plotPixel(histogramForm->Image1, 21 + 5, 100), clGreen);
  EXPECT_TRUE(h.main()->histogramReferenceShown);
}

TEST(HistogramCommands, PearsonOfABandWithItselfItsInverseAndAFlatBand) {
  Harness h;
  const Grid band = {{10, 20, 30}, {40, 50, 60}};
  // Each value is 70 minus its partner in band, an exact falling line, hence -1. The flat band of
  // the third case has no variance to divide by.
  const Grid inverse = {{60, 50, 40}, {30, 20, 10}};
  const struct {
    Grid second;
    const char* line;
  } cases[] = {
      {band, "Pearson's coefficient is:  1"},
      {inverse, "Pearson's coefficient is:  -1"},
      {{{7, 7, 7}, {7, 7, 7}}, "Pearson's coefficient is undefined: a band has only one level."},
  };
  int k = 0;
  for (const auto& c : cases) {
    // The counter gives every case file names of its own.
    ASSERT_TRUE(h.open({grayBmp(h, "a" + std::to_string(k) + ".bmp", band),
                        grayBmp(h, "b" + std::to_string(k) + ".bmp", c.second)}));
    ++k;
    ASSERT_TRUE(h.click("ComputePearsonsCorrelationCoefficient1"));
    EXPECT_TRUE(h.logContains(c.line)) << c.line;
    ASSERT_TRUE(h.click("Close1"));
  }
}

TEST(HistogramCommands, EqualizeShowsTheBand) {
  Harness h;
  ASSERT_TRUE(h.open({grayTiff(h, "e.tif", {{10, 10, 20, 30}})}));
  ASSERT_TRUE(h.click("HistogramStretch1"));
  const Grid shown = shownGray();
  ASSERT_EQ(shown.size(), 1u);
  // Columns 0 and 1 both hold 10, so only columns 0, 2 and 3 can be compared: equalization must
  // keep 10, 20 and 30 distinct and in order.
  EXPECT_LT(shown[0][0], shown[0][2]);
  EXPECT_LT(shown[0][2], shown[0][3]);
  EXPECT_TRUE(h.menuItem("GeoTiff1")->Enabled());
  EXPECT_TRUE(h.log().back().starts_with("Elapsed processing time: "));
}
