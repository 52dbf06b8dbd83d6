// Zoom Out and Zoom In on the band and RGB windows: the samples kept, the
// counter as the true reduction, the menus, the kept full-size picture and
// the copy-back the saves rely on.
#include <gtest/gtest.h>

#include <vector>

#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/RGBForm.h"
#include "display/PatternPictures.h"
#include "support/Harness.h"
#include "vcl/Bitmap.h"

namespace {

// Drives Zoom Out and Zoom In through the menu on pictures painted with a known pattern, then
// compares the samples left with the pattern's own values. Each test builds a Harness, paints a
// picture straight into the band or RGB window, clicks, and reads back the picture, the counter
// and the menu states. The pictures belong to global forms, and colorImageShown selects the window
// the commands work on, so it is set before the first click. ImageForm2 holds the full-size
// picture while a reduced one is shown.
const auto value = patternValue;
const auto fill = fillPattern;

// Every pixel of the picture is the source's pixel (step * r, step * c).
void expectSampled(const TBitmap* picture, int bytes, int step) {
  // The loops run over the picture's own size, so an empty or too small picture would pass; the
  // size needs its own check beside this call. A failed ASSERT leaves only this helper, and the
  // calling test goes on.
  for (int r = 0; r < picture->Height(); ++r)
    for (int c = 0; c < picture->Width(); ++c)
      for (int k = 0; k < bytes; ++k)
        ASSERT_EQ(picture->ScanLine(r)[bytes * c + k], value(step * r, step * c, k))
            << r << "," << c << "," << k;
}

TBitmap* bandPicture() { return ImageForm->Image1->Picture()->Bitmap(); }

// Rows come before columns here, while the checks mostly read Width first: (12, 16) is a picture
// 16 wide and 12 high.
void showGrayBand(Harness& h, int rows, int columns, TPixelFormat format = pf8bit) {
  h.main()->colorImageShown = false;
  fill(bandPicture(), format, rows, columns);
  h.menuItem("ZoomOut")->setEnabled(true);
}

}  // namespace

TEST(Zoom, ZoomOutKeepsEverySecondPixelAndSetsTheMenus) {
  Harness h;
  showGrayBand(h, 5, 5);
  // Enabled first, so that finding it disabled below shows that Zoom Out did it.
  h.menuItem("SpectralZoom")->setEnabled(true);
  ASSERT_TRUE(h.click("ZoomOut"));
  ASSERT_EQ(bandPicture()->Width(), 2);
  ASSERT_EQ(bandPicture()->Height(), 2);
  expectSampled(bandPicture(), 1, 2);
  EXPECT_EQ(h.main()->zoomFactor, 2);
  EXPECT_EQ(h.main()->zoomFactorValue->Caption(), "2");
  EXPECT_TRUE(h.menuItem("ZoomIn1")->Enabled());
  EXPECT_FALSE(h.menuItem("SpectralZoom")->Enabled());
  EXPECT_FALSE(h.main()->zoomFirstStep);
  // The full-size picture is kept, unshown, in the second band window.
  EXPECT_EQ(ImageForm2->Image1->Picture()->Bitmap()->Width(), 5);
  expectSampled(ImageForm2->Image1->Picture()->Bitmap(), 1, 1);
}

TEST(Zoom, OutOutInInWalksTheCounterAndRestoresTheFullPicture) {
  Harness h;
  showGrayBand(h, 12, 16);
  struct Step {
    const char* item;
    int width, counter;
    bool zoomInEnabled;
  };
  // The counter goes 0, 2, 4, 2, 0: full size is 0, not 1. The sampling step is therefore taken
  // from the widths, 16 / 8 = 2, 16 / 4 = 4 and 16 / 16 = 1. Zooming in must bring back samples
  // the 4-wide picture no longer has.
  const Step steps[] = {{"ZoomOut", 8, 2, true},
                        {"ZoomOut", 4, 4, true},
                        {"ZoomIn1", 8, 2, true},
                        {"ZoomIn1", 16, 0, false}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.item);
    ASSERT_TRUE(h.click(s.item));
    EXPECT_EQ(bandPicture()->Width(), s.width);
    EXPECT_EQ(h.main()->zoomFactor, s.counter);
    EXPECT_EQ(h.menuItem("ZoomIn1")->Enabled(), s.zoomInEnabled);
    expectSampled(bandPicture(), 1, 16 / s.width);
  }
  EXPECT_TRUE(h.menuItem("ZoomOut")->Enabled());
}

TEST(Zoom, ThreeZoomOutsReduceByEightAndZoomInByFour) {
  Harness h;
  showGrayBand(h, 33, 40);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(h.click("ZoomOut"));
  EXPECT_EQ(h.main()->zoomFactor, 8);
  EXPECT_EQ(bandPicture()->Width(), 5);
  // Sizes round down: 33 rows / 8 gives 4 and 40 columns / 8 gives 5. One Zoom In then shows every
  // fourth pixel, 8 rows by 10 columns.
  EXPECT_EQ(bandPicture()->Height(), 4);
  expectSampled(bandPicture(), 1, 8);
  ASSERT_TRUE(h.click("ZoomIn1"));
  EXPECT_EQ(h.main()->zoomFactor, 4);
  EXPECT_EQ(bandPicture()->Width(), 10);
  EXPECT_EQ(bandPicture()->Height(), 8);
  expectSampled(bandPicture(), 1, 4);
}

