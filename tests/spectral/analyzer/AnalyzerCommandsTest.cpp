// The 42 Spectral Analysis and Change Analysis commands from the menu, with
// no files open: the hint (shown always or only with Information Messages),
// the menu group the command disables, and the engine and mode that run,
// seen from the first form the engine shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GapForm.h"
#include "app/MainWindow.h"
#include "spectral/analyzer/SpectralCriteriaForm.h"
#include "support/Harness.h"

namespace {

struct CommandCase {
  const char* item;
  char engine;  // 'A' or 'B'
  int analysisType;
  int hint;  // 0 for none
  bool always;
  const char* groupProbe;  // an item of the disabled group no engine disables itself; null for none
};

const char* const hintTexts[19] = {
    "",
    "This utility wants Landsat bands 1, 2, 3, 4, 5 and 7, or Landsat bands 1,2,3,4,5,6 and 7 in the specified "
    "order.",
    "This utility wants Landsat bands 1, 2, 3, 4, 5 and 7 in the specified order.",
    "This utility wants Landsat Reflectance bands 1, 2, 3, 4, 5 and 7, or Landsat bands 1,2,3,4,5,6 and 7 in the "
    "specified order.",
    "This utility wants Landsat Reflectance bands 1, 2, 3, 4, 5 and 7, or Landsat bands 1,2,3,4,5,6, 7 and 9 in "
    "the specified order.",
    "This utility wants Landsat 8 bands 1, 2, 3, 4, 5, 6, 7 and 8, in the specified order.",
    "This utility wants SPOT bands 1, 2, 3 and 4 in the specified order.",
    "This utility wants ASTER SWIR bands 4,5,6,7,8,9 in the specified order.",
    "This utility wants ASTER SWIR bands 1,2,3,4,5,6,7,8,9 in the specified order.",
    "This utility wants one bundled ASTER HDF file with SWIR bands 4,5,6,7,8,9.",
    "This utility wants WorldView-2 bands 1,2,3,4,5,6,7 snd 8 in the specified order.",
    "This utility wants EO-1 ALI bands 2,3,4,5,6,7,8,9,10 in the specified order.",
    "This utility wants NAIP DN bands 1, 2, 3 and 4 in that order.",
    "This utility wants Sequoia bands Green, NIR, Red and REG in the specified order.",
    "This utility wants Red Edge bands Blue, Green, NIR, Red and REG in the specified order.",
    "This utility wants one bundled RapidEye GeoTiff file with bands 1,2,3,4,5.",
    "This utility wants one bundled MODIS HDF file with bands 1,2,3,4,5, 6 and 7.",
    "This utility wants two groups of Landsat bands 1, 2, 3, 4, 5 and 7 (Group 1) and bands 1, 2, 3, 4, 5 and 7 "
    "(Group 2) in that exact order.",
    "This utility wants two groups of 16-bit Landsat reflectance bands 1, 2, 3, 4, 5 and 7 (Group 1) and bands 1, "
    "2, 3, 4, 5 and 7 (Group 2) in that exact order."};

const CommandCase cases[] = {
    {"Manual3", 'B', 2304, 14, true, "FiveFiles1"},
    {"Euclidian1", 'B', 2303, 14, true, "FiveFiles1"},
    {"SpectralAngle6", 'B', 2305, 14, true, "FiveFiles1"},
    {"ManualInput3", 'B', 301, 13, true, "fourFiles"},
    {"E1", 'B', 1302, 13, true, "fourFiles"},
    {"SpectralAngle5", 'B', 1303, 13, true, "fourFiles"},
    {"LandsatManualInput", 'A', 1, 1, false, nullptr},
    {"LandsatDNEuclidianDistance", 'A', 5, 1, true, nullptr},
    {"SpectralAngleMapper1", 'A', 500, 2, true, nullptr},
    {"LandsatReflectanceManual", 'A', 3, 3, true, nullptr},
    {"LandsatReflectanceEuclidean", 'A', 7, 3, true, nullptr},
    {"SpectralAngleMapper2", 'A', 700, 3, true, nullptr},
    {"ManualInput1", 'A', 302, 3, true, nullptr},
    {"EuclideanDistance2", 'A', 301, 4, true, nullptr},
    {"SpectralAngle1", 'A', 303, 5, true, nullptr},
    {"SPOTManualMethod", 'B', 8, 6, false, nullptr},
    {"SPOTEuclideanDistance", 'B', 9, 6, false, nullptr},
    {"SPOTSpectralAngle1", 'B', 900, 6, false, nullptr},
    {"ManualInputASTER", 'A', 2, 7, false, nullptr},
    {"EuclidianDistanceASTER", 'A', 6, 7, false, nullptr},
    {"SpectralAngle2", 'A', 600, 7, false, nullptr},
    {"NineASTERManual", 'A', 22, 8, false, "NineDNBandFiles"},
    {"NineASTEREuclidean", 'A', 66, 8, false, "NineDNBandFiles"},
    {"ManualInput2", 'A', 222, 9, false, nullptr},
    {"EuclideanDistance3", 'A', 666, 9, false, nullptr},
    {"WorldView2ManualMethod", 'A', 9, 10, false, nullptr},
    {"WorldView2EuclidianDistance", 'A', 10, 10, false, nullptr},
    {"ManualMethod1", 'A', 99, 10, false, "DigitalGlobe16Bit"},
    {"EuclideanDistance1", 'A', 100, 10, false, "DigitalGlobe16Bit"},
    {"EO1ManualMethod", 'A', 4, 11, false, nullptr},
    {"EO1EuclideanDistance", 'A', 8, 11, false, "NineDNBandFiles"},
    {"NAIPManualMethod1", 'B', 45, 12, false, nullptr},
    {"NAIPEuclideanDistance1", 'B', 44, 12, false, nullptr},
    {"NAIPSpectralAngle1", 'B', 440, 12, false, nullptr},
    {"Manual1", 'A', 224, 15, false, "DisplayOneFile"},
    {"EuclideanDistance4", 'A', 227, 15, false, "DisplayOneFile"},
    {"SpectralAngle3", 'A', 228, 15, false, "DisplayOneFile"},
    {"Manual2", 'A', 1002, 16, false, "DisplayOneFile"},
    {"EuclideanDistance5", 'A', 1001, 16, false, "DisplayOneFile"},
    {"SpectralAngle4", 'A', 1003, 16, false, "DisplayOneFile"},
    {"N12FileEuclideanDistance1", 'A', 200, 17, false, nullptr},
    {"N12FileEuclideanDistance16bit1", 'A', 201, 18, false, nullptr},
};

// What the first form the engine showed saw.
struct Seen {
  std::string form;
  int analysisType = 0;
  bool parameterCancelShown = true;
  bool probeEnabled = true;
};

}  // namespace

