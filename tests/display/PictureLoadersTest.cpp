// The drawer's picture loaders and extractors, and the session's BMP and
// JPEG band loaders of every slot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/AllocationManager.h"
#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/DisplayFixtures.h"
#include "display/ImageForm.h"
#include "display/RGBForm.h"
#include "support/Harness.h"

namespace {

// Channel 0 red, 1 green, 2 blue; every pixel differs in each channel.
unsigned sample(int r, int c, int k) { return unsigned((r * 29 + c * 3 + k * 85) % 256); }

TBitmap* pictureOf(TImage* image) { return image->Picture()->Bitmap(); }

const char* const loadProblem =
    "There was a problem opening the BMP or JPEG file.  Check to see that this is a valid file.";

}  // namespace

// The extension alone picks the decoder; the RGB window's client area is
// capped at 500 with the scroll ranges over the whole picture.
TEST(PictureLoaders, ExtensionAndWindowSize) {
  Harness h;
  const std::string wide = h.tempPath("wide.bmp");
  writeBmp24(wide, 1000, 800, sample);
  CREATE_BMP_IMAGE drawer;
  ASSERT_EQ(drawer.loadColorBmpJpegIntoRGBForm(wide, ".BMP", false), 1);
  EXPECT_EQ(RGBForm->ClientWidth(), 500);
  EXPECT_EQ(RGBForm->ClientHeight(), 500);
  EXPECT_EQ(RGBForm->HorzScrollBar()->Range(), 1000);
  EXPECT_EQ(RGBForm->VertScrollBar()->Range(), 800);
  EXPECT_EQ(pictureOf(RGBForm->Image1)->ScanLine(799)[3 * 999 + 2], sample(799, 999, 0));

  const std::string narrow = h.tempPath("narrow.bmp");
  writeBmp24(narrow, 499, 500, sample);
  ASSERT_EQ(drawer.loadColorBmpJpegIntoRGBForm(narrow, ".bmp", false), 1);
  EXPECT_EQ(RGBForm->ClientWidth(), 499);
  EXPECT_EQ(RGBForm->ClientHeight(), 500);

  // Any other spelling takes the JPEG decoder, which refuses BMP data.
  EXPECT_EQ(drawer.loadBmpJpegIntoImageForm(ImageForm, narrow, ".Bmp"), 0);
  ASSERT_FALSE(h.messages.empty());
  EXPECT_EQ(h.messages.back().text, loadProblem);
}

// Bands copied out of the band window's picture: its red bytes, by column or
// by row, or a window of it; the window is left closed and empty.
TEST(PictureLoaders, BandsOutOfTheBandWindow) {
  Harness h;
  const std::string small = h.tempPath("small.bmp");
  writeBmp24(small, 3, 2, sample);
  CREATE_BMP_IMAGE drawer;
  auto* manager = new AllocationManager;

  ASSERT_EQ(drawer.loadBmpJpegIntoImageForm(ImageForm, small, ".bmp"), 1);
  unsigned char** byColumn = drawer.extractBandFromImageForm();
  EXPECT_EQ(drawer.getWidth(), 3);
  EXPECT_EQ(drawer.getHeight(), 2);
  EXPECT_TRUE(pictureOf(ImageForm->Image1)->Empty());
  EXPECT_FALSE(ImageForm->Visible());
  ASSERT_EQ(drawer.loadBmpJpegIntoImageForm(ImageForm, small, ".bmp"), 1);
  unsigned char** byRow = drawer.extractRowMajorBandFromImageForm();
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      EXPECT_EQ(byColumn[x][y], sample(y, x, 0)) << x << ", " << y;
      EXPECT_EQ(byRow[y][x], sample(y, x, 0)) << x << ", " << y;
    }
  manager->freeByteRows(byColumn, 3);
  manager->freeByteRows(byRow, 2);

  const std::string larger = h.tempPath("larger.bmp");
  writeBmp24(larger, 12, 10, sample);
  ASSERT_EQ(drawer.loadBmpJpegIntoImageForm(ImageForm, larger, ".bmp"), 1);
  unsigned char** window = manager->allocateByteRows(nullptr, 2, 3);
  drawer.extractRedWindowFromImageForm(window, 2, 3, 5, 7);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(window[r][c], sample(5 + r, 7 + c, 0));
  EXPECT_TRUE(pictureOf(ImageForm->Image1)->Empty());
  manager->freeByteRows(window, 2);
  delete manager;
}

// Every slot's loader: the red bytes of its own picture, at its own size,
// into its own array, with its log lines; slot 7 larger than slot 6.
TEST(BitmapBandLoaders, EachSlotIntoItsOwnArray) {
  Harness h;
  std::vector<std::string> files;
  for (int slot = 1; slot <= 7; ++slot) {
    files.push_back(h.tempPath("slot" + std::to_string(slot) + ".bmp"));
    writeBmp24(files.back(), 20 + slot, 10 + slot, sample);
  }
  ASSERT_TRUE(h.open(files));
  TMainWindow* w = h.main();
  using W = TMainWindow;
  const struct {
    void (W::*load)();
    int slot;
    unsigned char** W::*bytes;
    int W::*rows;
    int W::*columns;
    const char* label;  // before " band Length is: "
    int shownFlag;      // -1: none
  } loaders[] = {
      {&W::loadBitmapSlot2, 2, &W::bandSlot2Bytes, &W::bandSlot2Rows, &W::bandSlot2Columns,
       "Band2", W::imageForm2Index},
      {&W::loadBitmapSlot3, 3, &W::bandSlot3Bytes, &W::bandSlot3Rows, &W::bandSlot3Columns,
       "Band3", W::imageForm3Index},
      {&W::loadBitmapPanSlot4, 4, &W::bandSlot4Bytes, &W::bandSlot4Rows, &W::bandSlot4Columns,
       "Panchromatic", W::imageForm4Index},
      {&W::loadBitmapSlot5, 5, &W::bandSlot5Bytes, &W::bandSlot5Rows, &W::bandSlot5Columns, "NIR",
       -1},
      {&W::loadBitmapSlot6, 6, &W::bandSlot6Bytes, &W::bandSlot6Rows, &W::bandSlot6Columns, "", -1},
      {&W::loadBitmapSlot7, 7, &W::bandSlot7Bytes, &W::bandSlot7Rows, &W::bandSlot7Columns, "", -1},
  };
  inputBmpImage = new CREATE_BMP_IMAGE;
  for (const auto& loader : loaders) {
    SCOPED_TRACE(loader.slot);
    (w->*loader.load)();
    const int rows = 10 + loader.slot, columns = 20 + loader.slot;
    ASSERT_EQ(w->*loader.rows, rows);
    ASSERT_EQ(w->*loader.columns, columns);
    unsigned char** band = w->*loader.bytes;
    ASSERT_NE(band, nullptr);
    int mismatches = 0;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) mismatches += band[r][c] != sample(r, c, 0);
    EXPECT_EQ(mismatches, 0);
    const std::string label = std::string(loader.label) + (*loader.label ? " " : "");
    EXPECT_TRUE(h.logContains(label + "band Length is: " + std::to_string(rows)));
    EXPECT_TRUE(h.logContains(label + "band Width is: " + std::to_string(columns)));
    if (loader.shownFlag >= 0) {
      EXPECT_TRUE(w->imageFormShown[loader.shownFlag]);
    }
  }
  delete inputBmpImage;
  inputBmpImage = nullptr;
  EXPECT_EQ(w->panRows, 14);
  EXPECT_EQ(w->panColumns, 24);
}
