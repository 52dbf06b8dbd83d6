// The manual criteria: the rule on its own (no-data pixels, equal values,
// the coverage line) and the stage from the menu on 8-bit Landsat bands,
// with the reflectance bound computed here from the published formula.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/GapForm.h"
#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "imageops/SensorConstants.h"
#include "platform/TextConversions.h"
#include "spectral/analyzer/AnalyzerFixtures.h"
#include "spectral/analyzer/CriteriaRule.h"
#include "spectral/analyzer/SpectralAnalyzerForm.h"
#include "spectral/analyzer/SpectralCriteriaForm.h"
#include "support/BandArray.h"
#include "support/Harness.h"
#include "support/LibTiffWrite.h"
#include "support/RecordingFeedback.h"

using analyzer::Criterion;

TEST(CriteriaRule, DataEqualityAndCoverage) {
  RecordingFeedback shown;
  BandArray<float> values(1, 4, [](int, int c) { return c == 3 ? 0.0f : 0.1f * float(c); });
  BandArray<unsigned char> data(1, 4, [](int, int c) { return (unsigned char)(c == 3 ? 0 : 9); });
  BandArray<unsigned char> pass(1, 4, [](int, int) { return (unsigned char)7; });
  struct Case {
    Criterion criterion;
    std::vector<int> passes;
  } cases[] = {
      {{true, true, 0.1L}, {0, 1, 1, 0}},    // 0.1f is above 0.1 in extended precision; no data never passes
      {{true, true, 0}, {1, 1, 1, 0}},       // target 0 passes every data pixel, not the one without
      {{true, false, 0.2L}, {1, 1, 0, 0}},   // "Less Than": 0.2f is above 0.2 as a float
      {{false, true, 5}, {1, 1, 1, 0}},      // not included: band-1 data alone
  };
  for (const Case& c : cases) {
    analyzer::applyCriterion(values.rowsPointer(), data.rowsPointer(), pass.rowsPointer(), 1, 4, c.criterion);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(pass.at(0, x), c.passes[size_t(x)]) << x;
  }
  BandArray<unsigned char> other(1, 4, [](int, int c) { return (unsigned char)(c % 2); });
  EXPECT_EQ(analyzer::combinePassMasks({pass.rowsPointer(), other.rowsPointer()}, 1, 4), 1);
  EXPECT_EQ(pass.at(0, 1), 1);
  EXPECT_EQ(pass.at(0, 0), 0);

  analyzer::logCriteriaCoverage(1, data.rowsPointer(), 1, 4);
  BandArray<unsigned char> none(1, 4, [](int, int) { return (unsigned char)0; });
  analyzer::logCriteriaCoverage(0, none.rowsPointer(), 1, 4);
  EXPECT_EQ(shown.lines, (std::vector<std::string>{"Percent coverage is:  " + FloatToStr(1.0f / 3.0f * 100) + "%", " ",
                                                   "Percent coverage is:  0%", " "}));
}

namespace {

double landsatReflectance(int band, int dn) {
  const auto constants = *imageops::landsatBand(imageops::LandsatSensor::etmPlus, band);
  const double d = imageops::earthSunDistance(175);
  return M_PI * (dn * double(constants.gain) + constants.bias) * d * d / (*constants.esun * std::cos(M_PI / 4));
}

// A fresh session with count 2 x 2 8-bit bands open, band b's row r at sample(b, r).
void openBands(Harness& h, const std::string& stem, int count, const std::function<unsigned(int, int)>& sample) {
  h.menuItem("Close1")->setEnabled(true);
  ASSERT_TRUE(h.click("Close1"));
  MainWindow->informationMessagesOn = false;
  std::vector<std::string> files;
  for (int band = 1; band <= count; ++band) {
    files.push_back(h.tempPath(stem + std::to_string(band) + ".tif"));
    writeLibtiffFile(files.back(), {.width = 2, .height = 2}, LibtiffGeoreference{500000, 4000000, 30, 32612},
                     [band, &sample](int r, int, int) { return sample(band, r); });
  }
  ASSERT_TRUE(h.open(files));
}

}  // namespace

