// The RGB window under the mouse: readouts, colour picks, spectral picks and
// the rubber-band box; the comparison window's readout; both windows as a
// person sees them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "composite/CompositeFixtures.h"
#include "display/ColorPixelForm.h"
#include "display/RGBComparisonForm.h"
#include "display/RGBForm.h"
#include "geometry/SubsetDataEntryForm.h"
#include "spectral/points/SpectralForm.h"
#include "support/TestFolders.h"
#include "vcl/Application.h"
#include "vcl/Bitmap.h"

namespace {

// A 24-bit picture of columns x rows in the window, pixel (x, y) coloured
// (x, y, x + y) as red, green, blue.
void fillPicture(TImage* image, int columns, int rows) {
  TBitmap* picture = image->Picture()->Bitmap();
  picture->setPixelFormat(pf24bit);
  picture->setSize(columns, rows);
  for (int y = 0; y < rows; ++y) {
    uint8_t* line = picture->ScanLine(y);
    for (int x = 0; x < columns; ++x) {
      line[3 * x] = uint8_t(x + y);
      line[3 * x + 1] = uint8_t(y);
      line[3 * x + 2] = uint8_t(x);
    }
  }
  picture->Modified();
}

void setPixel(TImage* image, int x, int y, uint8_t red, uint8_t green, uint8_t blue) {
  uint8_t* px = image->Picture()->Bitmap()->ScanLine(y) + 3 * x;
  px[0] = blue;
  px[1] = green;
  px[2] = red;
}

std::vector<uint8_t> pictureBytes(TImage* image) {
  TBitmap* picture = image->Picture()->Bitmap();
  std::vector<uint8_t> bytes;
  for (int r = 0; r < picture->Height(); ++r)
    bytes.insert(bytes.end(), picture->ScanLine(r), picture->ScanLine(r) + 3 * picture->Width());
  return bytes;
}

}  // namespace

TEST(RgbWindow, PressPicksTheColourAndASpectralPoint) {
  Harness h;
  fillPicture(RGBForm->Image1, 30, 30);
  setPixel(RGBForm->Image1, 10, 20, 12, 34, 56);
  RGBForm->Image1->mouseMove(10, 20);
  EXPECT_EQ(h.main()->redPixelValue->Caption(), "12");
  EXPECT_EQ(h.main()->bluePixelValue->Caption(), "56");
  RGBForm->Image1->mouseDown(10, 20);
  EXPECT_EQ(colorPixelForm->Edit1->Text(), "12");
  EXPECT_EQ(colorPixelForm->Edit2->Text(), "34");
  EXPECT_EQ(colorPixelForm->Edit3->Text(), "56");
  EXPECT_TRUE(h.logContains("10   20"));
  // "Zoom Disabled" is selected at start: the press is a group-1 pick.
  ASSERT_TRUE(spectralForm->group1Pick(0).has_value());
  EXPECT_EQ(spectralForm->group1Pick(0)->x, 10);
  EXPECT_EQ(spectralForm->group1Pick(0)->y, 20);
  EXPECT_TRUE(h.logContains("10  20  0"));
  EXPECT_EQ(RGBForm->spectralPickCount, 1);
  EXPECT_EQ(spectralForm->pickCountValue->Caption(), "1");
  EXPECT_EQ(RGBForm->getClickX(), 10);
  EXPECT_TRUE(h.menuItem("SpectralZoom")->Enabled());
  EXPECT_TRUE(h.main()->zoomSourceIsRgb);

  // The table holds 50 picks: a press at count 50 stores nothing more.
  RGBForm->setSpectralPickCount(50);
  h.main()->Memo1->Clear();
  RGBForm->Image1->mouseDown(3, 4);
  EXPECT_EQ(RGBForm->spectralPickCount, 50);
  EXPECT_FALSE(h.logContains("3  4  50"));
  // The index stays on the last stored pick, inside the table.
  EXPECT_EQ(spectralForm->getGroup1PickIndex(), 0);
  EXPECT_EQ(colorPixelForm->RadioButton2->Caption(), "Orange");
  EXPECT_TRUE(colorPixelForm->RadioButton2->Checked());
}

TEST(RgbWindow, DrawBoxDragsOneXorBox) {
  Harness h;
  fillPicture(RGBForm->Image1, 20, 20);
  const std::vector<uint8_t> before = pictureBytes(RGBForm->Image1);
  // Off: a drag draws nothing.
  RGBForm->Image1->mouseDown(2, 2);
  RGBForm->Image1->mouseMove(8, 6);
  RGBForm->Image1->mouseUp(8, 6);
  EXPECT_EQ(pictureBytes(RGBForm->Image1), before);

  RGBForm->setDrawBox(true);
  RGBForm->Image1->mouseDown(2, 3);
  RGBForm->Image1->mouseMove(8, 6);
  RGBForm->Image1->mouseMove(12, 15);
  RGBForm->Image1->mouseUp(12, 15);
  EXPECT_FALSE(RGBForm->drawBox);
  EXPECT_FALSE(RGBForm->boxDragging);
  EXPECT_EQ(RGBForm->boxUpperLeftX, 2);
  EXPECT_EQ(RGBForm->boxLowerRightY, 15);
  const std::vector<uint8_t> after = pictureBytes(RGBForm->Image1);
  const auto at = [&](const std::vector<uint8_t>& b, int x, int y) {
    return std::vector<uint8_t>(b.begin() + (y * 20 + x) * 3, b.begin() + (y * 20 + x) * 3 + 3);
  };
  // The last box's edges are drawn; inside and outside stay as they were.
  EXPECT_NE(at(after, 5, 3), at(before, 5, 3));
  EXPECT_NE(at(after, 2, 9), at(before, 2, 9));
  EXPECT_EQ(at(after, 6, 9), at(before, 6, 9));
  EXPECT_EQ(at(after, 16, 17), at(before, 16, 17));
  // The first box was erased where the second does not pass.
  EXPECT_EQ(at(after, 8, 5), at(before, 8, 5));
}