TEST(Zoom, CopyBackAfterOutOutInRestoresTheFullPicture) {
  Harness h;
  showGrayBand(h, 12, 16);
  for (const char* item : {"ZoomOut", "ZoomOut", "ZoomIn1"}) ASSERT_TRUE(h.click(item));
  ASSERT_EQ(h.main()->zoomFactor, 2);
  // Goes from a reduction of 2 to full size in one call, without a further Zoom In click.
  h.main()->copyZoomBitmapBack();
  EXPECT_EQ(bandPicture()->Width(), 16);
  EXPECT_EQ(bandPicture()->Height(), 12);
  expectSampled(bandPicture(), 1, 1);
}

TEST(Zoom, ProcessedTwentyFourBitBandZoomsInTheBandWindow) {
  Harness h;
  showGrayBand(h, 6, 6, pf24bit);
  h.main()->use8BitDisplayBitmaps = false;
  // A 24-bit picture of another size in the RGB window; its width staying 4 shows that the band's
  // pixel format does not send the zoom there.
  fill(RGBForm->Image1->Picture()->Bitmap(), pf24bit, 4, 4);
  ASSERT_TRUE(h.click("ZoomOut"));
  EXPECT_EQ(bandPicture()->PixelFormat(), pf24bit);
  EXPECT_EQ(bandPicture()->Width(), 3);
  expectSampled(bandPicture(), 3, 2);
  EXPECT_EQ(RGBForm->Image1->Picture()->Bitmap()->Width(), 4);
  ASSERT_TRUE(h.click("ZoomIn1"));
  EXPECT_EQ(bandPicture()->Width(), 6);
  expectSampled(bandPicture(), 3, 1);
}

TEST(Zoom, ColourWindowZoomsAndAHugeColourPictureIsRefused) {
  Harness h;
  h.main()->colorImageShown = true;
  h.menuItem("ZoomOut")->setEnabled(true);
  // This pointer is used across all the clicks, so the test relies on the commands changing this
  // bitmap in place.
  TBitmap* colour = RGBForm->Image1->Picture()->Bitmap();
  fill(colour, pf24bit, 7, 9);
  ASSERT_TRUE(h.click("ZoomOut"));
  EXPECT_EQ(colour->Width(), 4);
  EXPECT_EQ(colour->Height(), 3);
  expectSampled(colour, 3, 2);
  ASSERT_TRUE(h.click("ZoomIn1"));

  // Pages never written are never committed, so the huge picture costs little.
  colour->setSize(0, 0);
  colour->setSize(10000, 10000);
  if (colour->allocationFailed()) GTEST_SKIP() << "no room for the picture";
  ASSERT_TRUE(h.click("ZoomOut"));
  ASSERT_FALSE(h.messages.empty());
  EXPECT_EQ(h.messages.back().text, "Cannot zoom this image.  Windows address space exceeded");
  EXPECT_EQ(colour->Width(), 10000);
  // Still the 9-wide picture kept by the earlier zoom: the refused command did not replace it.
  EXPECT_EQ(ImageForm2->Image1->Picture()->Bitmap()->Width(), 9);
  EXPECT_EQ(h.main()->zoomFactor, 0);
  EXPECT_EQ(h.main()->zoomFactorValue->Caption(), "0");
  EXPECT_FALSE(h.menuItem("ZoomIn1")->Enabled());
}

// Pictures large enough to be reduced in several parts at once: every part
// samples its own rows, an 8-bit picture keeps its colour table, and the
// kept full-size picture is the original with the gray table.
TEST(Zoom, LargePicturesAreReducedWholeInParts) {
  Harness h;
  showGrayBand(h, 2000, 4400);
  // A table that is not gray tells the two pictures apart: entry 200 is (200, 55, 7) in the
  // reduced one and (200, 200, 200) in the kept one.
  for (int i = 0; i < 256; ++i) bandPicture()->setPaletteEntry(i, RGBColor(i, 255 - i, 7));
  ASSERT_TRUE(h.click("ZoomOut"));
  ASSERT_EQ(bandPicture()->Width(), 2200);
  ASSERT_EQ(bandPicture()->Height(), 1000);
  expectSampled(bandPicture(), 1, 2);
  EXPECT_EQ(bandPicture()->paletteEntry(200), RGBColor(200, 55, 7));
  const TBitmap* kept = ImageForm2->Image1->Picture()->Bitmap();
  ASSERT_EQ(kept->Width(), 4400);
  expectSampled(kept, 1, 1);
  EXPECT_EQ(kept->paletteEntry(200), RGBColor(200, 200, 200));

  h.main()->colorImageShown = true;
  // The band zoom left the counter at 2; 0 marks the colour picture as full size before its first
  // Zoom Out.
  h.main()->zoomFactor = 0;
  TBitmap* colour = RGBForm->Image1->Picture()->Bitmap();
  fill(colour, pf24bit, 2401, 2403);
  ASSERT_TRUE(h.click("ZoomOut"));
  ASSERT_EQ(colour->Width(), 1201);
  ASSERT_EQ(colour->Height(), 1200);
  expectSampled(colour, 3, 2);
  ASSERT_EQ(ImageForm2->Image1->Picture()->Bitmap()->Height(), 2401);
  expectSampled(ImageForm2->Image1->Picture()->Bitmap(), 3, 1);
}
