// The point-spectrum plot of every generator of the menu, run as a person
// runs it: the generator with the files it takes, pixels picked in both
// groups on the windows it shows, OK and every dialog answered. Each plot
// is drawn whole on a picture as large as its window, every band the log
// reports has its label and average on it, and no text runs into another.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "CommandSights.h"
#include "SpectrumPicks.h"
#include "SpectrumPlotRows.h"
#include "app/MainWindow.h"
#include "enhance/XyScatterPlotForm.h"
#include "spectral/points/SpectralForm.h"
#include "support/DrawnTexts.h"

const std::vector<std::string> spectrumPlotGenerators = {
    "SixDNBands",     "SixReflectanceBands", "EightLandsat8Bands2", "SixASTERDNBands",  "NineASTERDNBands",
    "OneBundledHDFFile1", "Four12BitBands1", "Five12BitBands1",   "Five16BitBundledGeoTiffFile1",
    "Seven16BitBundledHDFFile1", "FourSPOTDNFiles", "Four8BitDNFiles1", "NineDNBandFiles", "DigitalGlobe16Bit",
    "Eight8BitBands1"};

namespace {

// The positions whose statistics the log reports from line `from` on, with the average.
std::vector<std::pair<int, std::string>> loggedAverages(const std::vector<std::string>& log, size_t from) {
  std::vector<std::pair<int, std::string>> averages;
  for (size_t i = from; i + 3 < log.size(); ++i) {
    int position = 0;
    char colon = 0;
    if (std::sscanf(log[i].c_str(), "Band %d%c", &position, &colon) == 2 && colon == ':' &&
        log[i + 3].rfind("avg= ", 0) == 0)
      averages.emplace_back(position, log[i + 3].substr(5));
  }
  return averages;
}

// The significant digits a number's text shows.
int shownDigits(const std::string& text) {
  int digits = 0;
  bool leading = true;
  for (char c : text.substr(0, text.find_first_of("Ee"))) {
    if (c < '0' || c > '9') continue;
    if (c != '0') leading = false;
    if (!leading) ++digits;
  }
  return std::max(digits, 1);
}

// The plot shows each logged band: its label under the axis and its
// average, the logged value to the digits drawn.
void checkBands(const std::string& where, const TImage* image,
                const std::vector<std::pair<int, std::string>>& averages, std::set<std::string>& faults) {
  const std::vector<TDrawnText>& drawn = const_cast<TImage*>(image)->Picture()->Bitmap()->drawnTexts();
  for (const auto& [position, logged] : averages) {
    const int x = 20 + 70 * position;
    const std::string band = std::to_string(position);
    bool labelled = false, averaged = false;
    for (const TDrawnText& t : drawn) {
      labelled = labelled || (t.text == band && t.rect.Left == x);
      if (t.rect.Left != x || t.text.rfind("avg= ", 0) != 0) continue;
      const std::string shown = t.text.substr(5);
      char rounded[64];
      std::snprintf(rounded, sizeof rounded, "%.*g", shownDigits(shown), std::stod(logged));
      averaged = std::stod(shown) == std::stod(rounded);
      if (!averaged) faults.insert(where + "band " + band + " shows \"" + t.text + "\" for the logged " + logged);
    }
    if (!labelled) faults.insert(where + "band " + band + " has no label at x = " + std::to_string(x));
    if (!averaged) faults.insert(where + "band " + band + " has no average at x = " + std::to_string(x));
  }
}

// The generators plotted here: every one but the two HDF sets, whose
// files (ASTER L1B groups, MODIS tiles) run to megapixels: they plot the
// positions of the ASTER DN and seven-band Landsat sets, checked here, and
// tests/spectral/points/HdfSetsTest.cpp runs them.
std::vector<std::string> plottedHere() {
  std::vector<std::string> rows;
  for (const std::string& item : spectrumPlotGenerators)
    if (item != "OneBundledHDFFile1" && item != "Seven16BitBundledHDFFile1") rows.push_back(item);
  return rows;
}

class SpectrumPlots : public ::testing::TestWithParam<std::string> {};

TEST_P(SpectrumPlots, AreDrawnWholeWithEveryBandAndTextsApart) {
  SightHarness h;
  ASSERT_TRUE(h.click("Off1"));
  const Reach& row = rowOf(GetParam());
  if (GetParam() == "Five16BitBundledGeoTiffFile1") {
    reachRow(h, row, {rapidEyeBundle(h)});
    ASSERT_TRUE(h.click(row.item));
  } else {
    ASSERT_TRUE(h.run(row));
  }
  ASSERT_TRUE(spectralForm->Visible()) << "the generator arms no Point Spectrum Form";
  const size_t from = h.log().size();
  pickBothGroupsAndOk();
  ASSERT_TRUE(xyScatterPlotForm->Visible());

  // Group 1's bands in rising positions, then group 2's, when plotted.
  const std::vector<std::pair<int, std::string>> all = loggedAverages(h.log(), from);
  ASSERT_FALSE(all.empty()) << "no band statistics logged";
  size_t split = 1;
  while (split < all.size() && all[split].first > all[split - 1].first) ++split;
  const std::vector<std::pair<int, std::string>> group1(all.begin(), all.begin() + long(split));
  const std::vector<std::pair<int, std::string>> group2(all.begin() + long(split), all.end());
  std::set<std::string> faults;
  xyScatterPlotForm->Image21->Click();
  checkDrawnTexts(GetParam() + " group 1: ", xyScatterPlotForm, faults);
  checkBands(GetParam() + " group 1: ", xyScatterPlotForm->Image1, group1, faults);
  if (!group2.empty()) {
    xyScatterPlotForm->Image22->Click();
    checkDrawnTexts(GetParam() + " group 2: ", xyScatterPlotForm, faults);
    checkBands(GetParam() + " group 2: ", xyScatterPlotForm->Image3, group2, faults);
    xyScatterPlotForm->Image21->Click();
  }
  // The readout under the mouse, at the top of the plot, beside its caption.
  xyScatterPlotForm->Image1->mouseMove(300, 21);
  checkDrawnTexts(GetParam() + " readout: ", xyScatterPlotForm, faults);
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

INSTANTIATE_TEST_SUITE_P(Generators, SpectrumPlots, ::testing::ValuesIn(plottedHere()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
