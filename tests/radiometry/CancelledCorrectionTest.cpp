// Cancel on the TOA Reflectance Data Form, "Output Float to File" ticked:
// the correction ends there. No file name is asked, nothing is drawn, and
// the run is known to have ended early. The same command again, answered
// OK, draws its grey image; Cancel in the float file's save dialog then
// writes no file and the command goes on to its result.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "app/GapForm.h"
#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "formats/l1g/L1gMetadataFixture.h"
#include "radiometry/RadiometryTestSteps.h"
#include "support/FilesAndCommands.h"
#include "support/Harness.h"
#include "support/LibTiffWrite.h"

namespace {

std::string grayTiff(Harness& h) {
  const std::string path = h.tempPath("b1.tif");
  writeLibtiffFile(path, {.width = 6, .height = 1}, LibtiffGeoreference{500000, 4000000, 30, 32612},
                   [](int, int c, int) { return unsigned(40 + 30 * c); });
  return path;
}

std::string l1gBand(Harness& h) {
  writeMetadataFile(metadataFileName(h.tempDir()), sceneKeys(1, 6));
  const std::string path = l1gBandFileName(h.tempDir(), "10");
  writeBytes(path, {40, 70, 100, 130, 160, 190});
  return path;
}

}  // namespace

TEST(CancelledCorrection, EndsThereAndTheSameCommandAgainGoesOnPastACancelledFileName) {
  const struct {
    const char* item;
    std::function<std::string(Harness&)> band;
  } cases[] = {{"ComputeLandsatTOARadiance", grayTiff},
               {"ComputeLandsatTOAReflectance", l1gBand},
               {"LandsatApproximateSurfaceReflectance", grayTiff}};
  Harness h;
  MainWindow->informationMessagesOn = false;
  // The dark-area threshold is asked first; its form has no Cancel.
  h.onModal("bandRatioForm", [](TForm*) { return mrOk; });
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(h.tempDir());
  int checked = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    h.menuItem("Close1")->setEnabled(true);
    ASSERT_TRUE(h.click("Close1"));
    ASSERT_TRUE(h.open({c.band(h)}));
    const int earlyEnds = Application->earlyEnds();
    const size_t names = h.saveNamesOffered.size();
    answerDialog(h, [] { gapForm->OutputFloatToFileCheckBox->setChecked(true); }, "Button2");
    ASSERT_TRUE(h.click(c.item));
    EXPECT_GT(Application->earlyEnds(), earlyEnds) << "the run is not known to have ended early";
    EXPECT_EQ(h.saveNamesOffered.size(), names) << "a file name asked after the Cancel";
    EXPECT_FALSE(ImageForm->Visible());
    EXPECT_TRUE(h.menuItem(c.item)->Enabled());

    const int before = Application->earlyEnds();
    answerDialog(h, [] {
      gapForm->OutputFloatToFileCheckBox->setChecked(true);
      gapForm->RenderImageCheckBox->setChecked(true);
    });
    h.nextSaveDialog("");
    ASSERT_TRUE(h.click(c.item));
    EXPECT_EQ(h.saveNamesOffered.size(), names + 1) << "the float file's name is asked once";
    EXPECT_EQ(Application->earlyEnds(), before) << "the cancelled file name ended the run";
    EXPECT_TRUE(ImageForm->Visible());
    EXPECT_FALSE(std::filesystem::exists("temp")) << "a file written under no name chosen";
    ++checked;
  }
  std::filesystem::current_path(cwd);
  std::cout << checked << " of " << std::size(cases) << " commands checked\n";
}
