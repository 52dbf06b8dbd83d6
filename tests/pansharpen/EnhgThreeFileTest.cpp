// ENHG Algorithm (Three File Manual Method): the green band boosted by the
// near infrared over the red, shown as a grayscale image.
#include <gtest/gtest.h>

#include "CommandFixture.h"
#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "enhance/VegetationIndexInputForm.h"

// Green 60 + 0.005 x 100 (the form's default) x (NIR 120 - red 20) = 110;
// where NIR does not exceed red, green is kept.
TEST(EnhgThreeFile, GreenIsBoostedAndBothElapsedTimesLogged) {
  Harness h;
  const std::string nir = h.tempPath("nir.tif"), green = h.tempPath("green.tif"),
                    red = h.tempPath("red.tif");
  writeBand(nir, 4, 4, 30, [](int r, int) -> unsigned { return r < 2 ? 120 : 10; });
  writeBand(green, 4, 4, 30, flat(60));
  writeBand(red, 4, 4, 30, flat(20));
  ASSERT_TRUE(h.open({nir, green, red}));
  std::string label;
  h.onModal("Form43", [&](TForm*) {
    label = Form43->Label1->Caption();
    return mrOk;
  });
  ASSERT_TRUE(h.click("computeNDVI"));
  EXPECT_EQ(label, "VI Scale Factor");
  EXPECT_TRUE(h.messageShown("This utility wants the bands input in this order: NIR, green, red"));
  TBitmap* picture = ImageForm->Image1->Picture()->Bitmap();
  ASSERT_EQ(picture->Width(), 4);
  EXPECT_EQ(int(picture->pixel(1, 0) & 0xFF), int(60 + 0.5f * 100));
  EXPECT_EQ(int(picture->pixel(1, 3) & 0xFF), 60);
  for (const char* item : {"jpg1", "bmp3", "GeoTiff1", "Close1"})
    EXPECT_TRUE(h.menuItem(item)->Enabled()) << item;
  int elapsed = 0;
  for (const std::string& line : h.log()) elapsed += line.rfind("Elapsed processing time: ", 0) == 0;
  EXPECT_EQ(elapsed, 2);
}
