// Tiling | Grayscale Image through the menu: the tiles' files against the
// band's blocks, and the grid dialog's refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "BundleFixture.h"
#include "app/MainWindow.h"
#include "geometry/TileDataForm.h"
#include "support/Harness.h"
#include "support/LibTiffWrite.h"
#include "support/LibjpegDecode.h"

namespace {

// Stays between 128 - 120 = 8 and 128 + 120 = 248, so it fits eight bits without clipping, and
// varies slowly, which keeps the JPEG loss small.
unsigned grayValue(int r, int c) {
  return unsigned(128 + 60 * std::sin(r / 40.0) + 60 * std::cos(c / 55.0));
}

// The leading :: is needed: inside the namespace this helper's own name hides the global one.
std::string writeGrayBand(Harness& h, int rows, int columns) {
  return ::writeGrayBand(h.tempPath("band.tif"), rows, columns, 8, grayValue);
}

// Answers the dialog by pixels (pixels > 0) or by counts, pressing Enter.
void answerTiles(Harness& h, int down, int across, int pixels) {
  // Captures by value, because the handler runs when the dialog is shown, after this function has
  // returned. It answers mrNone itself, so an mrOk comes from Button1Click.
  h.onModal("Form32", [=](TForm*) {
    if (pixels > 0) {
      Form32->RadioButton2Click(nullptr);
      Form32->ComboBox3->setText(std::to_string(pixels));
    } else {
      Form32->RadioButton1Click(nullptr);
      Form32->ComboBox1->setText(std::to_string(down));
      Form32->ComboBox2->setText(std::to_string(across));
    }
    Form32->Button1Click(nullptr);
    return mrNone;
  });
}

double psnrOfBlock(const LibjpegImage& tile, int firstRow, int firstColumn) {
  double squares = 0;
  for (int r = 0; r < tile.height; ++r)
    for (int c = 0; c < tile.width; ++c) {
      const double d = double(tile.pixels[size_t(r) * tile.width + c]) -
                       double(grayValue(firstRow + r, firstColumn + c));
      squares += d * d;
    }
  const double mse = squares / (double(tile.width) * tile.height);
  // An exact match would divide by zero, so it counts as 99 dB.
  return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

}  // namespace

// 1000 rows hold three blocks of 256 (768) and 1500 columns hold five (1280), so the tiles run
// from 0-0 to 2-4, and 232 rows and 220 columns are dropped.
TEST(GrayscaleTiling, PixelTilesAreTheBandsWholeBlocks) {
  Harness h;
  ASSERT_TRUE(h.open({writeGrayBand(h, 1000, 1500)}));
  answerTiles(h, 0, 0, 256);
  const std::string chosen = h.tempPath("area.jpg");
  h.nextSaveDialog(chosen);
  ASSERT_TRUE(h.click("CreateGrayscaleTiles"));
  EXPECT_TRUE(h.logContains("Writing JPEG tile files"));
  for (int i = 0; i < 3; ++i)
    for (int n = 0; n < 5; ++n) {
      const std::string name = h.tempPath("area" + std::to_string(i) + "-" + std::to_string(n) + ".jpg");
      SCOPED_TRACE(name);
      EXPECT_TRUE(h.logContains(name));
      const LibjpegImage tile = decodeWithLibjpeg(name, 1);
      ASSERT_TRUE(tile.ok);
      EXPECT_EQ(tile.width, 256);
      EXPECT_EQ(tile.height, 256);
      EXPECT_GT(psnrOfBlock(tile, i * 256, n * 256), 35);
    }
  // The edge rows and columns that make no whole tile are left out.
  EXPECT_FALSE(std::ifstream(h.tempPath("area3-0.jpg")).good());
  EXPECT_FALSE(std::ifstream(h.tempPath("area0-5.jpg")).good());
}

// Each tile has 90 / 3 = 30 rows and 80 / 2 = 40 columns, so the last, t2-1, starts at row 60,
// column 40. With the counts swapped it would be 45 by 26.
TEST(GrayscaleTiling, CountsDivideRowsByTheFirstList) {
  Harness h;
  ASSERT_TRUE(h.open({writeGrayBand(h, 90, 80)}));
  answerTiles(h, 3, 2, 0);
  h.nextSaveDialog(h.tempPath("t.jpg"));
  ASSERT_TRUE(h.click("CreateGrayscaleTiles"));
  const LibjpegImage tile = decodeWithLibjpeg(h.tempPath("t2-1.jpg"), 1);
  ASSERT_TRUE(tile.ok);
  EXPECT_EQ(tile.height, 30);
  EXPECT_EQ(tile.width, 40);
  EXPECT_GT(psnrOfBlock(tile, 60, 40), 35);
}

TEST(GrayscaleTiling, RefusedOrCancelledWritesNothing) {
  Harness h;
  ASSERT_TRUE(h.open({writeGrayBand(h, 15, 40)}));
  // The dialog's refusals, each keeping it open (no mrOk).
  const struct {
    // Zero pixels means the answer is given by counts. The range comes before the image size: 41
    // also exceeds the 40 columns but gets the range message, while 20 is in range yet not below
    // 15 rows. 16 pixels fit the columns but not the rows.
    int down, across, pixels;
    const char* message;
  } refusals[] = {
      {0, 2, 0, "Number of tiles must be a whole number from 1 to 20"},
      {2, 21, 0, "Number of tiles must be a whole number from 1 to 20"},
      {20, 2, 0, "Number of tiles down must be less than the number of rows"},
      {2, 41, 0, "Number of tiles must be a whole number from 1 to 20"},
      {0, 0, 16, "Number of pixels must be a whole number no larger than the image"},
  };
  Form32->setImageRows(15);
  Form32->setImageColumns(40);
  for (const auto& refusal : refusals) {
    answerTiles(h, refusal.down, refusal.across, refusal.pixels);
    EXPECT_NE(Form32->ShowModal(), mrOk);
    EXPECT_EQ(h.messages.back().text, refusal.message);
  }
  // 4000 / 64 gives 62 whole tiles each way, 3844 in all and over the limit; 128 gives 31 each
  // way, 961, which is accepted.
  Form32->setImageRows(4000);
  Form32->setImageColumns(4000);
  answerTiles(h, 0, 0, 64);
  EXPECT_NE(Form32->ShowModal(), mrOk);
  EXPECT_EQ(h.messages.back().text, "Number of tiles exceeds 2500. Choose a larger pixel count");
  answerTiles(h, 0, 0, 128);
  EXPECT_EQ(Form32->ShowModal(), mrOk);

  // The close box cancels; so does the save dialog, which ends the run: the
  // menus are given back and the same command can be run again at once.
  h.onModal("Form32", [](TForm*) { return mrCancel; });
  ASSERT_TRUE(h.click("CreateGrayscaleTiles"));
  answerTiles(h, 1, 1, 0);
  h.nextSaveDialog("");
  h.menuItem("CreateGrayscaleTiles")->setEnabled(true);
  // Read after the cancelled tile dialog, so the rise checked below belongs to the run that the
  // save dialog ended.
  const int earlyEnds = Application->earlyEnds();
  ASSERT_TRUE(h.click("CreateGrayscaleTiles"));
  EXPECT_FALSE(h.logContains("Writing JPEG tile files"));
  EXPECT_GT(Application->earlyEnds(), earlyEnds);
  EXPECT_TRUE(h.menuItem("CreateGrayscaleTiles")->Enabled());
  EXPECT_TRUE(h.menuItem("Open1")->Enabled());
}
