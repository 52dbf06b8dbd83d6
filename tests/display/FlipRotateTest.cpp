// Flip N-S and Rotate 180 Degrees on the band window (8- and 24-bit), the RGB
// window and the thumbnail, checked pixel by pixel against the mapping.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/MainWindow.h"
#include "composite/CompositeFixtures.h"
#include "display/ImageForm.h"
#include "display/PatternPictures.h"
#include "display/RGBForm.h"
#include "display/ThumbnailForm.h"
#include "display/ThumbnailShot.h"
#include "support/BandArray.h"
#include "support/Harness.h"
#include "vcl/Bitmap.h"

namespace {

// Fills bitmaps with a pattern whose value depends on row, column and byte, clicks a turn command
// and compares each pixel with the one its mapping names as source. The colorImageShown flag
// selects the band or the RGB window, and the thumbnail turns along with either. Both commands
// undo themselves, so a second click brings back the starting picture for the next check.
const auto value = patternValue;
const auto fill = fillPattern;

// The pixel now at (r, c) came from from(r, c).
template <class From>
void expectMoved(const TBitmap* picture, int bytes, From from, bool grayFromBlue = false) {
  // The loops take their bounds from the picture itself, so an empty one passes unchecked. A
  // failed ASSERT leaves only this helper, and the calling test goes on.
  for (int r = 0; r < picture->Height(); ++r)
    for (int c = 0; c < picture->Width(); ++c) {
      // For a flip of 4 rows, row 0 is compared with the pattern of row 3. With grayFromBlue, all
      // the bytes of a pixel are compared with byte 0 of its source.
      const auto [sr, sc] = from(r, c);
      for (int k = 0; k < bytes; ++k)
        ASSERT_EQ(picture->ScanLine(r)[bytes * c + k], value(sr, sc, grayFromBlue ? 0 : k))
            << r << "," << c << "," << k;
    }
}

// Tests that fill the bitmaps directly open no file, so the two commands have to be enabled by
// hand before a click can reach them.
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
  // Four rows pair off completely; with five, row 2 is its own partner, staying put in a flip but
  // still reversed left to right by the half turn.
  for (int rows : {4, 5}) {
    const int columns = 6;
    TBitmap* picture = ImageForm->Image1->Picture()->Bitmap();
    fill(picture, pf8bit, rows, columns);
    ASSERT_TRUE(h.click("FlipImageNS1"));
    expectMoved(picture, 1, [&](int r, int c) { return std::pair{rows - 1 - r, c}; });
    // The bar ends at the number of row pairs: 2 for 4 rows and also 2 for 5, the middle row not
    // counting.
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
  // Plane k carries the pattern's byte k, so the 3 x 4 thumbnail can be checked with the same
  // pattern as a filled bitmap.
  BandArray<unsigned char> planes[3] = {
      {3, 4, [](int r, int c) { return uint8_t(value(r, c, 0)); }},
      {3, 4, [](int r, int c) { return uint8_t(value(r, c, 1)); }},
      {3, 4, [](int r, int c) { return uint8_t(value(r, c, 2)); }}};
  h.main()->showBandsThumbnail(planes[0].rowsPointer(), planes[1].rowsPointer(),
                               planes[2].rowsPointer(), 3, 4);
  ASSERT_TRUE(h.click("RotateImage180Degrees1"));
  // The band picture comes out gray, each byte a copy of the source's blue, while the thumbnail
  // below keeps its three bytes distinct.
  expectMoved(picture, 3, [](int r, int c) { return std::pair{4 - r, 2 - c}; }, true);
  expectMoved(thumbnail, 3, [](int r, int c) { return std::pair{2 - r, 3 - c}; });
}

TEST(FlipRotate, ColourWindowMovesAllThreeBytesTogether) {
  Harness h;
  enableTurns(h);
  h.main()->colorImageShown = true;
  TBitmap* picture = RGBForm->Image1->Picture()->Bitmap();
  fill(picture, pf24bit, 5, 4);
  // The thumbnail is emptied because the commands turn it too and this test looks only at the RGB
  // window.
  fill(thumbnailForm->Image1->Picture()->Bitmap(), pf24bit, 0, 0);
  ASSERT_TRUE(h.click("FlipImageNS1"));
  expectMoved(picture, 3, [](int r, int c) { return std::pair{4 - r, c}; });
  // This second flip restores the picture, so the half turn below is measured from the original
  // pattern.
  ASSERT_TRUE(h.click("FlipImageNS1"));
  ASSERT_TRUE(h.click("RotateImage180Degrees1"));
  expectMoved(picture, 3, [](int r, int c) { return std::pair{4 - r, 3 - c}; });
  ASSERT_TRUE(h.click("RotateImage180Degrees1"));
  expectMoved(picture, 3, [](int r, int c) { return std::pair{r, c}; });
}

// Generate RGB Composite of a 600 x 400 and of a 333 x 217 scene: the
// thumbnail samples every third (second) pixel, 200 x 134 (167 x 109) of
// them. Flip and Rotate turn that picture whole, and the window shows it
// turned, with no black band.
TEST(FlipRotate, ThumbnailTurnsItsSampledPicture) {
  Harness h;
  const struct {
    int columns, rows, thumbnailColumns, thumbnailRows;
  } scenes[] = {{600, 400, 200, 134}, {333, 217, 167, 109}};
  for (const auto& scene : scenes) {
    SCOPED_TRACE(testing::Message() << scene.columns << " x " << scene.rows);
    ASSERT_TRUE(h.open(writeBands(h.tempDir(), BandFiles::tif, scene.rows, scene.columns)));
    ASSERT_TRUE(h.click("LandsatBandCombination"));
    TBitmap* thumbnail = thumbnailForm->Image1->Picture()->Bitmap();
    const int rows = scene.thumbnailRows, columns = scene.thumbnailColumns;
    ASSERT_EQ(thumbnail->Width(), columns);
    ASSERT_EQ(thumbnail->Height(), rows);
    std::vector<std::vector<uint8_t>> before;
    // The copy is needed because the turn changes the bitmap. It goes row by row and takes just
    // the pixel bytes, 501 for 167 columns, so it relies on neither row padding nor the order of
    // rows in memory.
    for (int r = 0; r < rows; ++r)
      before.emplace_back(thumbnail->ScanLine(r), thumbnail->ScanLine(r) + 3 * columns);
    const auto pixelBefore = [&](int r, int c) { return &before[size_t(r)][3 * size_t(c)]; };
    const struct {
      const char* command;
      std::function<std::pair<int, int>(int, int)> from;
    } turns[] = {
        {"FlipImageNS1",
         [&](int r, int c) {
           return std::pair{rows - 1 - r, c};
         }},
        {"RotateImage180Degrees1",
         [&](int r, int c) {
           return std::pair{rows - 1 - r, columns - 1 - c};
         }},
    };
    for (const auto& turn : turns) {
      SCOPED_TRACE(turn.command);
      ASSERT_TRUE(h.click(turn.command));
      // Counts the pixels that differ from their expected source, giving one failure per turn
      // instead of one per pixel.
      int moved = 0;
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
          const auto [sr, sc] = turn.from(r, c);
          moved += !std::equal(thumbnail->ScanLine(r) + 3 * c, thumbnail->ScanLine(r) + 3 * c + 3,
                               pixelBefore(sr, sc));
        }
      EXPECT_EQ(moved, 0);
      // The bitmap could be right while the window paints it wrongly, so the shown pixels are
      // compared as well. Bitmap bytes lie blue, green, red, hence the reversed indices.
      EXPECT_EQ(thumbnailShotMismatches(columns, rows,
                                        [&](int r, int c) {
                                          const auto [sr, sc] = turn.from(r, c);
                                          const uint8_t* bgr = pixelBefore(sr, sc);
                                          return RGBColor(bgr[2], bgr[1], bgr[0]);
                                        }),
                0);
      // Turns the picture back, since the next command's mapping is also checked against the copy
      // taken before the first turn.
      ASSERT_TRUE(h.click(turn.command));
    }
    ASSERT_TRUE(h.click("Close1"));
  }
}
