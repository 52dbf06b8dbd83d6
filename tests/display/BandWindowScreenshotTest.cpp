// What a person sees: a band drawn into "Blue Band", the window grabbed as
// it is on screen (menu bar, the 500 x 500 client area, scroll bars) and
// written to the build folder, then scrolled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/CreateBmpImage.h"
#include "display/ImageForm.h"
#include "support/BandArray.h"
#include "support/Harness.h"
#include "support/TestFolders.h"

namespace {

uint8_t level(int r, int c) { return uint8_t(((r / 40 + c / 40) % 2) * 120 + (r + c) % 128); }

}  // namespace

TEST(BandWindowScreenshot, ShowsTheBandAndScrollsOverIt) {
  Harness h;
  const int rows = 700, columns = 900;
  BandArray<unsigned char> band(rows, columns, level);
  CREATE_BMP_IMAGE drawer;
  ASSERT_TRUE(drawer.writeGray24ToImageForm(band.rowsPointer(), rows, columns));
  ImageForm->Show();
  Application->ProcessMessages();

  TBitmap shot;
  ASSERT_TRUE(ImageForm->grabWindow(&shot));
  ASSERT_TRUE(shot.SaveToFile(testBinaryDir() + "/band-window.bmp"));
  EXPECT_EQ(shot.Width(), 500);
  const int menuHeight = shot.Height() - 500;
  ASSERT_GT(menuHeight, 0);
  for (int y : {0, 37, 250}) {
    for (int x : {0, 41, 300}) {
      const TColor seen = shot.pixel(x, menuHeight + y);
      EXPECT_EQ(seen, RGBColor(level(y, x), level(y, x), level(y, x))) << x << ", " << y;
    }
  }

  ImageForm->HorzScrollBar()->setPosition(200);
  ImageForm->VertScrollBar()->setPosition(100);
  Application->ProcessMessages();
  ASSERT_TRUE(ImageForm->grabWindow(&shot));
  ASSERT_TRUE(shot.SaveToFile(testBinaryDir() + "/band-window-scrolled.bmp"));
  for (int y : {0, 37, 250}) {
    for (int x : {0, 41, 300}) {
      const uint8_t expected = level(y + 100, x + 200);
      EXPECT_EQ(shot.pixel(x, menuHeight + y), RGBColor(expected, expected, expected))
          << x << ", " << y;
    }
  }
}
