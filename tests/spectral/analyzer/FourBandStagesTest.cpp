// The four-band analyzer's stages from the menu: NAIP manual and distance
// against the normalised bands computed here, SPOT asking each band's gain,
// and the Sequoia camera coefficient on 16-bit files written by libtiff.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/GapForm.h"
#include "app/MainWindow.h"
#include "platform/TextConversions.h"
#include "spectral/analyzer/AnalyzerFixtures.h"
#include "spectral/analyzer/DistanceClasses.h"
#include "spectral/analyzer/SpectralAnalyzerForm.h"
#include "spectral/analyzer/SequoiaInputForm.h"
#include "spectral/analyzer/SpectralCriteriaForm.h"
#include "support/Harness.h"
#include "support/LibTiffWrite.h"

namespace {

// Band b's DN at (r, c): 20 to 220 over the 3 x 3 grid, each band its own order.
unsigned naipSample(int band, int r, int c) { return 20u + 25u * unsigned((r * 3 + c + 2 * band) % 9); }

// Returns the paths in band order, which is the order in which the callers open them. Each band
// holds the same nine values in a different order, so a mix-up of bands changes the result while
// each band's range stays 20 to 220.
std::vector<std::string> writeFour(Harness& h, const std::string& stem) {
  std::vector<std::string> paths;
  for (int band = 1; band <= 4; ++band) {
    paths.push_back(h.tempPath(stem + std::to_string(band) + ".tif"));
    writeLibtiffFile(paths.back(), {.width = 3, .height = 3}, LibtiffGeoreference{500000, 4000000, 30, 32612},
                     [band](int r, int c, int) { return naipSample(band, r, c); });
  }
  return paths;
}

// Closes what an earlier step left and turns information messages off. A failed assertion here
// ends only this helper, so the caller carries on.
void fresh(Harness& h) {
  h.menuItem("Close1")->setEnabled(true);
  ASSERT_TRUE(h.click("Close1"));
  MainWindow->informationMessagesOn = false;
}

// Targets on the normalised 0 to 1 scale, indexed from 0 for band 1. The form receives them times
// 10000, so 0.25 becomes position 2500.
const float kNaipTarget[4] = {0.5f, 0.25f, 0.75f, 0.5f};

// The bars are addressed by band number from 1, the check boxes by index from 0. With onlyBand1
// false all nine boxes are ticked, including those beyond the four bands.
void answerCriteria(Harness& h, bool onlyBand1) {
  answer(h, "spectralCriteriaForm", [onlyBand1] {
    for (int band = 1; band <= 4; ++band)
      spectralCriteriaForm->trackBar(band)->setPosition(int(std::lround(kNaipTarget[band - 1] * 10000)));
    for (int i = 0; i < 9; ++i) spectralCriteriaForm->includeCheckBoxes[i]->setChecked(!onlyBand1 || i == 0);
    spectralCriteriaForm->exceedRadioButtons[0]->setChecked(true);
  });
}

// The item name serves both as the stem of the files and as the menu item. The answers have to be
// registered before the click, because the click itself runs the dialogs.
void runNaip(Harness& h, const std::string& item, bool onlyBand1) {
  fresh(h);
  ASSERT_TRUE(h.open(writeFour(h, item)));
  answerCriteria(h, onlyBand1);
  answer(h, "gapForm");
  ASSERT_TRUE(h.click(item));
}

}  // namespace

TEST(FourBandStages, NaipManualAgainstTheNormalisedBand) {
  Harness h;
  runNaip(h, "NAIPManualMethod1", true);
  // Band 1 normalised: (DN - 20) / 200 >= 0.5 where DN >= 120, five pixels of nine.
  EXPECT_TRUE(h.logContains("Percent coverage is:  " + FloatToStr(5.0f / 9.0f * 100) + "%"));
  // The brightest DN is 220, and (220 - 20) / 200 gives 1. The text must match the program's log
  // line letter for letter.
  EXPECT_TRUE(h.logContains("Band1 Max Reflectane Value is: 1"));
  const TBitmap* picture = Form44->Image1->Picture()->Bitmap();
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      const unsigned dn = naipSample(1, r, c);
      // DN 120 normalises to exactly 0.5 and counts as passing. A failing pixel keeps its own DN
      // as grey, so 95 is expected as (95, 95, 95).
      EXPECT_EQ(picture->pixel(c, r), dn >= 120 ? RGBColor(255, 0, 0) : RGBColor(int(dn), int(dn), int(dn)));
    }
}

