// The stages over 16-bit band files read by the distance readers, from the
// menu: Landsat reflectance classes against distances computed here, the
// 16-bit change analysis, the Landsat 8 run report and a cancelled
// WorldView-2 calibration.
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
#include "spectral/analyzer/SpectralCriteriaForm.h"
#include "support/Harness.h"
#include "support/LibTiffWrite.h"

namespace {

using Sample = std::function<unsigned(int band, int r, int c)>;

// Writes one 16-bit file per band, stem1.tif up to stem<count>.tif, and returns the paths in band
// order, the order in which the tests open them. Bands passed to sample count from 1. The 30 in
// the georeference is the pixel size that the run report turns into an area.
std::vector<std::string> write16(Harness& h, const std::string& stem, int count, int rows, int columns,
                                 const Sample& sample) {
  std::vector<std::string> paths;
  for (int band = 1; band <= count; ++band) {
    paths.push_back(h.tempPath(stem + std::to_string(band) + ".tif"));
    writeLibtiffFile(paths.back(), {.width = columns, .height = rows, .bits = 16, .rowsPerStrip = 2},
                     LibtiffGeoreference{500000, 4000000, 30, 32612},
                     [band, &sample](int r, int c, int) { return sample(band, r, c); });
  }
  return paths;
}

// Starts from a closed session, opens the files and clicks the menu item. Both form answers must
// be registered before that click, because the forms come up while the command runs.
void run(Harness& h, const std::vector<std::string>& files, const std::string& item,
         const std::function<void()>& criteria = {}) {
  h.menuItem("Close1")->setEnabled(true);
  ASSERT_TRUE(h.click("Close1"));
  MainWindow->informationMessagesOn = false;
  ASSERT_TRUE(h.open(files));
  answer(h, "spectralCriteriaForm", [criteria] {
    // Position 1000 stands for a target of 0.1 (1000 / 10000), the value the reference distances
    // subtract and the run report prints.
    for (int bar : {1, 2, 3, 4, 5, 7, 8, 9, 10}) spectralCriteriaForm->trackBar(bar)->setPosition(1000);
    spectralCriteriaForm->euclidianDistanceCheckBox->setChecked(true);
    // Called after the defaults are set, so a caller's criteria can override them.
    if (criteria) criteria();
  });
  answer(h, "gapForm", [] {
    gapForm->gapSearchExtentsTrackBar->setPosition(45);
    gapForm->writeBand3CheckBox->setChecked(false);
  });
  ASSERT_TRUE(h.click(item));
}

// rfind with position 0 can match only at the very start of a line, so this tests a prefix and not
// a substring.
bool logStartsWith(const Harness& h, const std::string& start) {
  const std::vector<std::string> log = h.log();
  return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
}

// Ordered by class: distanceClass counts from 1, so class n takes entry n - 1.
const TColor kTargetColours[9] = {RGBColor(255, 0, 0),   RGBColor(205, 0, 0),    RGBColor(255, 165, 0),
                                  RGBColor(255, 255, 0), RGBColor(0, 255, 0),    RGBColor(0, 128, 0),
                                  RGBColor(56, 172, 236), RGBColor(0, 0, 255),   RGBColor(128, 0, 128)};

}  // namespace

TEST(ReaderStages, LandsatReflectanceClassesAndCollar) {
  Harness h;
  // Pixel (0, 0) has no data in band 1.
  const Sample sample = [](int band, int r, int c) {
    // At pixel (0, 0) bands 2 to 6 still hold data, so a zero in band 1 alone has to make a pixel
    // collar. Elsewhere band 1 at (1, 1) is 400 + 150 + 310 + 170 + 37 = 1067, a reflectance of
    // 0.1067.
    return r == 0 && c == 0 && band == 1 ? 0u : unsigned(400 + 150 * band + 310 * r + 170 * c + 37 * (r * c % 3));
  };
  run(h, write16(h, "refl", 6, 4, 3, sample), "LandsatReflectanceEuclidean");
  // The range is taken over all twelve pixels, the collar included. That does no harm with these
  // samples: the collar's distance of about 0.111 lies between the low of 0.067 at (0, 1) and the
  // high of 0.299 at (3, 2). Samples that made it an extreme would shift every expected class.
  double d[4][3], high = -1, low = 1e9;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) {
      double sum = 0;
      for (int band = 1; band <= 6; ++band) sum += std::pow(sample(band, r, c) * 0.0001 - 0.1, 2);
      d[r][c] = std::sqrt(sum);
      high = std::max(high, d[r][c]);
      low = std::min(low, d[r][c]);
    }
  EXPECT_TRUE(logStartsWith(h, "Band1 Max Euclidean Distance Value is: "));
  const TBitmap* picture = Form44->Image1->Picture()->Bitmap();
  ASSERT_EQ(picture->Width(), 3);
  EXPECT_EQ(picture->pixel(0, 0), RGBColor(0, 0, 0));  // the collar stays black
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) {
      if (r == 0 && c == 0) continue;
      // Scales low to 0 and high to 255 and cuts off the fraction: the distance 0.0903 at (0, 2)
      // gives 25.6, so 25.
      const int s = int((d[r][c] - low) / (high - low) * 255);
      EXPECT_EQ(picture->pixel(c, r), kTargetColours[analyzer::distanceClass(s) - 1]) << r << "," << c;
    }
  EXPECT_EQ(Form44->Caption(), "Color Distance Form");
}

