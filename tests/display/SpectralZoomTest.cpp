// Spectral Zoom from clicks on the RGB and band windows: the origin of the
// view, each source pixel as a 2 x 2 block, the doubling magnification and
// the refusal without a click.
#include <gtest/gtest.h>

#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/PatternPictures.h"
#include "display/RGBForm.h"
#include "spectral/points/SpectralForm.h"
#include "support/Harness.h"

namespace {

void clickRgb(int x, int y) {
  RGBForm->Image1->mouseDown(x, y);
  RGBForm->Image1->mouseUp(x, y);
}

// View pixel (2c + dc, 2r + dr) is source pixel (originX + c, originY + r).
void expectBlocks(int bytes, int originX, int originY, int columns, int rows) {
  const TBitmap* view = ImageForm2->Image1->Picture()->Bitmap();
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      for (int k = 0; k < bytes; ++k) {
        const int expected = patternValue(originY + r, originX + c, k);
        ASSERT_EQ(view->ScanLine(2 * r)[bytes * 2 * c + k], expected) << r << "," << c;
        ASSERT_EQ(view->ScanLine(2 * r + 1)[bytes * (2 * c + 1) + k], expected) << r << "," << c;
      }
}

}  // namespace

TEST(SpectralZoom, RgbClicksPlaceTheViewAndMagnifyByTwoThenFour) {
  Harness h;
  fillPattern(RGBForm->Image1->Picture()->Bitmap(), pf24bit, 300, 400);
  spectralForm->zoomEnabledRadioButton->setChecked(true);
  struct Case {
    int x, y, originX, originY;
  };
  for (const Case& c : {Case{200, 150, 100, 75}, Case{390, 150, 200, 75}, Case{10, 10, 0, 0}}) {
    SCOPED_TRACE(c.x);
    clickRgb(c.x, c.y);
    ASSERT_TRUE(h.click("SpectralZoom"));
    EXPECT_EQ(ImageForm2->getZoomOriginX(), c.originX);
    EXPECT_EQ(ImageForm2->getZoomOriginY(), c.originY);
    EXPECT_EQ(h.main()->zoomFactorValue->Caption(), "2");
    EXPECT_EQ(ImageForm2->Caption(), "Zoomed Image");
    expectBlocks(3, c.originX, c.originY, 200, 150);
  }
  // A click inside the zoom window, then Spectral Zoom again.
  ImageForm2->Image1->mouseDown(200, 150);
  ImageForm2->Image1->mouseUp(200, 150);
  ASSERT_TRUE(h.click("SpectralZoom"));
  EXPECT_EQ(h.main()->zoomFactorValue->Caption(), "4");
  EXPECT_EQ(ImageForm2->zoomFactor, 4);
}

TEST(SpectralZoom, BandClickZoomsTheBandWindowAndNoClickIsRefused) {
  Harness h;
  h.menuItem("SpectralZoom")->setEnabled(true);
  ASSERT_TRUE(h.click("SpectralZoom"));
  ASSERT_FALSE(h.messages.empty());
  EXPECT_EQ(h.messages.back().text, "You must click on an image in order to zoom");

  fillPattern(ImageForm->Image1->Picture()->Bitmap(), pf8bit, 40, 60);
  ImageForm->Image1->mouseDown(30, 20);
  ImageForm->Image1->mouseUp(30, 20);
  ASSERT_TRUE(h.click("SpectralZoom"));
  const TBitmap* view = ImageForm2->Image1->Picture()->Bitmap();
  EXPECT_EQ(view->PixelFormat(), pf8bit);
  EXPECT_EQ(ImageForm2->getZoomOriginX(), 15);
  EXPECT_EQ(ImageForm2->getZoomOriginY(), 10);
  expectBlocks(1, 15, 10, 30, 20);
  EXPECT_FALSE(h.menuItem("ZoomOut")->Enabled());
}