TEST(FourBandStages, NaipDistanceClassesAgainstTheReference) {
  Harness h;
  runNaip(h, "NAIPEuclideanDistance1", false);
  // Start values outside the possible range, so the first non-zero distance replaces both.
  double d[3][3], high = -1, low = 1e9;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      double sum = 0;
      for (int band = 1; band <= 4; ++band) {
        // Worked for pixel (0, 0): the DNs 70, 120, 170 and 220 normalise to 0.25, 0.5, 0.75 and
        // 1. Less the targets that leaves -0.25, 0.25, 0 and 0.5, a sum of squares of 0.375 and a
        // distance of about 0.612.
        const double x = (naipSample(band, r, c) - 20.0) / 200.0 - kNaipTarget[band - 1];
        sum += x * x;
      }
      d[r][c] = std::sqrt(sum);
      // An exact match is kept out of the range, so low is the smallest distance above zero.
      if (d[r][c] > 0) {
        high = std::max(high, d[r][c]);
        low = std::min(low, d[r][c]);
      }
    }
  // Ordered by class, from red for class 1, the closest, to purple for class 9.
  const TColor colours[9] = {RGBColor(255, 0, 0),   RGBColor(205, 0, 0),    RGBColor(255, 165, 0),
                             RGBColor(255, 255, 0), RGBColor(0, 255, 0),    RGBColor(0, 128, 0),
                             RGBColor(56, 172, 236), RGBColor(0, 0, 255),   RGBColor(128, 0, 128)};
  const TBitmap* picture = Form44->Image1->Picture()->Bitmap();
  ASSERT_EQ(picture->Width(), 3);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      // Stretches low to 0 and high to 255, dropping the fraction. A zero distance lies below low
      // and would come out negative, so it is set to 0 directly.
      const int s = d[r][c] > 0 ? int((d[r][c] - low) / (high - low) * 255) : 0;
      // The class number starts at 1, hence the subtraction. The class limits come from the
      // program's own function, so this checks the distances, the stretch and the colours, not the
      // limits themselves.
      EXPECT_EQ(picture->pixel(c, r), colours[analyzer::distanceClass(s) - 1]) << r << "," << c;
    }
  const std::vector<std::string> log = h.log();
  // Looks only for a line that starts with this label; the number behind it is not compared.
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
    return l.rfind("Min Euclidian Distance Value is: ", 0) == 0;
  }));
  EXPECT_EQ(Form44->Caption(), "Color Distance Form");
}