TEST(RgbWindow, MapReadoutBetweenTheCorners) {
  Harness h;
  TMainWindow* w = h.main();
  fillPicture(RGBForm->Image1, 40, 40);
  fillPicture(RGBComparisonForm->Image1, 40, 40);
  Form10->setImageWidth(1000);
  Form10->setImageHeight(1000);
  struct Case {
    bool northern, utm;
    int zoom;
    const char* longitude;
    const char* latitude;
    const char* comparisonLatitude;
  } cases[] = {
      {true, false, 0, "2500", "4250", "4250"},
      {false, false, 0, "2500", "4250", "4250"},
      {false, true, 0, "2500", "10004250", "4250"},
      {true, false, 2, "4000", "3500", "4250"},
  };
  for (auto* window : {static_cast<ProbedMapReadout*>(RGBForm),
                       static_cast<ProbedMapReadout*>(RGBComparisonForm)}) {
    window->setModelType(1);
    window->setUpperLeftX(1000);
    window->setLowerRightX(4000);
    window->setUpperLeftY(5000);
    window->setLowerRightY(2000);
  }
  for (const Case& c : cases) {
    RGBForm->setNorthernHemisphere(c.northern);
    RGBComparisonForm->setNorthernHemisphere(c.northern);
    (c.utm ? w->UTMRadioButton : w->LandsatRadioButton)->setChecked(true);
    w->zoomFactor = c.zoom;
    RGBForm->Image1->mouseMove(500, 250);
    EXPECT_EQ(w->longitudeDataLabel->Caption(), c.longitude);
    EXPECT_EQ(w->latitudeDataLabel->Caption(), c.latitude);
    EXPECT_EQ(w->xPositionLabel->Caption(), "500");
    RGBComparisonForm->Image1->mouseMove(500, 250);
    EXPECT_EQ(w->longitudeDataLabel->Caption(), "2500");
    EXPECT_EQ(w->latitudeDataLabel->Caption(), c.comparisonLatitude);
  }
  // Geographic corners give real texts.
  RGBForm->setModelType(2);
  RGBForm->setUpperLeftX(-105.5);
  RGBForm->setLowerRightX(-104.5);
  w->zoomFactor = 0;
  RGBForm->Image1->mouseMove(250, 0);
  EXPECT_EQ(w->longitudeDataLabel->Caption(), "-105.25");
  // No size known: the labels keep their last texts.
  Form10->setImageWidth(0);
  RGBForm->imageColumns = 0;
  RGBForm->Image1->mouseMove(100, 0);
  EXPECT_EQ(w->longitudeDataLabel->Caption(), "-105.25");
}

TEST(RgbWindow, ScreenshotsOfTheRgbAndComparisonWindows) {
  Harness h;
  const auto paths = writeBands(h.tempDir(), BandFiles::tif, 300, 420);
  ASSERT_TRUE(h.open(paths));
  h.main()->RGBComparisonImageCheckBox->setChecked(true);
  ASSERT_TRUE(h.click("LandsatBandCombination"));
  RGBForm->colorBar->Show();
  Application->ProcessMessages();
  for (TForm* window : {static_cast<TForm*>(RGBForm), static_cast<TForm*>(RGBComparisonForm)}) {
    TBitmap shot;
    ASSERT_TRUE(window->grabWindow(&shot));
    ASSERT_TRUE(shot.SaveToFile(testBinaryDir() + "/" + window->Name() +
                                "-window.bmp"));
    EXPECT_EQ(shot.Width(), 420);
  }
  // The colour bar: red at the top, violet at the bottom.
  TBitmap* bar = RGBForm->colorBar->Picture()->Bitmap();
  ASSERT_EQ(bar->Width(), 25);
  ASSERT_EQ(bar->Height(), 209);
  EXPECT_EQ(bar->pixel(12, 0), TColor(0x000000FF));
  EXPECT_EQ(bar->pixel(12, 208), TColor(0x00FF0080));
  EXPECT_EQ(pictureBytes(RGBComparisonForm->Image1), pictureBytes(RGBForm->Image1));
  ASSERT_TRUE(h.click("CloseRGBComparisonFormandReset1"));
  EXPECT_TRUE(RGBComparisonForm->Image1->Picture()->Bitmap()->Empty());
}
