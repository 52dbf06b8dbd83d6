// XIONG Five File (Automatic Method): the pan band corrected by the near
// infrared, then the standard HSI transform, from the menu.
#include <gtest/gtest.h>

#include <cmath>

#include "CommandFixture.h"
#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "display/DisplayFixtures.h"
#include "pansharpen/PanSharpenForm.h"

namespace {
// Blue, green, red, pan and near infrared; the colour bands may have a
// shape of their own.
std::vector<std::string> writeFiveBands(const Harness& h, int rows, int columns, int panRows,
                                        int panColumns, int colourRows = 0,
                                        int colourColumns = 0) {
  // A zero colourRows or colourColumns falls back to rows or columns, each on its own, so the
  // usual call gives colour bands of the near infrared's shape.
  auto paths = writeFourBands(h, colourRows ? colourRows : rows,
                              colourColumns ? colourColumns : columns, panRows, panColumns,
                              flat(90), flat(60), flat(30), flat(100));
  paths.push_back(h.tempPath("nir.tif"));
  // Always rows x columns, even when the colour bands have their own shape; that is how a test
  // gets a set that disagrees with itself. The near infrared goes last, as the fifth path.
  writeBand(paths.back(), rows, columns, 30, flat(40));
  return paths;
}

// Answers the form with the display switch off, so the result stays in the scratch plane files the
// tests read; a displayed result has its planes removed. Call it before the click that opens the
// form.
void keepPlanes(Harness& h) {
  h.onModal("PanSharpenForm", [](TForm*) {
    PanSharpenForm->panImageCheckBox->setChecked(false);
    return mrOk;
  });
}
}  // namespace

TEST(FiveFileCommands, XiongSetOfTwiceThePanSizeIsSharpened) {
  Harness h;
  // 15 pan columns are one short of twice 8, and the set must still count as doubled, with the
  // result keeping the odd width: 16 x 15 = 240 bytes, one per pixel.
  ASSERT_TRUE(h.open(writeFiveBands(h, 8, 8, 16, 15)));
  keepPlanes(h);
  ASSERT_TRUE(h.click("FiveFiles1"));
  EXPECT_EQ(readBytes(scratchPath("rArrayScratchFile.bin")).size(), 16u * 15u);
  EXPECT_TRUE(h.main()->panResultDoubled);
  EXPECT_EQ(h.main()->currentColumns, 15);
  EXPECT_TRUE(h.logContains("Subtracting client array"));
  EXPECT_TRUE(h.log().back().rfind("Elapsed processing time: ", 0) == 0);
}

TEST(FiveFileCommands, FourTimesWithNearestNeighbourSwitchesToLaplacian) {
  Harness h;
  ASSERT_TRUE(h.open(writeFiveBands(h, 8, 8, 32, 32)));
  keepPlanes(h);
  // With the processing routines on, the options dialog keeps what is chosen in it.
  h.main()->imageProcessingCheck->setChecked(true);
  h.onModal("imageProcessingInputBox", [](TForm*) {
    imageProcessingInputBox->Offset->setChecked(true);
    return mrOk;
  });
  ASSERT_TRUE(h.click("FiveFiles1"));
  TimageProcessingInputBox* box = imageProcessingInputBox;
  // The dialog was answered with Offset, so finding Laplacian checked here shows that the command
  // itself changed the choice at this ratio (32 / 8 = 4).
  EXPECT_TRUE(box->Laplacian->Checked());
  EXPECT_TRUE(box->laplacianCheckBox->Checked());
  EXPECT_EQ(box->laplacianComboBox->Text(), "40");
  EXPECT_TRUE(h.main()->panResultQuadrupled);
  EXPECT_EQ(readBytes(scratchPath("gArrayScratchFile.bin")).size(), 32u * 32u);
}

// Colour bands that do not match the near infrared (files of the same length,
// another shape) are refused with a message at every ratio.
TEST(FiveFileCommands, ColourBandsOfAnotherSizeAreRefusedAtThreeTimes) {
  Harness h;
  // 4 x 16 and 8 x 8 both hold 64 samples, so only a comparison of rows and columns can tell these
  // bands from the near infrared. The pan band's 24 is three times 8.
  ASSERT_TRUE(h.open(writeFiveBands(h, 8, 8, 24, 24, 4, 16)));
  keepPlanes(h);
  ASSERT_TRUE(h.click("FiveFiles1"));
  EXPECT_TRUE(h.messageShown("Unexpected row and column sizes.  Check your input files."));
  EXPECT_TRUE(readBytes(scratchPath("rArrayScratchFile.bin")).empty());
  EXPECT_FALSE(h.main()->panResultTripled);
  // A refused set stays open, so closing it must still work.
  ASSERT_TRUE(h.click("Close1"));
}