TEST(FourBandStages, SpotDistanceAsksEachBandsGain) {
  Harness h;
  fresh(h);
  ASSERT_TRUE(h.open(writeFour(h, "spot")));
  answerCriteria(h, false);
  std::vector<int> bands;
  answer(h, "gapForm", [&bands] {
    // Records the preset band number at each showing, before the gain is changed.
    bands.push_back(gapForm->comparisonRadiusTrackBar->Position());
    gapForm->absoluteGainTrackBar->setPosition(150);
  });
  ASSERT_TRUE(h.click("SPOTEuclideanDistance"));
  // One showing per band, its number preset.
  ASSERT_GE(bands.size(), 4u);
  // Only the last four showings are compared, so earlier ones are allowed. The size assertion
  // before it keeps end() - 4 inside the vector.
  EXPECT_EQ(std::vector<int>(bands.end() - 4, bands.end()), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(Form44->Caption(), "Color Distance Form");
}

namespace {

// Four 16-bit camera bands, rows at 32768, 16384 and 8192 (0.5, 0.25, 0.125 by default).
void openSequoia(Harness& h, int rows) {
  // The four files are identical and carry no georeference. The shift halves the value with each
  // row, so two rows give 0.5 and 0.25 and a third adds 0.125.
  fresh(h);
  std::vector<std::string> files;
  for (int band = 1; band <= 4; ++band) {
    files.push_back(h.tempPath("sequoia" + std::to_string(band) + ".tif"));
    writeLibtiffFile(files.back(), {.width = 2, .height = rows, .bits = 16}, std::nullopt,
                     [](int r, int, int) { return 32768u >> r; });
  }
  ASSERT_TRUE(h.open(files));
}

}  // namespace

TEST(FourBandStages, SequoiaDistanceClassesAnExactMatchRed) {
  Harness h;
  openSequoia(h, 3);
  answer(h, "spectralCriteriaForm", [] {
    // With a target of 0.5 in four equal bands, the second row is off by 0.25 in each, giving
    // sqrt(4 x 0.0625) = 0.5. The third is off by 0.375 in each, giving 0.75.
    for (int band = 1; band <= 4; ++band) spectralCriteriaForm->trackBar(band)->setPosition(5000);
  });
  answer(h, "gapForm");
  answer(h, "Form52");
  ASSERT_TRUE(h.click("E1"));
  // Distances 0, 0.5 and 0.75: the exact match scales to class 1, not to 255.
  const TBitmap* picture = Form44->Image1->Picture()->Bitmap();
  ASSERT_EQ(picture->Height(), 3);
  EXPECT_EQ(picture->pixel(0, 0), RGBColor(255, 0, 0));
  // Red as well, because 0.5 is the smallest non-zero distance and so scales to 0, just like the
  // exact match above it.
  EXPECT_EQ(picture->pixel(1, 1), RGBColor(255, 0, 0));
  EXPECT_EQ(picture->pixel(0, 2), RGBColor(128, 0, 128));
  EXPECT_TRUE(h.logContains("Max Euclidean Distance Value is: 0.75"));
  // The minimum leaves out the exact match; otherwise it would be 0.
  EXPECT_TRUE(h.logContains("Min Euclidian Distance Value is: 0.5"));
}

TEST(FourBandStages, SequoiaDefaultCoefficientReadsHalfScaleAsHalf) {
  Harness h;
  openSequoia(h, 2);
  answer(h, "spectralCriteriaForm", [] {
    for (int i = 0; i < 9; ++i) spectralCriteriaForm->includeCheckBoxes[i]->setChecked(i == 0);
    spectralCriteriaForm->exceedRadioButtons[0]->setChecked(true);
    // Only band 1 takes part, with a limit of 0.5. The first row equals the limit and passes, the
    // second at 0.25 does not, hence 50 percent.
    spectralCriteriaForm->trackBar(1)->setPosition(5000);
  });
  answer(h, "gapForm");
  answer(h, "Form52");
  ASSERT_TRUE(h.click("ManualInput3"));
  EXPECT_TRUE(h.logContains("Band1 Max Reflectane Value is: 0.5"));
  EXPECT_TRUE(h.logContains("Band1 Min Reflectane Value is: 0.25"));
  EXPECT_TRUE(h.logContains("Percent coverage is:  50%"));
}

TEST(FourBandStages, SequoiaSecondSpectrumThroughTheReader) {
  Harness h;
  openSequoia(h, 3);
  int shown = 0;
  // The form is shown once per spectrum, and the counter picks the target. The box is ticked at
  // both showings, yet exactly two showings are expected.
  answer(h, "spectralCriteriaForm", [&shown] {
    // First target 0.5 everywhere, the second 0.125: the last row matches then.
    const int position = ++shown == 1 ? 5000 : 1250;
    for (int band = 1; band <= 4; ++band) spectralCriteriaForm->trackBar(band)->setPosition(position);
    spectralCriteriaForm->TwoSpectraCheckBox->setChecked(true);
  });
  answer(h, "gapForm");
  answer(h, "Form52");
  ASSERT_TRUE(h.click("E1"));
  EXPECT_EQ(shown, 2);
  EXPECT_TRUE(Form44->SpectralAnalyzerImage21->Enabled());
  const TBitmap* second = Form44->Image2->Picture()->Bitmap();
  ASSERT_EQ(second->Height(), 3);
  // Against 0.125 the order turns round: the last row matches exactly and is red, while the first
  // is off by 0.375 in each band, a distance of 0.75, and gets the last colour.
  EXPECT_EQ(second->pixel(0, 2), RGBColor(255, 0, 0));
  EXPECT_EQ(second->pixel(0, 0), RGBColor(128, 0, 128));
  EXPECT_FALSE(spectralCriteriaForm->TwoSpectraCheckBox->Checked());
}

TEST(FourBandStages, SequoiaManualStopsAtABandFileThatNoLongerFits) {
  Harness h;
  openSequoia(h, 2);
  answer(h, "spectralCriteriaForm", [] {
    for (int i = 0; i < 9; ++i) spectralCriteriaForm->includeCheckBoxes[i]->setChecked(i == 0);
    spectralCriteriaForm->trackBar(1)->setPosition(5000);
  });
  answer(h, "gapForm");
  // Band 2 replaced by a taller file while the camera dialog is open.
  answer(h, "Form52", [&h] {
    // Writes over the file that openSequoia created under the same name, five rows instead of two.
    // By this time the files have been opened, so the run meets the changed size only when it
    // reads band 2.
    writeLibtiffFile(h.tempPath("sequoia2.tif"), {.width = 2, .height = 5, .bits = 16}, std::nullopt,
                     [](int, int, int) { return 100u; });
  });
  // Cleared so that the last message can only come from this click.
  h.messages.clear();
  ASSERT_TRUE(h.click("ManualInput3"));
  ASSERT_FALSE(h.messages.empty());
  EXPECT_EQ(h.messages.back().text, "Unable to read a 16-bit band file.  Check your input files.");
  // Band 1 was read before the failure and is logged; the absence of the band 2 and coverage lines
  // shows that the run stopped there.
  EXPECT_TRUE(h.logContains("Band1 Max Reflectane Value is: 0.5"));
  EXPECT_FALSE(h.logContains("Band2 Max Reflectane Value is: 0.5"));
  EXPECT_FALSE(h.logContains("Percent coverage is:  50%"));
}
