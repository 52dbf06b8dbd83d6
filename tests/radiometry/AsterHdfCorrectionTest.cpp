// Radiometric corrections of ASTER L1B bands read from an HDF4 file written
// by the HDF4 library: the band chosen by number, its stretched 8-bit view
// calibrated, the file name rule, and the thermal grey image as the shown
// result.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/GapForm.h"
#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/RGBForm.h"
#include "formats/hdf/HdfFixtures.h"
#include "radiometry/RadiometryTestSteps.h"
#include "support/Harness.h"

namespace {

// Four large 8-bit groups (VNIR 1, 2, 3N, 3B), then SWIR 4 as 16 bits whose
// columns 0, 100, 1100, 600 stretch to 0, 0, 255, 127.
std::string asterFile(Harness& h, const std::string& name) {
  std::vector<SdDataSet> sets;
  for (int group = 0; group < 4; ++group) {
    sets.push_back({SdDataSet::uint8, 4, 5, [](int, int) { return 7; }});  // not an image set
    sets.push_back({SdDataSet::uint8, 1001, 1000, [group](int, int) { return group + 1; }});
  }
  sets.push_back({SdDataSet::uint16, 700, 800, [](int, int c) {
                    const int values[] = {0, 100, 1100, 600};
                    return values[c % 4];
                  }});
  const std::string path = h.tempPath(name);
  writeSdFile(path, sets);
  return path;
}

}  // namespace

TEST(AsterHdfCorrection, SwirRadianceFromTheStretchedBand) {
  Harness h;
  MainWindow->informationMessagesOn = false;
  ASSERT_TRUE(h.open({asterFile(h, "AST_L1B_00305.hdf")}));
  h.onModal("gapForm", [](TForm*) {
    gapForm->comparisonRadiusTrackBar->setPosition(4);
    gapForm->normalGainRadioButton->setChecked(true);
    gapForm->highGainRadioButton->setChecked(false);
    return mrOk;
  });
  ASSERT_TRUE(h.click("ComputeASTERTOARadiance1"));
  // L = (DN - 1) x 0.2174 (band 4, normal gain), shown x 5 where above 0.
  const TBitmap* shown = ImageForm->Image1->Picture()->Bitmap();
  ASSERT_EQ(shown->Width(), 800);
  const unsigned char* line = shown->ScanLine(0);
  const int step = shown->PixelFormat() == pf8bit ? 1 : 3;
  EXPECT_EQ(line[0], 0);
  EXPECT_EQ(line[2 * step], int(std::min(255.0, std::trunc(254 * 0.2174 * 5))));
  EXPECT_EQ(line[3 * step], int(std::trunc(126 * 0.2174 * 5)));
  // Stretched DN 0 (columns 0 and 1 of every four) gives a negative radiance.
  EXPECT_TRUE(h.logContains("Number of negative reflectances computed is:  280000"));
  EXPECT_EQ(gapForm->Caption(), "Gap Data Form");
}

TEST(AsterHdfCorrection, OnlyAsterL1bFilesAreRead) {
  Harness h;
  MainWindow->informationMessagesOn = false;
  ASSERT_TRUE(h.open({asterFile(h, "scene.hdf")}));
  bool shown = false;
  h.onModal("gapForm", [&](TForm*) {
    shown = true;
    return mrOk;
  });
  ASSERT_TRUE(h.click("ComputeASTERTOAReflectance1"));
  ASSERT_FALSE(h.messages.empty());
  EXPECT_EQ(h.messages.back().text, "Apparently not an ASTER L1B HDF format file");
  EXPECT_FALSE(shown);
}

namespace {

// The picture's bytes, row by row.
std::vector<std::vector<uint8_t>> pictureRows(TForm* window) {
  TBitmap* picture = dynamic_cast<TImage*>(window->FindComponent("Image1"))->Picture()->Bitmap();
  const size_t bytes = size_t(picture->Width()) * (picture->PixelFormat() == pf8bit ? 1 : 3);
  std::vector<std::vector<uint8_t>> rows;
  for (int r = 0; r < picture->Height(); ++r)
    rows.emplace_back(picture->ScanLine(r), picture->ScanLine(r) + bytes);
  return rows;
}

// ASTER TIR band 10 (the eleventh large set), rows of rising levels, run
// with Render Color and Render Image ticked.
void runThermalBand(Harness& h) {
  MainWindow->informationMessagesOn = false;
  std::vector<SdDataSet> sets;
  for (int band = 1; band <= 10; ++band)
    sets.push_back({SdDataSet::uint8, 1001, 1000, [](int, int) { return 1; }});
  sets.push_back({SdDataSet::uint16, 1001, 500, [](int r, int) { return 1000 + 3 * r; }});
  const std::string path = h.tempPath("AST_L1B_00305.hdf");
  writeSdFile(path, sets);
  ASSERT_TRUE(h.open({path}));
  ASSERT_TRUE(MainWindow->colorImageShown);
  h.onModal("gapForm", [](TForm*) {
    gapForm->comparisonRadiusTrackBar->setPosition(10);
    gapForm->colorImageCheckBox->setChecked(true);
    gapForm->RenderImageCheckBox->setChecked(true);
    return mrOk;
  });
  ASSERT_TRUE(h.click("ASTERL1BTIR1"));
}

}  // namespace

// The grey rendering is the shown result, so Flip Image N-S turns it and
// leaves the temperature classes in the colour window as they are.
TEST(AsterHdfCorrection, ThermalGreyImageIsTheOneFlipsTurn) {
  Harness h;
  ASSERT_NO_FATAL_FAILURE(runThermalBand(h));
  const auto grey = pictureRows(ImageForm), colour = pictureRows(RGBForm);
  ASSERT_EQ(grey.size(), 1001u);
  ASSERT_NE(grey.front(), grey.back());
  ASSERT_EQ(colour.size(), 1001u);
  ASSERT_TRUE(h.click("FlipImageNS1"));
  EXPECT_EQ(pictureRows(ImageForm), std::vector(grey.rbegin(), grey.rend()));
  EXPECT_EQ(pictureRows(RGBForm), colour);
}

// The legend beside the temperature classes: Label10, the warmest level, at
// the top beside the red band, down to Label1 beside the violet one.
TEST(AsterHdfCorrection, TemperatureLegendReadsDownFromTheWarmest) {
  Harness h;
  ASSERT_NO_FATAL_FAILURE(runThermalBand(h));
  EXPECT_TRUE(RGBForm->colorBar->Visible());
  EXPECT_TRUE(RGBForm->legendLabels[8]->Visible());
  expectLegendReadsDownward(9);
}