TEST(AnalyzerCommands, HintGroupAndEngineOfEveryCommand) {
  Harness h;
  const std::vector<std::string> probes = {"FiveFiles1", "fourFiles", "NineDNBandFiles", "DigitalGlobe16Bit",
                                           "DisplayOneFile"};
  for (bool informationOn : {true, false}) {
    for (const CommandCase& c : cases) {
      SCOPED_TRACE(std::string(c.item) + (informationOn ? " info on" : " info off"));
      MainWindow->informationMessagesOn = informationOn;
      for (const std::string& probe : probes) h.menuItem(probe)->setEnabled(true);
      h.menuItem(c.item)->setEnabled(true);
      h.messages.clear();
      h.modalForms.clear();
      Seen seen;
      const std::string probe = c.groupProbe ? c.groupProbe : "DisplayOneFile";
      auto record = [&](TForm* form) {
        if (seen.form.empty()) {
          seen.form = form->Name();
          seen.analysisType = spectralCriteriaForm->getAnalysisType();
          seen.parameterCancelShown = gapForm->Button2->Visible();
          seen.probeEnabled = h.menuItem(probe)->Enabled();
        }
        // Cancel wherever the form offers it: the run ends without reading files.
        if (TButton* cancel = dynamic_cast<TButton*>(form->FindComponent("Button2")); cancel && cancel->Visible())
          cancel->Click();
        return mrNone;
      };
      h.onModal("spectralCriteriaForm", record);
      h.onModal("gapForm", record);
      const int typeBefore = spectralCriteriaForm->getAnalysisType();
      ASSERT_TRUE(h.click(c.item));

      const bool hinted = c.always || informationOn;
      EXPECT_EQ(!h.messages.empty() && h.messages.front().text == hintTexts[c.hint], hinted);
      if (c.analysisType == 201) {
        // Neither form: the run goes on to the empty slots and refuses them,
        // which gives the criteria form back as the run found it.
        EXPECT_TRUE(seen.form.empty());
        EXPECT_EQ(spectralCriteriaForm->getAnalysisType(), typeBefore);
        continue;
      }
      EXPECT_EQ(seen.form, c.analysisType == 200 ? "gapForm" : "spectralCriteriaForm");
      if (c.engine == 'A') {
        EXPECT_EQ(seen.analysisType, c.analysisType);
        EXPECT_TRUE(seen.parameterCancelShown);
      } else {
        EXPECT_FALSE(seen.parameterCancelShown);  // engine B hides the parameter form's Cancel
      }
      // Disabled before the first form (the four-band engine disables its
      // own group anyway, so the Sequoia manual command's later moment does
      // not show here).
      EXPECT_EQ(seen.probeEnabled, !c.groupProbe);
      // Cancelled before any result: the group is given back.
      EXPECT_TRUE(h.menuItem(probe)->Enabled());
      EXPECT_TRUE(gapForm->Button2->Visible());
    }
  }
}