TEST(FiveFileCommands, UpperCaseBitmapNamesTakeNoPath) {
  Harness h;
  std::vector<std::string> paths;
  for (const char* name : {"b.BMP", "g.BMP", "r.BMP", "p.BMP", "n.BMP"}) {
    paths.push_back(h.tempPath(name));
    // Two signature bytes with no header behind them: the test is about how the names are routed,
    // not about reading pixels.
    writeBytes(paths.back(), {'B', 'M'});
  }
  ASSERT_TRUE(h.open(paths));
  // The skip leaves the test at once, so the message below is checked only when the menu offers
  // the set.
  if (!h.menuItem("FiveFiles1")->Enabled()) GTEST_SKIP() << "the set is not offered";
  ASSERT_TRUE(h.click("FiveFiles1"));
  EXPECT_TRUE(h.messageShown("Illegal L1G file.  Check your input files."));
}

// AJISANE Simple on flat bands: the radius takes the intensity's level, the
// angles keep each band's share of the four-band vector.
TEST(FiveFileCommands, AjisaneSimpleKeepsTheAnglesAndRestoresThePreset) {
  Harness h;
  ASSERT_TRUE(h.open(writeFiveBands(h, 8, 8, 16, 16)));
  keepPlanes(h);
  ASSERT_TRUE(h.click("AJISANESimple"));
  const auto r = readBytes(scratchPath("rArrayScratchFile.bin")),
             g = readBytes(scratchPath("gArrayScratchFile.bin")),
             b = readBytes(scratchPath("bArrayScratchFile.bin"));
  ASSERT_EQ(r.size(), 256u);
  // The division is done in int before the conversion to double. It is exact here, 220 / 4 = 55,
  // but levels whose sum is not a multiple of 4 would be truncated.
  const double intensity = (90 + 60 + 30 + 40) / 4;
  const double norm = std::sqrt(90.0 * 90 + 60 * 60 + 30 * 30 + 40 * 40);
  // With norm = sqrt(14200), about 119.2, the expected levels are about 41.5 for blue, 27.7 for
  // green and 13.8 for red; the tolerance of 3 leaves room for rounding on the way.
  EXPECT_NEAR(b[100], intensity * 90 / norm, 3);
  EXPECT_NEAR(g[100], intensity * 60 / norm, 3);
  EXPECT_NEAR(r[100], intensity * 30 / norm, 3);
  EXPECT_EQ(h.main()->photometric, 2);
  for (const char* item : {"jpg2", "bmp1", "GeoTiff2", "Close1"})
    EXPECT_TRUE(h.menuItem(item)->Enabled()) << item;
  EXPECT_TRUE(h.main()->panResultDoubled);
  TimageProcessingInputBox* box = imageProcessingInputBox;
  EXPECT_FALSE(box->nonlinearHistogramAdjustButton->Checked());
  EXPECT_EQ(box->sharpnessTrackBar->Position(), 150);
  EXPECT_EQ(box->contrastAdjustTrackBar->Position(), 980);
  EXPECT_TRUE(box->intensityArrayComboBox->Enabled());
  EXPECT_FALSE(PanSharpenForm->LandsatEnhancementCheckBox->Visible());
  for (const std::string& line : h.log())
    EXPECT_NE(line.rfind("Elapsed processing time: ", 0), 0u) << "AJISANE logs no elapsed time";
  EXPECT_TRUE(readBytes(scratchPath("phi1ArrayScratchFile.bin")).empty());
}

TEST(FiveFileCommands, EnhgSetIsBoostedAndSharpened) {
  Harness h;
  auto paths = writeFourBands(h, 8, 8, 16, 16, flat(90), flat(60), flat(20), flat(100));
  paths.push_back(h.tempPath("nir.tif"));
  writeBand(paths.back(), 8, 8, 30, flat(120));
  ASSERT_TRUE(h.open(paths));
  keepPlanes(h);
  ASSERT_TRUE(h.click("ENHG1"));
  EXPECT_EQ(readBytes(scratchPath("gArrayScratchFile.bin")).size(), 256u);
  EXPECT_TRUE(h.main()->panResultDoubled);
  // The whole list is compared, so an extra, missing or reordered form fails the test.
  EXPECT_EQ(h.modalForms, (std::vector<std::string>{"PanSharpenForm", "Form43"}));
  EXPECT_TRUE(h.log().back().rfind("Elapsed processing time: ", 0) == 0);
}

TEST(FiveFileCommands, EnhgBitmapSetKeepsItsRatioForTheSaves) {
  Harness h;
  std::vector<std::string> paths;
  const int sizes[5] = {8, 8, 8, 16, 8};
  const char* names[5] = {"b.bmp", "g.bmp", "r.bmp", "p.bmp", "n.bmp"};
  for (int k = 0; k < 5; ++k) {
    paths.push_back(h.tempPath(names[k]));
    // k is captured by value, which gives each file its own flat level: 20, 40, 60, 80 for the pan
    // band and 100. Only the fourth entry of sizes is 16, which makes the ratio two.
    writeBmp24(paths.back(), sizes[k], sizes[k], [k](int, int, int) { return 20 + 20 * k; });
  }
  ASSERT_TRUE(h.open(paths));
  keepPlanes(h);
  ASSERT_TRUE(h.click("ENHG1"));
  EXPECT_EQ(readBytes(scratchPath("rArrayScratchFile.bin")).size(), 256u);
  EXPECT_TRUE(h.main()->panResultDoubled) << "a pan-size result needs its ratio for the saves";
}
