// The WorldView-2 calibration as the dialog shows it and as the run uses
// it: each band's effective bandwidth and absolute calibration factor are
// entered near the published values (bandwidths about 0.05 micrometres,
// factors about 0.01), read back from the dialog as a person reads them
// (the value label times the power of ten beside it), and the reflectance
// the manual method logs is the published conversion of those numbers,
// computed here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "app/GapForm.h"
#include "app/MainWindow.h"
#include "spectral/analyzer/AnalyzerFixtures.h"
#include "support/Harness.h"
#include "support/LibTiffWrite.h"

namespace {

// Published: solar irradiance, effective bandwidth (micrometres) and
// absolute calibration factor of bands 1 to 8.
const double esun[8] = {1758.2229, 1974.2416, 1856.4104, 1738.4791, 1559.4554, 1342.0695, 1069.7302, 861.2866};
const double bandwidths[8] = {0.0473, 0.0543, 0.0630, 0.0374, 0.0574, 0.0393, 0.0989, 0.0996};
const double factors[8] = {0.009295654, 0.01260825, 0.009713071, 0.005101088,
                           0.01103623,  0.004539619, 0.01224380, 0.009042234};

unsigned dnOf(int band) { return 300u + 25u * unsigned(band); }

// A value label as read: its number times the power of ten its exponent
// label shows beside it (the dialog is answered without being drawn).
double shownNumber(const TLabel* value, const TLabel* exponent) {
  double number = std::atof(value->Caption().c_str());
  if (exponent->Visible()) number *= std::pow(10.0, std::atoi(exponent->Caption().c_str() + 1));
  return number;
}

double logged(const Harness& h, const std::string& start) {
  for (const std::string& line : h.log())
    if (line.rfind(start, 0) == 0) return std::atof(line.c_str() + start.size());
  ADD_FAILURE() << "no line " << start;
  return NAN;
}

}  // namespace

TEST(WorldView2Calibration, ReflectanceTakesTheBandwidthAndFactorTheDialogShows) {
  Harness h;
  MainWindow->informationMessagesOn = false;
  std::vector<std::string> files;
  for (int band = 1; band <= 8; ++band) {
    files.push_back(h.tempPath("wv" + std::to_string(band) + ".tif"));
    writeLibtiffFile(files.back(), {.width = 3, .height = 2, .bits = 16}, LibtiffGeoreference{500000, 4000000, 2, 32612},
                     [band](int, int, int) { return dnOf(band); });
  }
  ASSERT_TRUE(h.open(files));
  answer(h, "spectralCriteriaForm");
  const int elevation = 60, day = 175;
  std::map<int, std::pair<double, double>> shown;  // band -> bandwidth, factor as the dialog shows them
  h.onModal("gapForm", [&](TForm*) {
    gapForm->gapSearchExtentsTrackBar->setPosition(elevation);
    gapForm->gapThresholdTrackBar->setPosition(day);
    const int band = gapForm->comparisonRadiusTrackBar->Position();
    gapForm->ScaleFactorTrackBar->setPosition(int(std::lround(bandwidths[band - 1] * 10000)));
    gapForm->absoluteGainTrackBar->setPosition(int(std::lround(factors[band - 1] * 10000)));
    EXPECT_TRUE(gapForm->ScaleFactorLabel->Visible() && gapForm->absoluteGainLabel->Visible());
    shown[band] = {shownNumber(gapForm->ScaleFactorLabel, gapForm->Label5),
                   shownNumber(gapForm->absoluteGainLabel, gapForm->Label6)};
    gapForm->Button1->Click();
    return mrNone;
  });
  ASSERT_TRUE(h.click("WorldView2ManualMethod"));

  const double pi = std::acos(-1.0);
  // The square of the Earth-Sun distance in astronomical units for the day
  // of the year (Spencer's series for its inverse).
  const double g = 2 * pi * (day - 1) / 365;
  const double dSquared = 1 / (1.000110 + 0.034221 * std::cos(g) + 0.001280 * std::sin(g) +
                               0.000719 * std::cos(2 * g) + 0.000077 * std::sin(2 * g));
  const double sunZenith = (90 - elevation) * pi / 180;
  for (int band = 1; band <= 8; ++band) {
    SCOPED_TRACE("band " + std::to_string(band));
    ASSERT_TRUE(shown.count(band));
    const auto [bandwidth, factor] = shown[band];
    EXPECT_NEAR(bandwidth, bandwidths[band - 1], 0.00006);
    EXPECT_NEAR(factor, factors[band - 1], 0.00006);
    const double radiance = dnOf(band) * factor / bandwidth;
    const double reflectance = pi * radiance * dSquared / (esun[band - 1] * std::cos(sunZenith));
    // The run logs band 6 under the thermal band's words.
    const std::string line = band == 6 ? "Band6 Max Scaled Temperature Value is: "
                                       : "Band" + std::to_string(band) + " Max Reflectane Value is: ";
    EXPECT_NEAR(logged(h, line), reflectance, reflectance * 0.003);
  }
}
