// Approximate surface reflectance from the menu: the dark-area threshold from
// the band's histogram, subtracted, then TOA reflectance shown grey and
// written as a float band file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/GapForm.h"
#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "enhance/BandRatioForm.h"
#include "support/FilesAndCommands.h"
#include "support/Harness.h"
#include "support/LibTiffWrite.h"

TEST(ApproximateReflectance, DarkAreaSubtractedThenReflectance) {
  Harness h;
  MainWindow->informationMessagesOn = false;
  // Levels 1 and 2 hold two pixels each, level 3 holds three, then brighter ones.
  const std::vector<unsigned> levels{1, 1, 2, 2, 3, 3, 3, 100, 150, 200};
  const std::string path = h.tempPath("b1.tif");
  writeLibtiffFile(path, {.width = int(levels.size()), .height = 1}, std::nullopt,
                   [&](int, int c, int) { return levels[size_t(c)]; });
  ASSERT_TRUE(h.open({path}));
  h.onModal("bandRatioForm", [](TForm*) {
    bandRatioForm->CheckBox1->setChecked(false);  // "Compute Cutoff" off
    bandRatioForm->TrackBar1->setPosition(2);
    return mrOk;
  });
  const std::string binary = h.tempPath("reflectance.bin");
  h.onModal("gapForm", [](TForm*) {
    gapForm->LandsatETMRadioButton1->setChecked(true);
    gapForm->OutputFloatToFileCheckBox->setChecked(true);
    return mrOk;
  });
  h.nextSaveDialog(binary);
  ASSERT_TRUE(h.click("LandsatApproximateSurfaceReflectance"));

  EXPECT_TRUE(h.logContains("Selected threshold is:  3"));
  EXPECT_TRUE(h.logContains("Threshold 1 is:  3"));
  // Band 1 of ETM+ at elevation 45, day 175, on DN - 3.
  const std::vector<uint8_t> file = readBytes(binary);
  ASSERT_EQ(file.size(), 8u + 4 * levels.size());
  for (size_t c = 0; c < levels.size(); ++c) {
    const double dn = levels[c] > 3 ? levels[c] - 3.0 : 0.0;
    const double d = 1.01577;
    const double expected = M_PI * (dn * 0.775683 - 6.199997) * d * d / (1997 * std::cos(M_PI / 4));
    float stored;
    std::memcpy(&stored, file.data() + 8 + 4 * c, 4);
    EXPECT_NEAR(stored, expected, 1e-4) << c;
  }
  // Shown as trunc(reflectance x 500), negatives black.
  const TBitmap* shown = ImageForm->Image1->Picture()->Bitmap();
  ASSERT_EQ(shown->Width(), int(levels.size()));
  const unsigned char* line = shown->ScanLine(0);
  const int step = shown->PixelFormat() == pf8bit ? 1 : 3;
  EXPECT_EQ(line[0], 0);
  const double top = M_PI * (197 * 0.775683 - 6.199997) * 1.01577 * 1.01577 / (1997 * std::cos(M_PI / 4));
  EXPECT_EQ(line[9 * step], int(std::min(255.0, std::trunc(top * 500))));
  EXPECT_EQ(gapForm->Caption(), "Gap Data Form");
  EXPECT_EQ(bandRatioForm->TrackBar1->Max(), 255);
}