namespace {

// Twelve 16-bit files, scene 2 being scene 1 plus offset, run as the 16-bit change analysis.
void runChange16(Harness& h, unsigned offset) {
  const Sample scene = [](int band, int r, int c) { return unsigned(1000 + 100 * band + 10 * r + c); };
  std::vector<std::string> files = write16(h, "c1b", 6, 3, 3, scene);
  const std::vector<std::string> second =
      write16(h, "c2b", 6, 3, 3, [&scene, offset](int band, int r, int c) { return scene(band, r, c) + offset; });
  // Scene 1's six files must come first and scene 2's after them, each in band order, since the
  // command gets the twelve as one list.
  files.insert(files.end(), second.begin(), second.end());
  h.menuItem("Close1")->setEnabled(true);
  ASSERT_TRUE(h.click("Close1"));
  MainWindow->informationMessagesOn = false;
  ASSERT_TRUE(h.open(files));
  answer(h, "gapForm", [] { gapForm->writeBand3CheckBox->setChecked(false); });
  ASSERT_TRUE(h.click("N12FileEuclideanDistance16bit1"));
}

}  // namespace

TEST(ReaderStages, SixteenBitChangeOfAHundred) {
  Harness h;
  // An offset of 100 DN is 0.01 in reflectance in each of the six bands.
  runChange16(h, 100);
  // Every distance is sqrt(6 x 0.01^2) = 0.0245: one positive value, max = min, nothing classified.
  const std::vector<std::string> log = h.log();
  const auto max = std::find_if(log.begin(), log.end(), [](const std::string& l) {
    return l.rfind("Max Euclidean Distance Value is: ", 0) == 0;
  });
  ASSERT_NE(max, log.end());
  // 33 is the length of the label searched for above, so the rest of the line is the number. The
  // assertion before it keeps an absent line from being dereferenced.
  EXPECT_NEAR(std::stod(max->substr(33)), 0.0245, 1e-4);
  EXPECT_EQ(Form44->SpectralAnalyzerImage21->Caption(), "Scene 2 Band Image");
  EXPECT_TRUE(h.logContains("Percent coverage red band is:  0%"));
}

TEST(ReaderStages, SixteenBitIdenticalScenesAreTheFirstChangeClass) {
  Harness h;
  runChange16(h, 0);
  // No positive distance: every pixel is class 1 in the change colours, not class 5.
  const TBitmap* picture = Form44->Image1->Picture()->Bitmap();
  ASSERT_EQ(picture->Width(), 3);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(picture->pixel(c, r), RGBColor(128, 0, 128)) << r << "," << c;
}

TEST(ReaderStages, Landsat8RunReportOfAThousandPixels) {
  Harness h;
  // No sample is 0, so all 25 x 40 = 1000 pixels count as non-collar area.
  const Sample sample = [](int band, int r, int c) { return unsigned(7000 + 50 * band + 13 * r + 7 * c); };
  run(h, write16(h, "l8b", 8, 25, 40, sample), "EuclideanDistance2");
  const std::vector<std::string> report = h.logFrom("----------------Spectral Analyzer run report--------------------");
  // The highest index read below is 29, so a shorter report must stop the test here.
  ASSERT_GE(report.size(), 30u);
  EXPECT_EQ(report[1].rfind("Analysis for scene: ", 0), 0u);
  EXPECT_EQ(report[16], "Total non-collar area is:  " + FloatToStr(1000.0f * 30 * 30) + " square meters");
  // The literal pins the text itself: 1000 pixels of 30 m x 30 m, written without an exponent.
  EXPECT_EQ(report[16], "Total non-collar area is:  900000 square meters");
  EXPECT_EQ(report[18], "Band 1 target is:  0.1 micro meters");
  // Seven lines after band 1 a plain count would reach only band 8, so the report's band labels
  // skip a number.
  EXPECT_EQ(report[25], "Band 9 target is:  0.1 micro meters");
  EXPECT_EQ(report[27], "Solar Elevation Angle is:  45 degrees");
  EXPECT_EQ(report[29], "----------------End run report--------------------");
}

TEST(ReaderStages, WorldView2CancelShowsNoResult) {
  Harness h;
  const Sample sample = [](int band, int r, int c) { return unsigned(300 + band + r + c); };
  const std::vector<std::string> files = write16(h, "wv", 8, 4, 3, sample);
  // The session is opened by hand because run() would register its own answer for gapForm, and
  // this test needs one that changes from call to call.
  h.menuItem("Close1")->setEnabled(true);
  ASSERT_TRUE(h.click("Close1"));
  MainWindow->informationMessagesOn = false;
  ASSERT_TRUE(h.open(files));
  answer(h, "spectralCriteriaForm");
  int shown = 0;
  // The run's own parameter form is accepted; the first band's calibration is cancelled.
  h.onModal("gapForm", [&shown](TForm* form) {
    const char* button = ++shown == 1 ? "Button1" : "Button2";
    dynamic_cast<TButton*>(form->FindComponent(button))->Click();
    return TModalResult(mrNone);
  });
  // Sets a known caption first, so that one left by an earlier distance run cannot fail the last
  // check.
  Form44->setCaption("Spectral Analyzer Form");
  ASSERT_TRUE(h.click("WorldView2EuclidianDistance"));
  // A second showing proves that the calibration was reached, so the absent report comes from the
  // cancel and not from a run that stopped earlier.
  EXPECT_GE(shown, 2);
  EXPECT_FALSE(logStartsWith(h, "----------------Spectral Analyzer run report"));
  EXPECT_NE(Form44->Caption(), "Color Distance Form");
}
