// XIONG Algorithm (Two File Manual Method): pan - k x band, shown in the
// pan window at the pan size.
#include <gtest/gtest.h>

#include "CommandFixture.h"
#include "app/MainWindow.h"
#include "display/ImageForm4.h"
#include "enhance/VegetationIndexInputForm.h"
#include "support/LibTiffRead.h"

namespace {
int grayAt(int row, int column) {
  return int(ImageForm4->Image1->Picture()->Bitmap()->pixel(column, row) & 0xFF);
}

// A band of 40 under a pan band of 100 at the given size; the levels of the
// corrected pan band on the band's sample grid (every step-th row and
// column) that are not `expected`.
int runXiong(Harness& h, int panRows, int panColumns, int step, int expected) {
  const std::string band = h.tempPath("nir.tif"), pan = h.tempPath("pan.tif");
  writeBand(band, 8, 8, 30, flat(40));
  writeBand(pan, panRows, panColumns, 15, flat(100));
  EXPECT_TRUE(h.open({band, pan}));
  EXPECT_TRUE(h.click("XIONGAlgorithm"));
  TBitmap* picture = ImageForm4->Image1->Picture()->Bitmap();
  EXPECT_EQ(picture->Width(), panColumns);
  EXPECT_EQ(picture->Height(), panRows);
  EXPECT_EQ(h.main()->grayscaleResultWindow, 4);
  EXPECT_TRUE(h.menuItem("GeoTiff1")->Enabled());
  EXPECT_TRUE(h.log().back().rfind("Elapsed processing time: ", 0) == 0);
  int other = 0;
  for (int y = 0; y < picture->Height(); y += step)
    for (int x = 0; x < picture->Width(); x += step) other += grayAt(y, x) != expected;
  return other;
}
}  // namespace

// The XIONG Input Form's default 100, times 0.0025, in single precision.
TEST(XiongTwoFile, TwiceThePanSizeTakesTheFormsFactor) {
  Harness h;
  EXPECT_EQ(runXiong(h, 16, 16, 1, int(100.0f - 100.0f * 0.0025f * 40.0f)), 0);
  EXPECT_TRUE(h.main()->panResultDoubled);
  EXPECT_FALSE(h.main()->panResultQuadrupled);

  // Saved at the pan size, with the pan band's pixel size.
  expectSavedAtPanSize(h, "GeoTiff1", h.tempPath("corrected.tif"), 16, 16, 1);
}

// A result in the pan window that was not saved as GeoTIFF: after File |
// Close the GeoTIFF save writes the band the next session shows.
TEST(XiongTwoFile, SaveAfterCloseWritesTheNextSessionsPicture) {
  Harness h;
  EXPECT_EQ(runXiong(h, 16, 16, 1, int(100.0f - 100.0f * 0.0025f * 40.0f)), 0);
  ASSERT_TRUE(h.click("Close1"));
  const std::string band = h.tempPath("next.tif"), out = h.tempPath("next-saved.tif");
  writeBand(band, 6, 10, 30, [](int row, int column) { return unsigned(20 * row + column); });
  ASSERT_TRUE(h.open({band}));
  ASSERT_TRUE(h.click("DisplayOneFile"));
  h.nextSaveDialog(out);
  ASSERT_TRUE(h.click("GeoTiff1"));
  const LibTiffSamples saved = readLibTiffSamples(out);
  ASSERT_EQ(saved.width, 10);
  ASSERT_EQ(saved.height, 6);
  int other = 0;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 10; ++x) other += int(saved.at(y, x, 0)) != 20 * y + x;
  EXPECT_EQ(other, 0);
}

// The options dialog's default 30, times 0.01.
TEST(XiongTwoFile, FourTimesThePanSizeTakesTheOptionsFactor) {
  Harness h;
  EXPECT_EQ(runXiong(h, 32, 32, 4, int(100.0f - 30.0f * 0.01f * 40.0f)), 0);
  EXPECT_TRUE(h.main()->panResultQuadrupled);
  EXPECT_FALSE(h.main()->panResultDoubled);
}

// The form's value label shows the factor the run uses: 0.0025 a step here,
// 0.005 in the five-file command.
TEST(XiongTwoFile, FormLabelShowsTheFactorUsed) {
  Harness h;
  std::string caption, label, value;
  h.onModal("Form43", [&](TForm*) {
    Form43->VITrackBar->setPosition(120);
    caption = Form43->Caption();
    label = Form43->Label1->Caption();
    value = Form43->VIValue->Caption();
    return mrOk;
  });
  EXPECT_EQ(runXiong(h, 16, 16, 1, int(100.0f - 120.0f * 0.0025f * 40.0f)), 0);
  EXPECT_EQ(caption, "XIONG Input Form");
  EXPECT_EQ(label, "XIONG Scale Factor");
  EXPECT_EQ(value, "0.3");
}

TEST(XiongTwoFile, ThreeTimesThePanSizeIsRefused) {
  Harness h;
  const std::string band = h.tempPath("nir.tif"), pan = h.tempPath("pan.tif");
  writeBand(band, 8, 8, 30, flat(40));
  writeBand(pan, 24, 24, 15, flat(100));
  ASSERT_TRUE(h.open({band, pan}));
  ASSERT_TRUE(h.click("XIONGAlgorithm"));
  EXPECT_TRUE(h.messageShown("Unexpected row and column sizes.  Check your input files."));
  // Nothing to save, and the menus as they were.
  EXPECT_FALSE(h.menuItem("jpg1")->Enabled());
  EXPECT_TRUE(h.menuItem("Open1")->Enabled());
  EXPECT_TRUE(h.menuItem("XIONGAlgorithm")->Enabled());
  ASSERT_TRUE(h.click("Close1"));
}
