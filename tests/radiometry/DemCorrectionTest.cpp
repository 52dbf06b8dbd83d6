// Elevation models: the shadow kernel's geometry against the sun, the I16
// display, and the two colour corrections run from the menu with a colour
// GeoTIFF in slot 1 and a signed 16-bit DEM in slot 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "app/MainWindow.h"
#include "display/DisplayFixtures.h"
#include "display/ImageForm.h"
#include "display/RGBForm.h"
#include "display/ResampleInputBox.h"
#include "imageops/GraphicsProcessor.h"
#include "radiometry/DemMethodForm.h"
#include "radiometry/ShadowAdjustForm.h"
#include "raster/tiff/GeotiffFileController.h"
#include "support/BandArray.h"
#include "support/Harness.h"
#include "support/LibTiffWrite.h"
#include "support/ResampleFactor.h"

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

// "Resample Grayscale Image" ticked, factor 2, on a model of odd size: the
// commands show, read out and correct against the model reduced as its
// 8-bit band is (every second row and column), and the pictures equal
// those the same commands make, box unticked, from a model the test
// reduced itself.
namespace {

constexpr int wideColumns = 41, wideRows = 31;

// Heights varied enough that slopes and reference heights differ by cell.
int height(int r, int c) { return 5 * r * r + 90 * c - 2 * c * c - 40; }

// The model whose cell (r, c) is height(step r, step c).
std::string modelFile(Harness& h, const std::string& name, int rows, int columns, int step) {
  const std::string path = h.tempPath(name);
  writeLibtiffFile(path, {.width = columns, .height = rows, .bits = 16}, std::nullopt,
                   [step](int r, int c, int) { return unsigned(signedWord(height(step * r, step * c))); });
  return path;
}

std::string wideColourFile(Harness& h) {
  const std::string path = h.tempPath("wide-colour.tif");
  writeLibtiffFile(path, {.width = wideColumns, .height = wideRows, .samples = 3}, std::nullopt,
                   [](int r, int c, int s) { return unsigned(40 + 3 * r + 2 * c + 50 * s) % 256; });
  return path;
}

// Display GeoTiff I16 Elevation Image of the full-size model.
void displayModel(Harness& h) {
  h.main()->informationMessagesOn = false;
  ASSERT_TRUE(h.open({modelFile(h, "dem.tif", wideRows, wideColumns, 1)}));
  ASSERT_TRUE(h.click("DisplayGeoTiffI16ElevationImage"));
}

using Pixels = std::vector<std::vector<uint8_t>>;

Pixels pixelsOf(TForm* window) {
  const TBitmap* picture = dynamic_cast<TImage*>(window->FindComponent("Image1"))->Picture()->Bitmap();
  Pixels rows;
  for (int r = 0; r < picture->Height(); ++r)
    rows.emplace_back(picture->ScanLine(r), picture->ScanLine(r) + 3 * picture->Width());
  return rows;
}

// Pixels that differ; a size that differs counts every pixel.
int mismatches(const Pixels& shown, const Pixels& expected) {
  if (shown.size() != expected.size() || (!shown.empty() && shown[0].size() != expected[0].size()))
    return std::numeric_limits<int>::max();
  int differ = 0;
  for (size_t r = 0; r < shown.size(); ++r)
    for (size_t i = 0; i < shown[r].size(); i += 3)
      differ += !std::equal(shown[r].begin() + long(i), shown[r].begin() + long(i) + 3,
                            expected[r].begin() + long(i));
  return differ;
}

}  // namespace

TEST(DemCommandsResampled, DisplayShowsAndReadsOutTheReducedModel) {
  Harness h;
  TMainWindow* w = h.main();
  displayModel(h);
  const Pixels full = pixelsOf(ImageForm);
  ASSERT_EQ(full.size(), size_t(wideRows));

  ASSERT_TRUE(h.click("Close1"));
  ASSERT_TRUE(h.open({modelFile(h, "dem.tif", wideRows, wideColumns, 1)}));
  w->resamplingCheckBox->setChecked(true);
  answerResampleFactor(h, 0);  // "2"
  ASSERT_TRUE(h.click("DisplayGeoTiffI16ElevationImage"));
  Pixels reduced(15, std::vector<uint8_t>(3 * 20));
  for (int r = 0; r < 15; ++r)
    for (int c = 0; c < 20; ++c)
      std::copy_n(full[size_t(2 * r)].begin() + 6 * c, 3, reduced[size_t(r)].begin() + 3 * c);
  EXPECT_EQ(mismatches(pixelsOf(ImageForm), reduced), 0);
  EXPECT_EQ(w->bandSlot1Rows, 15);
  EXPECT_EQ(w->bandSlot1Columns, 20);
  for (auto [x, y] : {std::pair{0, 0}, {7, 5}, {18, 13}}) {
    ImageForm->Image1->mouseMove(x, y);
    EXPECT_EQ(w->elevationTextBox->Caption(), std::to_string(height(2 * y, 2 * x))) << x << ", " << y;
  }
}

