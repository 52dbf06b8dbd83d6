// The grayscale saves' several-file modes and the band window they read.
#include <gtest/gtest.h>

#include "GeoTiffFixture.h"
#include "ReadBack.h"
#include "SessionFixture.h"
#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/ImageForm3.h"
#include "display/ImageForm4.h"
#include "support/Harness.h"
#include "writers/SaveFileNames.h"
#include "writers/ShownImages.h"

namespace {

bool save(Harness& h, const std::string& item, const std::string& file) {
  h.menuItem(item)->setEnabled(true);
  h.nextSaveDialog(file);
  return h.click(item);
}

int bandValue(int band, int y, int x) { return (sampleValue(y, x) + 40 * band) % 256; }

// Band windows 1 to 3 show 8-bit pictures of rows x columns, band b holding bandValue(b, ...).
void showThreeBands(int rows, int columns) {
  TForm* const windows[3] = {ImageForm, ImageForm2, ImageForm3};
  for (int b = 1; b <= 3; ++b) {
    TBitmap* bitmap = pictureBitmap(windows[b - 1]);
    paintPicture(bitmap, rows, columns, true);
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < columns; ++x) bitmap->ScanLine(y)[x] = uint8_t(bandValue(b, y, x));
  }
}

}  // namespace

TEST(SaveFileNames, OnlyTheFileNamePartChanges) {
  const struct {
    const char* chosen;
    const char* suffix;
    const char* expected;
  } cases[] = {
      {"/out/scene.tif", "2.tif", "/out/sceneband2.tif"},
      {"/out/scene.bmp", "1.bmp", "/out/sceneband1.bmp"},
      {"/out/scene.tiff", "3.tif", "/out/scene.band3.tif"},
      {"/out/ab", "2.tif", "/out/band2.tif"},
      {"/dotted.dir/x", "1.jpg", "/dotted.dir/band1.jpg"},
      {"a.tif", "2.tif", "aband2.tif"},
  };
  for (const auto& c : cases) EXPECT_EQ(bandFileName(c.chosen, c.suffix), c.expected) << c.chosen;
}

// Three band windows give aband2, aband3 and aband1, in that order; the
// GeoKeys go into all three and are freed after band 1, their count with them.
TEST(GraySaveModes, ThreeBandWindowsBecomeThreeGeoTiffs) {
  Harness h;
  TMainWindow* w = h.main();
  setUtmGeoreference(*w);
  const int rows = 12, columns = 14;
  w->bandSlot1Rows = rows;
  w->bandSlot1Columns = columns;
  w->dataBitDepth = 8;
  w->freeGeoKeysAfterWrite = true;
  w->grayscaleCheck->setChecked(true);
  showThreeBands(rows, columns);
  ASSERT_TRUE(save(h, "GeoTiff1", h.tempPath("a.tif")));
  std::vector<std::string> logged;
  for (const std::string& line : h.logFrom("three files"))
    if (line.find("aband") != std::string::npos) logged.push_back(line);
  EXPECT_EQ(logged, (std::vector<std::string>{h.tempPath("aband2.tif"), h.tempPath("aband3.tif"),
                                              h.tempPath("aband1.tif")}));
  for (int b = 1; b <= 3; ++b) {
    const std::string file = h.tempPath("aband" + std::to_string(b) + ".tif");
    SCOPED_TRACE(file);
    EXPECT_EQ(gdalInfo(file).epsg, 32617);
    const TiffImage tiff = readTiff(file);
    ASSERT_TRUE(tiff.ok);
    EXPECT_EQ(tiff.sample<uint8_t>(11, 13), uint8_t(bandValue(b, 11, 13)));
  }
  EXPECT_EQ(w->geoKeyBuffer, nullptr);
  EXPECT_EQ(w->geoKeyBufferSize, 0);

  // Saved again, the files carry no GeoKeys at all rather than stale bytes.
  ASSERT_TRUE(save(h, "GeoTiff1", h.tempPath("b.tif")));
  const TiffImage again = readTiff(h.tempPath("bband2.tif"));
  ASSERT_TRUE(again.ok);
  EXPECT_EQ(again.sample<uint8_t>(11, 13), uint8_t(bandValue(2, 11, 13)));
  EXPECT_EQ(gdalInfo(h.tempPath("bband2.tif")).epsg, 0);
}

