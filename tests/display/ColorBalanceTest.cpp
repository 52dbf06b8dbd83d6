// Post Process | "Color Adjust" on a colour picture shown in the RGB window:
// the two chips, the preview, navigation, Apply, Cancel and File | Close.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/DisplayFixtures.h"
#include "display/RGBForm.h"
#include "enhance/ColorBalanceForm.h"
#include "support/BandArray.h"
#include "support/Harness.h"

namespace {

// Channel 0 red, 1 green, 2 blue. Pixel (300, 500) is blue 0, green 40, red 10.
unsigned sample(int r, int c, int k) {
  if (r == 300 && c == 500) return k == 0 ? 10u : k == 1 ? 40u : 0u;
  return unsigned((r + 2 * c + 70 * k) % 256);
}

TBitmap* pictureOf(TImage* image) { return image->Picture()->Bitmap(); }

using Pixels = std::vector<std::vector<uint8_t>>;

Pixels copyOf(const TBitmap* picture) {
  Pixels rows;
  for (int r = 0; r < picture->Height(); ++r)
    rows.emplace_back(picture->ScanLine(r), picture->ScanLine(r) + 3 * picture->Width());
  return rows;
}

// A width x height colour PNG shown by the colour display, then Color Adjust.
void showAndAdjust(Harness& h, int width, int height) {
  const std::string path = h.tempPath("colour.png");
  writePng(path, {width, height, PNG_COLOR_TYPE_RGB, 8, false}, sample);
  ASSERT_TRUE(h.open({path}));
  ASSERT_TRUE(h.click("DisplayOneColorCompositeImage1"));
  ASSERT_TRUE(h.click("ColorAdjust1"));
}

// Mismatching bytes of the chip against the picture window at (row, column),
// each byte plus its channel's offset held to 0..255.
int chipMismatches(TImage* chip, const Pixels& picture, int firstRow, int firstColumn, int rows,
                   int columns, const int (&offsets)[3] = {0, 0, 0}) {
  const TBitmap* bitmap = pictureOf(chip);
  if (bitmap->Width() != columns || bitmap->Height() != rows) return -1;
  int mismatches = 0;
  for (int r = 0; r < rows; ++r)
    for (int i = 0; i < 3 * columns; ++i) {
      const int source = picture[size_t(firstRow + r)][size_t(3 * firstColumn + i)];
      mismatches += bitmap->ScanLine(r)[i] != std::clamp(source + offsets[i % 3], 0, 255);
    }
  return mismatches;
}

void setOffsets(int blue, int green, int red) {
  ColorBalanceForm->TrackBarBlue->setPosition(blue);
  ColorBalanceForm->TrackBarGreen->setPosition(green);
  ColorBalanceForm->TrackBarRed->setPosition(red);
}

}  // namespace

