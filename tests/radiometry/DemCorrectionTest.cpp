// Elevation models: the shadow kernel's geometry against the sun, the I16
// display, and the two colour corrections run from the menu with a colour
// GeoTIFF in slot 1 and a signed 16-bit DEM in slot 2.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/RGBForm.h"
#include "imageops/GraphicsProcessor.h"
#include "radiometry/DemMethodForm.h"
#include "radiometry/ShadowAdjustForm.h"
#include "support/BandArray.h"
#include "support/Harness.h"
#include "support/LibTiffWrite.h"

namespace {

uint16_t signedWord(int metres) { return static_cast<uint16_t>(static_cast<int16_t>(metres)); }

// How much the shadow kernel adds to a level-100 pixel at (0, 0) of a 3 x 3
// band whose DEM rises by `east` per column and `south` per row.
int brightened(int east, int south, int sunElevation, int sunAzimuth) {
  BandArray<uint16_t> dem(3, 3, [&](int r, int c) { return signedWord(1000 + c * east + r * south); });
  BandArray<unsigned char> band(3, 3, [](int, int) { return 100; });
  const float toRadians = float(M_PI / 180);
  graphicsProcessor().demShadowBrightening8(band.rowsPointer(), dem.rowsPointer(), 3, 3, 3, 3, 30,
                                            sunAzimuth * toRadians, sunElevation * toRadians, 30);
  return band.at(0, 0) - 100;
}

}  // namespace

TEST(DemShadowKernel, SlopesFacingTheSunAreBrightenedLeast) {
  // Flat ground: cos = sin(elevation).
  EXPECT_EQ(brightened(0, 0, 90, 180), 0);
  EXPECT_EQ(brightened(0, 0, 0, 180), 30);
  // Sun in the south (azimuth 180) at 30 degrees; rows run south.
  const int facingSouth = brightened(0, -20, 30, 180), facingNorth = brightened(0, 20, 30, 180);
  EXPECT_LT(facingSouth, facingNorth);
  EXPECT_EQ(facingNorth, 30);  // turned away: no light at all
  // Sun in the east (azimuth 90): the east-facing slope falls to the east.
  const int facingEast = brightened(-20, 0, 30, 90), facingWest = brightened(20, 0, 30, 90);
  EXPECT_LT(facingEast, facingWest);
  // A void cell leaves its pixel alone.
  BandArray<uint16_t> dem(2, 2, [](int, int) { return signedWord(-32768); });
  BandArray<unsigned char> band(2, 2, [](int, int) { return 100; });
  graphicsProcessor().demShadowBrightening8(band.rowsPointer(), dem.rowsPointer(), 2, 2, 2, 2, 30,
                                            0, 0, 30);
  EXPECT_EQ(band.at(0, 0), 100);
}

TEST(DemHazeKernel, SignedElevationsAgainstTheFormula) {
  // p' = p - w p^e (H - h) / H with h read as signed metres.
  BandArray<uint16_t> dem(1, 3, [](int, int c) {
    return signedWord(c == 0 ? -10 : c == 1 ? 6000 : -32768);
  });
  BandArray<unsigned char> band(1, 3, [](int, int) { return 100; });
  graphicsProcessor().demHazeReduction8(band.rowsPointer(), dem.rowsPointer(), 1, 3, 1, 3, 0.5f,
                                        5.5f, 6000);
  EXPECT_EQ(band.at(0, 0), int(100 - 5.5 * std::sqrt(100.0) * 6010 / 6000));
  EXPECT_EQ(band.at(0, 1), 100);  // at the reference height
  EXPECT_EQ(band.at(0, 2), 100);  // void
}

namespace {

std::string colourFile(Harness& h) {
  const std::string path = h.tempPath("colour.tif");
  writeLibtiffFile(path, {.width = 4, .height = 3, .samples = 3}, std::nullopt,
                   [](int r, int c, int s) { return unsigned(60 + 10 * r + 5 * c + 40 * s); });
  return path;
}

std::string demFile(Harness& h, int bits = 16) {
  const std::string path = h.tempPath("dem.tif");
  writeLibtiffFile(path, {.width = 4, .height = 3, .bits = bits}, std::nullopt,
                   [bits](int r, int c, int) { return bits == 16 ? unsigned(signedWord(100 * (r + c) - 10)) : 7u; });
  return path;
}

std::vector<int> rgbPixel(int r, int c) {
  const unsigned char* line = RGBForm->Image1->Picture()->Bitmap()->ScanLine(r);
  return {line[3 * c], line[3 * c + 1], line[3 * c + 2]};
}

}  // namespace

TEST(DemCommands, HazeWithZeroWeightsKeepsTheImageAndHoldsTheDem) {
  Harness h;
  MainWindow->informationMessagesOn = false;
  ASSERT_TRUE(h.open({colourFile(h), demFile(h)}));
  h.onModal("Form46", [](TForm*) {
    for (TTrackBar* bar : Form46->weightTrackBars) bar->setPosition(0);
    return mrOk;
  });
  ASSERT_TRUE(h.click("HormannDEMMethod"));
  ASSERT_EQ(RGBForm->Image1->Picture()->Bitmap()->Width(), 4);
  // libtiff's samples are red, green, blue; the picture holds blue, green, red.
  EXPECT_EQ(rgbPixel(2, 3), (std::vector<int>{60 + 20 + 15 + 80, 60 + 20 + 15 + 40, 60 + 20 + 15}));
  ASSERT_NE(MainWindow->bandSlot1Words, nullptr);
  EXPECT_EQ(static_cast<int16_t>(MainWindow->bandSlot1Words[0][0]), -10);
  EXPECT_TRUE(MainWindow->findMenuItem("GeoTiff2")->Enabled());
  EXPECT_TRUE(MainWindow->elevationTextBox->Visible());
}

TEST(DemCommands, ShadowWithAnEightBitDemIsRefusedBeforeAnyCorrection) {
  Harness h;
  MainWindow->informationMessagesOn = false;
  ASSERT_TRUE(h.open({colourFile(h), demFile(h, 8)}));
  h.onModal("Form47", [](TForm*) { return mrOk; });
  RGBForm->Image1->Picture()->Bitmap()->setSize(0, 0);
  ASSERT_TRUE(h.click("ShadowReduction"));
  ASSERT_FALSE(h.messages.empty());
  EXPECT_EQ(h.messages.back().text, "Wrong file type.  This utility needs 16-bit input data.");
  EXPECT_EQ(RGBForm->Image1->Picture()->Bitmap()->Width(), 0);
}

TEST(DemCommands, DisplayI16ElevationImage) {
  Harness h;
  MainWindow->informationMessagesOn = false;
  ASSERT_TRUE(h.open({demFile(h)}));
  ASSERT_TRUE(h.click("DisplayGeoTiffI16ElevationImage"));
  ASSERT_NE(MainWindow->bandSlot1Words, nullptr);
  EXPECT_EQ(static_cast<int16_t>(MainWindow->bandSlot1Words[2][3]), 490);
  EXPECT_TRUE(MainWindow->demWordsHeld);
  EXPECT_EQ(ImageForm->Image1->Picture()->Bitmap()->Width(), 4);
  EXPECT_TRUE(MainWindow->findMenuItem("GeoTiff1")->Enabled());
  EXPECT_TRUE(h.logContains(MainWindow->fileNameSlots[0]));
}
