// Mask Tools on an 8-bit band picture: shapes between the two clicked mask
// points and the freehand stroke, checked by pixel; and the main window's
// running-average switch.
#include <gtest/gtest.h>

#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "support/Harness.h"
#include "vcl/Bitmap.h"

namespace {

// Drives the band window's mask tools with simulated mouse presses and command clicks, then reads
// the painted pixels back. The two mask points are clicked once and serve the circle, the open
// circle and the rectangle in turn, while the picture is made white again before each tool so that
// black pixels come from that tool alone. A second test switches the running average on from the
// menu and off through the reset button's handler.
TBitmap* whitePicture() {
  TBitmap* picture = ImageForm->Image1->Picture()->Bitmap();
  // The format is set while the picture is empty, so no earlier pixels need converting and the 50
  // x 50 size is applied at one byte per pixel.
  picture->setSize(0, 0);
  picture->setPixelFormat(pf8bit);
  picture->setSize(50, 50);
  for (int r = 0; r < 50; ++r)
    for (int c = 0; c < 50; ++c) picture->ScanLine(r)[c] = 255;
  return picture;
}

void clickMaskPoints(int x1, int y1, int x2, int y2) {
  for (auto [x, y] : {std::pair{x1, y1}, std::pair{x2, y2}}) {
    ImageForm->Image1->mouseDown(x, y);
    ImageForm->Image1->mouseUp(x, y);
  }
}

int blackInRow(const TBitmap* picture, int row) {
  int count = 0;
  for (int c = 0; c < picture->Width(); ++c) count += picture->ScanLine(row)[c] == 0;
  return count;
}

}  // namespace

TEST(MaskTools, ShapesAndFreehandStrokesArePainted) {
  Harness h;
  ImageForm->Graphics1->setEnabled(true);
  ImageForm->setMaskMode(true);
  TBitmap* picture = whitePicture();

  clickMaskPoints(10, 10, 31, 31);
  ASSERT_TRUE(ImageForm->Circle1->Click());
  // The box from 10 to 31 has its centre near 20.5 and a radius of about 10.5, so (20, 20) is
  // filled, while (11, 11) lies about 13.4 from the centre.
  EXPECT_EQ(picture->ScanLine(20)[20], 0);
  EXPECT_EQ(picture->ScanLine(11)[11], 255);  // outside the circle, inside its box

  picture = whitePicture();
  ASSERT_TRUE(ImageForm->OpenCircle1->Click());
  EXPECT_EQ(picture->ScanLine(20)[20], 255);
  // The outline has to cross row 20 somewhere; the exact columns and its thickness are left open.
  EXPECT_GT(blackInRow(picture, 20), 0);

  picture = whitePicture();
  ASSERT_TRUE(ImageForm->Rectangle1->Click());
  EXPECT_EQ(picture->ScanLine(11)[11], 0);
  EXPECT_EQ(picture->ScanLine(40)[40], 255);

  picture = whitePicture();
  ASSERT_TRUE(ImageForm->Freehand1->Click());
  EXPECT_TRUE(h.logContains("Freehand drawing ON"));
  ImageForm->Image1->mouseDown(5, 40);
  ImageForm->Image1->mouseMove(35, 40);
  ImageForm->Image1->mouseUp(35, 40);
  // Column 35, where the stroke ends, is not checked, so the end pixel may be painted or not.
  for (int c = 5; c < 35; ++c) EXPECT_EQ(picture->ScanLine(40)[c], 0) << c;
  EXPECT_EQ(blackInRow(picture, 30), 0);
  ASSERT_TRUE(ImageForm->Freehand1->Click());
  EXPECT_TRUE(h.logContains("Freehand drawing OFF"));
}

TEST(MaskTools, RunningAverageSwitchShowsAndResetsItsControls) {
  Harness h;
  h.menuItem("ComputeRunningAverage1")->setEnabled(true);
  ASSERT_TRUE(h.click("ComputeRunningAverage1"));
  EXPECT_TRUE(ImageForm->runningAverageOn);
  EXPECT_TRUE(h.main()->resetButton->Visible());
  // A nonzero count is planted so that the 0 read below can only come from the reset handler.
  ImageForm->averageMean = 12;
  ImageForm->averageCount = 3;
  h.main()->resetButton->OnClick(h.main()->resetButton);
  EXPECT_FALSE(ImageForm->runningAverageOn);
  EXPECT_FALSE(h.main()->resetButton->Visible());
  EXPECT_EQ(ImageForm->averageCount, 0);
}