TEST(ColorBalance, ChipsPreviewNavigationAndApply) {
  Harness h;
  showAndAdjust(h, 1000, 600);
  TColorBalanceForm* form = ColorBalanceForm;
  const Pixels original = copyOf(pictureOf(RGBForm->Image1));
  EXPECT_TRUE(form->Visible());
  EXPECT_EQ(form->horizontalButton->Position(), 500);
  EXPECT_EQ(form->horizontalButton->Max(), 872);
  EXPECT_EQ(form->verticalButton->Position(), 300);
  EXPECT_EQ(form->verticalButton->Max(), 472);
  // Both chips: rows 172 to 427 and columns 372 to 627.
  EXPECT_EQ(chipMismatches(form->baseImage, original, 172, 372, 256, 256), 0);
  EXPECT_EQ(chipMismatches(form->adjustImage, original, 172, 372, 256, 256), 0);

  // The preview starts from the saved chip every time, so a second update adds nothing.
  setOffsets(20, -30, 250);
  EXPECT_EQ(form->redValue->Caption(), "250");
  form->Button1->Click();
  form->Button1->Click();
  EXPECT_EQ(chipMismatches(form->adjustImage, original, 172, 372, 256, 256, {20, -30, 250}), 0);
  const uint8_t* lifted = pictureOf(form->adjustImage)->ScanLine(128) + 3 * 128;
  EXPECT_EQ(lifted[0], 20);  // the preview raises a zero byte
  EXPECT_EQ(lifted[1], 10);
  EXPECT_EQ(lifted[2], 255);

  // One click right, then up: the chip follows, with the offsets, held 128 inside.
  form->horizontalButton->clickButton(btNext);
  EXPECT_EQ(form->horizontalButton->Position(), 756);
  EXPECT_EQ(chipMismatches(form->baseImage, original, 172, 628, 256, 256), 0);
  EXPECT_EQ(chipMismatches(form->adjustImage, original, 172, 628, 256, 256, {20, -30, 250}), 0);
  form->verticalButton->clickButton(btNext);
  EXPECT_EQ(form->verticalButton->Position(), 128);
  EXPECT_EQ(chipMismatches(form->adjustImage, original, 0, 628, 256, 256, {20, -30, 250}), 0);
  form->horizontalButton->clickButton(btNext);
  EXPECT_EQ(chipMismatches(form->baseImage, original, 0, 744, 256, 256), 0);

  form->Button2->Click();
  // The picture: every byte with its offset, but black bytes stay black.
  const TBitmap* applied = pictureOf(RGBForm->Image1);
  const int offsets[3] = {20, -30, 250};
  int mismatches = 0;
  for (int r = 0; r < 600; ++r)
    for (int i = 0; i < 3000; ++i) {
      const int v = original[size_t(r)][size_t(i)];
      const int expected = v == 0 ? 0 : std::clamp(v + offsets[i % 3], 0, 255);
      mismatches += applied->ScanLine(r)[i] != expected;
    }
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(applied->ScanLine(300)[3 * 500], 0);
  EXPECT_EQ(applied->ScanLine(300)[3 * 500 + 1], 10);
  EXPECT_EQ(applied->ScanLine(300)[3 * 500 + 2], 255);
  EXPECT_FALSE(form->Visible());
  EXPECT_TRUE(pictureOf(form->baseImage)->Empty());
  EXPECT_TRUE(pictureOf(form->adjustImage)->Empty());
  EXPECT_EQ(form->TrackBarRed->Position(), 0);
  EXPECT_EQ(colorBalanceBmpImage, nullptr);
  EXPECT_TRUE(form->firstChipUpdate);
  for (const char* item : {"jpg2", "bmp1", "png1"}) EXPECT_TRUE(h.menuItem(item)->Enabled()) << item;
}

// A picture smaller than a chip: both chips hold all of it wherever the arrows
// stand. Cancel leaves the picture as it was; a new adjustment starts afresh.
TEST(ColorBalance, SmallPictureAndCancel) {
  Harness h;
  showAndAdjust(h, 200, 150);
  TColorBalanceForm* form = ColorBalanceForm;
  const Pixels original = copyOf(pictureOf(RGBForm->Image1));
  form->verticalButton->clickButton(btPrev);
  form->horizontalButton->clickButton(btNext);
  EXPECT_EQ(chipMismatches(form->baseImage, original, 0, 0, 150, 200), 0);
  setOffsets(-40, 0, 40);
  form->Button1->Click();
  EXPECT_EQ(chipMismatches(form->adjustImage, original, 0, 0, 150, 200, {-40, 0, 40}), 0);
  ASSERT_TRUE(form->chipBufferHeld);

  // Color Adjust again while the form is open: a new adjustment, whose chip
  // shows the offsets still on the bars, from a fresh buffer of the picture.
  ASSERT_TRUE(h.click("ColorAdjust1"));
  EXPECT_EQ(chipMismatches(form->adjustImage, original, 0, 0, 150, 200, {-40, 0, 40}), 0);
  setOffsets(0, 0, 0);
  form->Button1->Click();
  EXPECT_EQ(chipMismatches(form->adjustImage, original, 0, 0, 150, 200), 0);
  form->Button3->Click();
  EXPECT_EQ(copyOf(pictureOf(RGBForm->Image1)), original);
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(form->TrackBarBlue->Position(), 0);
  EXPECT_EQ(colorBalanceBmpImage, nullptr);
  EXPECT_TRUE(pictureOf(form->adjustImage)->Empty());
}

