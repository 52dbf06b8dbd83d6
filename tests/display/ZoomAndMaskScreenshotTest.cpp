// What a person sees, written to the build folder: the band window with a
// mask circle and the rubber box being dragged, and the zoom window after
// Spectral Zoom on the RGB window.
#include <gtest/gtest.h>

#include <string>

#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/ImageWindow.h"
#include "display/PatternPictures.h"
#include "display/RGBForm.h"
#include "spectral/points/SpectralForm.h"
#include "support/Harness.h"
#include "support/TestFolders.h"
#include "vcl/Bitmap.h"

namespace {

std::string shotPath(const char* name) { return testBinaryDir() + "/" + name; }

}  // namespace

TEST(ZoomAndMaskScreenshot, BandWindowBoxAndCircleThenZoomWindow) {
  Harness h;
  TBitmap* band = ImageForm->Image1->Picture()->Bitmap();
  band->setPixelFormat(pf8bit);
  band->setGrayPalette();
  band->setSize(300, 300);
  for (int r = 0; r < 300; ++r)
    for (int c = 0; c < 300; ++c) band->ScanLine(r)[c] = uint8_t(200 - (r + c) / 4);
  sizeImageWindow(ImageForm, 300, 300);
  ImageForm->Graphics1->setEnabled(true);
  ImageForm->setMaskMode(true);
  for (int xy : {190, 270}) {
    ImageForm->Image1->mouseDown(xy, xy);
    ImageForm->Image1->mouseUp(xy, xy);
  }
  ASSERT_TRUE(ImageForm->Circle1->Click());
  ImageForm->setMaskMode(false);
  h.main()->showCoordinateReadouts();  // as a display does: Draw Box offered
  ASSERT_TRUE(h.click("On3"));
  ImageForm->Image1->mouseDown(30, 40);
  ImageForm->Image1->mouseMove(160, 120);
  ImageForm->Show();
  Application->ProcessMessages();
  TBitmap shot;
  ASSERT_TRUE(ImageForm->grabWindow(&shot));
  ASSERT_TRUE(shot.SaveToFile(shotPath("band-window-box-and-circle.bmp")));
  const int menuHeight = shot.Height() - 300;
  ASSERT_GT(menuHeight, 0);
  // The circle is filled; the box's edge differs from the band beside it.
  EXPECT_NE(shot.pixel(230, menuHeight + 230), shot.pixel(180, menuHeight + 230));
  EXPECT_NE(shot.pixel(100, menuHeight + 40), shot.pixel(100, menuHeight + 45));

  fillPattern(RGBForm->Image1->Picture()->Bitmap(), pf24bit, 300, 400);
  spectralForm->zoomEnabledRadioButton->setChecked(true);
  RGBForm->Image1->mouseDown(200, 150);
  RGBForm->Image1->mouseUp(200, 150);
  ASSERT_TRUE(h.click("SpectralZoom"));
  ImageForm2->Show();
  Application->ProcessMessages();
  ASSERT_TRUE(ImageForm2->grabWindow(&shot));
  ASSERT_TRUE(shot.SaveToFile(shotPath("zoom-window.bmp")));
  EXPECT_EQ(shot.Width(), 400);
  // The view's pixel (0, 0) is source (100, 75), blue green red.
  EXPECT_EQ(shot.pixel(0, shot.Height() - 300),
            RGBColor(patternValue(75, 100, 2), patternValue(75, 100, 1), patternValue(75, 100, 0)));
}
