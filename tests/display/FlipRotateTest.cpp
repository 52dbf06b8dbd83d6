// Flip N-S and Rotate 180 Degrees on the band window (8- and 24-bit), the RGB
// window and the thumbnail, checked pixel by pixel against the mapping.
#include <gtest/gtest.h>

#include <vector>

#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/RGBForm.h"
#include "display/ThumbnailForm.h"
#include "display/PatternPictures.h"
#include "support/Harness.h"
#include "vcl/Bitmap.h"

namespace {

const auto value = patternValue;
const auto fill = fillPattern;

// The pixel now at (r, c) came from from(r, c).
template <class From>
void expectMoved(const TBitmap* picture, int bytes, From from, bool grayFromBlue = false) {
  for (int r = 0; r < picture->Height(); ++r)
    for (int c = 0; c < picture->Width(); ++c) {
      const auto [sr, sc] = from(r, c);
      for (int k = 0; k < bytes; ++k)
        ASSERT_EQ(picture->ScanLine(r)[bytes * c + k], value(sr, sc, grayFromBlue ? 0 : k))
            << r << "," << c << "," << k;
    }
}

void enableTurns(Harness& h) {
  h.menuItem("FlipImageNS1")->setEnabled(true);
  h.menuItem("RotateImage180Degrees1")->setEnabled(true);
}

}  // namespace

TEST(FlipRotate, BandWindowEightBitFlipAndHalfTurnForEvenAndOddRows) {
  Harness h;
  enableTurns(h);
  h.main()->colorImageShown = false;
  // The display flag says 24-bit: the pass must follow the 8-bit picture.
  h.main()->use8BitDisplayBitmaps = false;
  for (int rows : {4, 5}) {
    const int columns = 6;
    TBitmap* picture = ImageForm->Image1->Picture()->Bitmap();
    fill(picture, pf8bit, rows, columns);
    ASSERT_TRUE(h.click("FlipImageNS1"));
    expectMoved(picture, 1, [&](int r, int c) { return std::pair{rows - 1 - r, c}; });
    EXPECT_EQ(h.main()->ProgressBar1->Position(), rows / 2);
    ASSERT_TRUE(h.click("FlipImageNS1"));
    expectMoved(picture, 1, [](int r, int c) { return std::pair{r, c}; });

    ASSERT_TRUE(h.click("RotateImage180Degrees1"));
    expectMoved(picture, 1,
                [&](int r, int c) { return std::pair{rows - 1 - r, columns - 1 - c}; });
    ASSERT_TRUE(h.click("RotateImage180Degrees1"));
    expectMoved(picture, 1, [](int r, int c) { return std::pair{r, c}; });
  }
  EXPECT_TRUE(h.logContains("Writing image data to the bitmap display object"));
}

TEST(FlipRotate, BandWindowTwentyFourBitTakesTheBlueByteAndTheThumbnailFollows) {
  Harness h;
  enableTurns(h);
  h.main()->colorImageShown = false;
  h.main()->use8BitDisplayBitmaps = false;
  TBitmap* picture = ImageForm->Image1->Picture()->Bitmap();
  TBitmap* thumbnail = thumbnailForm->Image1->Picture()->Bitmap();
  fill(picture, pf24bit, 5, 3);
  fill(thumbnail, pf24bit, 3, 4);
  ASSERT_TRUE(h.click("RotateImage180Degrees1"));
  expectMoved(picture, 3, [](int r, int c) { return std::pair{4 - r, 2 - c}; }, true);
  expectMoved(thumbnail, 3, [](int r, int c) { return std::pair{2 - r, 3 - c}; });
}

TEST(FlipRotate, ColourWindowMovesAllThreeBytesTogether) {
  Harness h;
  enableTurns(h);
  h.main()->colorImageShown = true;
  TBitmap* picture = RGBForm->Image1->Picture()->Bitmap();
  fill(picture, pf24bit, 5, 4);
  fill(thumbnailForm->Image1->Picture()->Bitmap(), pf24bit, 0, 0);
  ASSERT_TRUE(h.click("FlipImageNS1"));
  expectMoved(picture, 3, [](int r, int c) { return std::pair{4 - r, c}; });
  ASSERT_TRUE(h.click("FlipImageNS1"));
  ASSERT_TRUE(h.click("RotateImage180Degrees1"));
  expectMoved(picture, 3, [](int r, int c) { return std::pair{4 - r, 3 - c}; });
  ASSERT_TRUE(h.click("RotateImage180Degrees1"));
  expectMoved(picture, 3, [](int r, int c) { return std::pair{r, c}; });
}