// Color Adjust chosen again with offsets on the bars: the adjust chip shows
// at once what Apply To Image then makes of that window (but for black
// bytes, which the image keeps black and the chip lifts).
TEST(ColorBalance, NewAdjustmentPreviewsTheOffsetsOnTheBars) {
  Harness h;
  showAndAdjust(h, 1000, 600);
  TColorBalanceForm* form = ColorBalanceForm;
  const Pixels original = copyOf(pictureOf(RGBForm->Image1));
  setOffsets(20, -30, 60);
  form->horizontalButton->clickButton(btNext);
  ASSERT_TRUE(h.click("ColorAdjust1"));
  EXPECT_EQ(form->horizontalButton->Position(), 500);
  EXPECT_EQ(chipMismatches(form->adjustImage, original, 172, 372, 256, 256, {20, -30, 60}), 0);
  const Pixels chip = copyOf(pictureOf(form->adjustImage));
  form->Button2->Click();
  const TBitmap* applied = pictureOf(RGBForm->Image1);
  int mismatches = 0, black = 0;
  for (int r = 0; r < 256; ++r)
    for (int i = 0; i < 3 * 256; ++i) {
      const uint8_t v = applied->ScanLine(172 + r)[3 * 372 + i];
      if (original[size_t(172 + r)][size_t(3 * 372 + i)] == 0)
        ++black;
      else
        mismatches += v != chip[size_t(r)][size_t(i)];
    }
  EXPECT_EQ(mismatches, 0);
  EXPECT_GT(black, 0);
}

// File | Close while an adjustment holds its drawer and buffer.
TEST(ColorBalance, CloseDropsTheAdjustment) {
  Harness h;
  showAndAdjust(h, 300, 280);
  ColorBalanceForm->TrackBarGreen->setPosition(9);
  ColorBalanceForm->Button1->Click();
  ASSERT_NE(colorBalanceBmpImage, nullptr);
  ASSERT_TRUE(h.click("Close1"));
  EXPECT_EQ(colorBalanceBmpImage, nullptr);
  EXPECT_FALSE(ColorBalanceForm->Visible());
  EXPECT_FALSE(ColorBalanceForm->chipBufferHeld);
  EXPECT_TRUE(pictureOf(ColorBalanceForm->baseImage)->Empty());
  EXPECT_EQ(ColorBalanceForm->TrackBarGreen->Position(), 0);
}

// A gray-palette picture in the RGB window: the chips show its gray levels,
// and applying offsets turns it into a colour picture.
TEST(ColorBalance, GrayPalettePicture) {
  Harness h;
  const int rows = 280, columns = 300;
  BandArray<unsigned char> band(rows, columns, [](int r, int c) { return uint8_t((r + c) % 256); });
  CREATE_BMP_IMAGE drawer;
  TBitmap* rgb = pictureOf(RGBForm->Image1);
  drawer.writeGray8ToBitmapForRGBForm(band.rowsPointer(), rows, columns, rgb);
  ASSERT_EQ(pictureOf(RGBForm->Image1)->PixelFormat(), pf8bit);
  h.menuItem("ColorAdjust1")->setEnabled(true);
  ASSERT_TRUE(h.click("ColorAdjust1"));
  const uint8_t* base = pictureOf(ColorBalanceForm->baseImage)->ScanLine(5) + 3 * 7;
  const unsigned level = (12 + 5 + 22 + 7) % 256;  // the chip starts at row 12, column 22
  EXPECT_EQ(base[0], level);
  EXPECT_EQ(base[2], level);
  ColorBalanceForm->TrackBarRed->setPosition(40);
  ColorBalanceForm->Button2->Click();
  const TBitmap* picture = pictureOf(RGBForm->Image1);
  ASSERT_EQ(picture->PixelFormat(), pf24bit);
  EXPECT_EQ(picture->ScanLine(100)[3 * 50], 150);
  EXPECT_EQ(picture->ScanLine(100)[3 * 50 + 2], 190);
  EXPECT_EQ(picture->ScanLine(0)[2], 0);  // black stays black
}