// Zoomed out, the readout gives the elevation of the ground pixel under the
// cursor: the model's cell at twice the shown position.
TEST(DemCommandsResampled, ZoomedOutReadoutGivesTheElevationUnderTheCursor) {
  Harness h;
  TMainWindow* w = h.main();
  displayModel(h);
  ASSERT_TRUE(h.click("ZoomOut"));
  ASSERT_EQ(ImageForm->Image1->Picture()->Bitmap()->Width(), wideColumns / 2);
  for (auto [x, y] : {std::pair{0, 0}, {7, 5}, {18, 13}}) {
    ImageForm->Image1->mouseMove(x, y);
    EXPECT_EQ(w->elevationTextBox->Caption(), std::to_string(height(2 * y, 2 * x))) << x << ", " << y;
  }
}

TEST(DemCommandsResampled, CorrectionsUseTheReducedModel) {
  struct Correction {
    const char* item;
    const char* parameters;
  };
  Harness h;
  TMainWindow* w = h.main();
  w->informationMessagesOn = false;
  for (const Correction& c : {Correction{"HormannDEMMethod", "Form46"}, {"ShadowReduction", "Form47"}}) {
    SCOPED_TRACE(c.item);
    h.onModal(c.parameters, [](TForm*) { return mrOk; });
    ASSERT_TRUE(h.open({wideColourFile(h), modelFile(h, "half-dem.tif", 15, 20, 2)}));
    ASSERT_TRUE(h.click(c.item));
    const Pixels expected = pixelsOf(RGBForm);
    ASSERT_TRUE(h.click("Close1"));

    ASSERT_TRUE(h.open({wideColourFile(h), modelFile(h, "dem.tif", wideRows, wideColumns, 1)}));
    w->resamplingCheckBox->setChecked(true);
    ResampleInputBox->resampleComboBox->pickItem(0);  // picked for an earlier load: "2"
    ASSERT_TRUE(h.click(c.item));
    EXPECT_EQ(mismatches(pixelsOf(RGBForm), expected), 0);
    EXPECT_EQ(w->bandSlot2Rows, 15);
    EXPECT_EQ(w->bandSlot2Columns, 20);
    EXPECT_EQ(static_cast<int16_t>(w->bandSlot1Words[14][19]), height(28, 38));
    ASSERT_TRUE(h.click("Close1"));
  }
}

// No factor chosen yet, or the dialog closed without one: the load ends
// with its message, and what it read is freed (the leak check at the end
// of the test's process sees the rest).
TEST(DemCommandsResampled, WithoutAFactorTheLoadEndsAndKeepsNothing) {
  struct Case {
    const char* item;
    bool colourAsBmp;
    const char* message;
  };
  Harness h;
  TMainWindow* w = h.main();
  w->informationMessagesOn = false;
  h.onModal("Form46", [](TForm*) { return mrOk; });
  h.onModal("Form47", [](TForm*) { return mrOk; });
  const char* const problem =
      "There was a problem processing the file.  Check to see that this is a valid file.";
  for (const Case& c : {Case{"HormannDEMMethod", false, problem}, {"ShadowReduction", true, problem},
                        {"DisplayGeoTiffI16ElevationImage", false, nullptr}}) {
    SCOPED_TRACE(c.item);
    std::vector<std::string> files = {modelFile(h, "dem.tif", wideRows, wideColumns, 1)};
    if (std::string(c.item) != "DisplayGeoTiffI16ElevationImage") {
      std::string colour = wideColourFile(h);
      if (c.colourAsBmp) {
        colour = h.tempPath("colour.bmp");
        writeBmp24(colour, wideColumns, wideRows, [](int r, int c2, int s) { return unsigned(r + c2 + s); });
      }
      files.insert(files.begin(), colour);
    }
    ASSERT_TRUE(h.open(files));
    w->resamplingCheckBox->setChecked(true);
    const size_t before = h.messages.size();
    ASSERT_TRUE(h.click(c.item));
    ASSERT_GT(h.messages.size(), before);
    if (c.message) EXPECT_EQ(h.messages.back().text, c.message);
    EXPECT_EQ(geotiffFileController, nullptr);
    EXPECT_EQ(w->bandSlot1Words, nullptr);
    ASSERT_TRUE(h.click("Close1"));
  }
}
