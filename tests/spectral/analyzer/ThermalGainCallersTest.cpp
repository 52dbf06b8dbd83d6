// The Landsat 7 thermal band's gain through every command that chooses it:
// band 61 (or the "Normal Gain" choice) is the low-gain band, 62 (or "High
// Gain") the high-gain one. Each command's temperature is checked against
// the published constants evaluated here.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/GapForm.h"
#include "app/MainWindow.h"
#include "display/ImageForm5.h"
#include "display/RGBForm.h"
#include "formats/l1g/L1gMetadataFixture.h"
#include "spectral/analyzer/AnalyzerFixtures.h"
#include "spectral/analyzer/SpectralCriteriaForm.h"
#include "spectral/points/BandDisplaySelectionForm.h"
#include "spectral/points/SpectralForm.h"
#include "support/Harness.h"
#include "support/LibTiffWrite.h"

namespace {

// ETM+ band 6: radiance = DN x gain + bias; K1 666.09 and K2 1282.71 with
// the emissivity 0.95 on K1.
double temperature(int dn, bool highGain) {
  const double radiance = highGain ? dn * 0.0372 + 3.2 : dn * 0.06708;
  return 1282.71 / std::log(0.95 * 666.09 / radiance + 1);
}

constexpr int kDn = 183;

// A fresh session with seven 4 x 4 bands open, file thermalFile (1-based)
// the thermal band at kDn.
bool openSevenBands(Harness& h, const std::string& stem, int thermalFile) {
  h.menuItem("Close1")->setEnabled(true);
  h.click("Close1");
  h.main()->informationMessagesOn = false;
  std::vector<std::string> files;
  for (int band = 1; band <= 7; ++band) {
    files.push_back(h.tempPath(stem + std::to_string(band) + ".tif"));
    writeLibtiffFile(files.back(), {.width = 4, .height = 4}, LibtiffGeoreference{500000, 4000000, 30, 32612},
                     [band, thermalFile](int, int, int) { return band == thermalFile ? unsigned(kDn) : 80u; });
  }
  return h.open(files);
}

// The analyzer's criteria on band 6 alone, with the gain chosen on its
// parameter form: the temperature it logs.
double analyzerTemperature(Harness& h, bool highGain) {
  if (!openSevenBands(h, "analyzer", 6)) return 0;
  answer(h, "spectralCriteriaForm", [] {
    for (int i = 0; i < 9; ++i) spectralCriteriaForm->includeCheckBoxes[i]->setChecked(i == 5);
    spectralCriteriaForm->exceedRadioButtons[5]->setChecked(true);
  });
  answer(h, "gapForm", [highGain] {
    gapForm->LandsatETMRadioButton1->setChecked(true);
    (highGain ? gapForm->highGainRadioButton : gapForm->normalGainRadioButton)->setChecked(true);
  });
  const size_t from = h.log().size();
  MainWindow->spectralAnalyzer(1);
  const std::string head = "Band6 Max Scaled Temperature Value is: ";
  const std::vector<std::string> log = h.log();
  for (size_t k = from; k < log.size(); ++k)
    if (log[k].rfind(head, 0) == 0) return std::stod(log[k].substr(head.size())) * 1000;
  return 0;
}

// The L1G temperature command on band file 61 or 62, which names its gain:
// the warmest of its eight temperature classes.
double l1gTemperature(Harness& h, bool highGain) {
  h.menuItem("Close1")->setEnabled(true);
  h.click("Close1");
  h.main()->informationMessagesOn = false;
  writeMetadataFile(metadataFileName(h.tempDir()), sceneKeys(1, 3));
  const std::string path = l1gBandFileName(h.tempDir(), highGain ? "62" : "61");
  writeBytes(path, {0, 100, uint8_t(kDn)});
  if (!h.open({path})) return 0;
  h.onModal("gapForm", [](TForm*) { return mrOk; });
  if (!h.click("Landsat71")) return 0;
  return std::stod(RGBForm->legendLabels[7]->Caption());
}

// Seven bands open for "Six/Seven 8-Bit DN Bands", the thermal band last; pixels
// picked and the spectrum computed with the gain chosen on the parameter
// form. Band 6's sample is the temperature / 1000.
double pointSpectrumTemperature(Harness& h, bool highGain) {
  if (!openSevenBands(h, "points", 7)) return 0;  // bands 1-5, 7, then 6
  h.onModal("Form37", [](TForm*) {
    Form37->grayscaleRadioButton->Click();
    Form37->RadioButton[3]->setChecked(true);
    Form37->Button1->Click();
    return mrNone;
  });
  // The item's enabling by file count belongs to the menu tests.
  h.menuItem("SixDNBands")->setEnabled(true);
  if (!h.click("SixDNBands")) return 0;
  for (int x : {1, 2}) {  // OK wants two picks
    ImageForm5->Image1->mouseDown(x, 1);
    ImageForm5->Image1->mouseUp(x, 1);
  }
  h.onModal("gapForm", [highGain](TForm*) {
    gapForm->LandsatETMRadioButton1->setChecked(true);
    (highGain ? gapForm->highGainRadioButton : gapForm->normalGainRadioButton)->setChecked(true);
    gapForm->Button1->Click();
    return mrNone;
  });
  spectralForm->Button1->Click();
  const BandSamples& thermal = spectralForm->group1Band(6);
  return thermal.samples.empty() ? 0 : thermal.samples[0] * 1000.0;
}

}  // namespace

TEST(ThermalGainCallers, BandSixtyOneIsLowGainAndSixtyTwoHighGain) {
  Harness h;
  const struct {
    const char* caller;
    std::function<double(Harness&, bool)> run;
    double tolerance;  // the command's own rounding
  } callers[] = {
      {"point spectra gain choice", pointSpectrumTemperature, 0.01},
      {"analyzer gain choice", analyzerTemperature, 0.01},
      {"L1G temperature by file name", l1gTemperature, 1.0},
  };
  for (const auto& c : callers)
    for (const bool highGain : {false, true}) {
      SCOPED_TRACE(std::string(c.caller) + (highGain ? ", high gain" : ", low gain"));
      EXPECT_NEAR(c.run(h, highGain), temperature(kDn, highGain), c.tolerance);
    }
}