TEST(ManualStage, LandsatBandOneHalfPasses) {
  Harness h;
  openBands(h, "manual", 6, [](int, int r) { return r == 0 ? 50u : 200u; });
  const int middle = int(std::lround((landsatReflectance(1, 50) + landsatReflectance(1, 200)) / 2 * 10000));
  answer(h, "spectralCriteriaForm", [middle] {
    for (int i = 0; i < 9; ++i) spectralCriteriaForm->includeCheckBoxes[i]->setChecked(i == 0);
    spectralCriteriaForm->exceedRadioButtons[0]->setChecked(true);
    spectralCriteriaForm->bandTrackBars[0]->setPosition(middle);
    spectralCriteriaForm->createMaskCheckBox->setChecked(true);
    spectralCriteriaForm->positiveMaskRadioButton->setChecked(true);
  });
  answer(h, "gapForm", [] {
    gapForm->gapSearchExtentsTrackBar->setPosition(45);
    gapForm->gapThresholdTrackBar->setPosition(175);
    gapForm->LandsatETMRadioButton1->setChecked(true);
  });
  Form44->setCaption("Color Distance Form");  // as a distance run leaves the window
  ASSERT_TRUE(h.click("LandsatManualInput"));
  EXPECT_TRUE(h.logContains("Percent coverage is:  50%"));
  EXPECT_EQ(Form44->Caption(), "Spectral Analyzer Form");
  // Step 6 is Landsat band 7, labelled as such.
  const std::vector<std::string> log = h.log();
  const auto logged = [&](const std::string& start) {
    return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
  };
  EXPECT_TRUE(logged("Band7 Max Reflectane Value is: "));
  EXPECT_TRUE(logged("Band1 Min Reflectane Value is: "));
  // The passing row in red over band 1, the other in gray.
  const TBitmap* picture = Form44->Image1->Picture()->Bitmap();
  ASSERT_EQ(picture->Width(), 2);
  EXPECT_EQ(picture->pixel(0, 1), RGBColor(255, 0, 0));
  EXPECT_EQ(picture->pixel(1, 0), RGBColor(50, 50, 50));
  EXPECT_FALSE(Form44->colorBar->Visible());
  EXPECT_EQ(ImageForm->Caption(), "Grayscale Mask Form");
  EXPECT_TRUE(h.menuItem("GeoTiff2")->Enabled());
}

TEST(ManualStage, ThermalBandScaledTemperatureAgainstThreeThousand) {
  Harness h;
  // Seven files: band 6 (the thermal band) at DN 200 in row 0 (above 300 K at
  // either gain) and 100 in row 1 (below).
  openBands(h, "thermal", 7, [](int band, int r) { return band == 6 ? (r == 0 ? 200u : 100u) : 80u; });
  answer(h, "spectralCriteriaForm", [] {
    for (int i = 0; i < 9; ++i) spectralCriteriaForm->includeCheckBoxes[i]->setChecked(i == 5);
    spectralCriteriaForm->exceedRadioButtons[5]->setChecked(true);
    spectralCriteriaForm->bandTrackBars[5]->setPosition(3000);
  });
  answer(h, "gapForm", [] {
    gapForm->LandsatETMRadioButton1->setChecked(true);
    gapForm->highGainRadioButton->setChecked(true);
  });
  // Seven files open: the command's mode 1 runs as mode 13.
  MainWindow->spectralAnalyzer(1);
  EXPECT_TRUE(h.logContains("Percent coverage is:  50%"));
  const std::vector<std::string> log = h.log();
  const auto max = std::find_if(log.begin(), log.end(), [](const std::string& l) {
    return l.rfind("Band6 Max Scaled Temperature Value is: ", 0) == 0;
  });
  ASSERT_NE(max, log.end());
  // 0.0372 x 200 + 3.2 = 10.64; 1282.71 / ln(0.95 x 666.09 / 10.64 + 1) x 0.001.
  EXPECT_NEAR(std::stod(max->substr(39)), 1282.71 / std::log(0.95 * 666.09 / 10.64 + 1) * 0.001, 1e-5);
}