TEST(GraySaveModes, ThreeBandWindowsAsBmpAndJpeg) {
  Harness h;
  TMainWindow* w = h.main();
  showThreeBands(6, 7);
  w->grayscaleCheck->setChecked(true);
  ASSERT_TRUE(save(h, "bmp3", h.tempPath("scene.bmp")));
  for (int b = 1; b <= 3; ++b) {
    const BmpImage bmp = readBmp(h.tempPath("sceneband" + std::to_string(b) + ".bmp"));
    ASSERT_TRUE(bmp.ok) << b;
    EXPECT_EQ(bmp.pixelByte(5, 6), uint8_t(bandValue(b, 5, 6)));
  }
  // With no session size the small model saves the three windows.
  ASSERT_TRUE(save(h, "jpg1", h.tempPath("scene.jpg")));
  EXPECT_TRUE(h.logContains("three files"));
  for (int b = 1; b <= 3; ++b) {
    const DecodedImage jpeg = readJpeg(h.tempPath("sceneband" + std::to_string(b) + ".jpg"));
    ASSERT_TRUE(jpeg.ok) << b;
    EXPECT_EQ(jpeg.width, 7);
  }
}

// The panchromatic window's result: its own size, the pixel scale divided by
// the pan ratio in the file only, and the same file each time.
TEST(GraySaveModes, PanWindowResultKeepsItsRatio) {
  Harness h;
  TMainWindow* w = h.main();
  setUtmGeoreference(*w);
  w->bandSlot1Rows = 10;
  w->bandSlot1Columns = 10;
  w->bandSlot4Rows = 20;
  w->bandSlot4Columns = 22;
  w->dataBitDepth = 8;
  w->panResultDoubled = true;
  paintPicture(pictureBitmap(ImageForm4), 20, 22, true);
  for (const char* name : {"pan1.tif", "pan2.tif"}) {
    w->grayscaleResultWindow = 4;
    ASSERT_TRUE(save(h, "GeoTiff1", h.tempPath(name)));
    EXPECT_EQ(w->grayscaleResultWindow, 1);
  }
  EXPECT_EQ(fileBytes(h.tempPath("pan1.tif")), fileBytes(h.tempPath("pan2.tif")));
  const GdalInfo info = gdalInfo(h.tempPath("pan1.tif"));
  EXPECT_EQ(info.width, 22);
  EXPECT_EQ(info.height, 20);
  EXPECT_EQ(info.geoTransform, (std::vector<double>{500000, 15, 0, 4000000, 0, -15}));
  EXPECT_EQ(w->pixelScaleX, 30.0);
  EXPECT_TRUE(w->panResultDoubled);
}

// With 8-bit pictures and the result in the panchromatic window, the JPEG
// and PNG saves read that window at its own size, whatever TImageForm holds.
TEST(GraySaveModes, PanWindowPictureAtItsOwnSize) {
  Harness h;
  TMainWindow* w = h.main();
  w->currentRows = 50;
  w->currentColumns = 50;
  paintPicture(pictureBitmap(ImageForm), 5, 5, true);
  paintPicture(pictureBitmap(ImageForm4), 26, 31, true, smoothValue);
  for (const char* item : {"jpg1", "png2"}) {
    SCOPED_TRACE(item);
    w->use8BitDisplayBitmaps = true;
    w->grayscaleResultWindow = 4;
    const std::string path = h.tempPath(std::string("pan.") + (item[0] == 'j' ? "jpg" : "png"));
    ASSERT_TRUE(save(h, item, path));
    const DecodedImage image = item[0] == 'j' ? readJpeg(path) : readPng(path);
    ASSERT_TRUE(image.ok);
    EXPECT_EQ(image.width, 31);
    EXPECT_EQ(image.height, 26);
    EXPECT_EQ(image.channels, 1);
    std::vector<uint8_t> expected;
    for (int y = 0; y < 26; ++y)
      for (int x = 0; x < 31; ++x) expected.push_back(uint8_t(smoothValue(y, x)));
    EXPECT_GT(psnr(image.pixels, expected), 45.0);
  }
}
