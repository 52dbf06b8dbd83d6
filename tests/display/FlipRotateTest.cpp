// Flip N-S and Rotate 180 Degrees on the band window (8- and 24-bit), the RGB
// window and the thumbnail, checked pixel by pixel against the mapping.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/RGBForm.h"
#include "display/ThumbnailForm.h"
#include "composite/CompositeFixtures.h"
#include "display/PatternPictures.h"
#include "support/BandArray.h"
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
  BandArray<unsigned char> planes[3] = {
      {3, 4, [](int r, int c) { return uint8_t(value(r, c, 0)); }},
      {3, 4, [](int r, int c) { return uint8_t(value(r, c, 1)); }},
      {3, 4, [](int r, int c) { return uint8_t(value(r, c, 2)); }}};
  h.main()->showBandsThumbnail(planes[0].rowsPointer(), planes[1].rowsPointer(),
                               planes[2].rowsPointer(), 3, 4);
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

// Generate RGB Composite of a 600 x 400 scene: the thumbnail samples every
// third pixel, 200 x 134 of its 256 x 171 picture. Flip and Rotate turn those
// and keep the unfilled edge at the bottom and the right, out of the window.
TEST(FlipRotate, ThumbnailTurnsOnlyItsSampledPicture) {
  Harness h;
  ASSERT_TRUE(h.open(writeBands(h.tempDir(), BandFiles::tif, 400, 600)));
  ASSERT_TRUE(h.click("LandsatBandCombination"));
  TBitmap* thumbnail = thumbnailForm->Image1->Picture()->Bitmap();
  ASSERT_EQ(thumbnail->Width(), 256);
  ASSERT_EQ(thumbnail->Height(), 171);
  const int rows = 134, columns = 200;
  std::vector<std::vector<uint8_t>> before;
  for (int r = 0; r < thumbnail->Height(); ++r)
    before.emplace_back(thumbnail->ScanLine(r), thumbnail->ScanLine(r) + 3 * thumbnail->Width());
  const auto pixelBefore = [&](int r, int c) { return &before[size_t(r)][3 * size_t(c)]; };
  const struct {
    const char* command;
    std::function<std::pair<int, int>(int, int)> from;
  } turns[] = {
      {"FlipImageNS1", [](int r, int c) { return std::pair{rows - 1 - r, c}; }},
      {"RotateImage180Degrees1",
       [](int r, int c) { return std::pair{rows - 1 - r, columns - 1 - c}; }},
  };
  for (const auto& turn : turns) {
    SCOPED_TRACE(turn.command);
    ASSERT_TRUE(h.click(turn.command));
    int moved = 0, edge = 0;
    for (int r = 0; r < thumbnail->Height(); ++r)
      for (int c = 0; c < thumbnail->Width(); ++c) {
        const bool sampled = r < rows && c < columns;
        const auto [sr, sc] = sampled ? turn.from(r, c) : std::pair{r, c};
        const bool same = std::equal(thumbnail->ScanLine(r) + 3 * c,
                                     thumbnail->ScanLine(r) + 3 * c + 3, pixelBefore(sr, sc));
        (sampled ? moved : edge) += !same;
      }
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(edge, 0);
    // The window shows the turned sampled picture, with no black band.
    Application->ProcessMessages();
    TBitmap shot;
    ASSERT_TRUE(thumbnailForm->grabWindow(&shot));
    ASSERT_EQ(shot.Width(), columns);
    ASSERT_EQ(shot.Height(), rows);
    int shown = 0;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) {
        const auto [sr, sc] = turn.from(r, c);
        const uint8_t* bgr = pixelBefore(sr, sc);
        shown += shot.pixel(c, r) != RGBColor(bgr[2], bgr[1], bgr[0]);
      }
    EXPECT_EQ(shown, 0);
    ASSERT_TRUE(h.click(turn.command));
  }
}
