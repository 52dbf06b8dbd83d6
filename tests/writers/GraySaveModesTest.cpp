// The grayscale saves' several-file modes and the band window they read.
#include <gtest/gtest.h>

#include <algorithm>

#include "GeoTiffFixture.h"
#include "ReadBack.h"
#include "SessionFixture.h"
#include "session/AllocationManager.h"
#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/ImageForm3.h"
#include "display/ImageForm4.h"
#include "display/RGBForm.h"
#include "geometry/RegistrationForm.h"
#include "support/Harness.h"
#include "writers/SaveFileNames.h"
#include "writers/ShownImages.h"

namespace {

int bandValue(int band, int y, int x) { return (sampleValue(y, x) + 40 * band) % 256; }

// A window shows an 8-bit picture of rows x columns holding bandValue(band, ...).
void showBand(TForm* window, int band, int rows, int columns) {
  TBitmap* bitmap = pictureBitmap(window);
  paintPicture(bitmap, rows, columns, true);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x) bitmap->ScanLine(y)[x] = uint8_t(bandValue(band, y, x));
}

// Band windows 1 to 3 show bands 1 to 3.
void showThreeBands(int rows, int columns) {
  TForm* const windows[3] = {ImageForm, ImageForm2, ImageForm3};
  for (int b = 1; b <= 3; ++b) showBand(windows[b - 1], b, rows, columns);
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
  EXPECT_EQ(loggedNames(h, "three files", "aband"),
            (std::vector<std::string>{h.tempPath("aband2.tif"), h.tempPath("aband3.tif"),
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
  EXPECT_EQ(readBytes(h.tempPath("pan1.tif")), readBytes(h.tempPath("pan2.tif")));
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

// Two registered images: the second at slot 2's size, the first at slot 1's
// (restored after). A registered 16-bit pair: both bands of the registration
// at their common size, which the session keeps.
TEST(GraySaveModes, RegisteredImagesBecomeTwoFiles) {
  Harness h;
  TMainWindow* w = h.main();
  setUtmGeoreference(*w);
  w->dataBitDepth = 8;
  w->bandSlot1Rows = 12, w->bandSlot1Columns = 14;
  w->bandSlot2Rows = 10, w->bandSlot2Columns = 9;
  showBand(ImageForm, 1, 12, 14);
  showBand(ImageForm2, 2, 10, 9);
  w->registrationResultShown = true;
  ASSERT_TRUE(save(h, "GeoTiff1", h.tempPath("r.tif")));
  EXPECT_EQ(loggedNames(h, "two files", "rband"),
            (std::vector<std::string>{h.tempPath("rband2.tif"), h.tempPath("rband1.tif")}));
  const struct {
    const char* file;
    int band, rows, columns;
  } landsat[] = {{"rband2.tif", 2, 10, 9}, {"rband1.tif", 1, 12, 14}};
  for (const auto& f : landsat) {
    SCOPED_TRACE(f.file);
    const GdalInfo info = gdalInfo(h.tempPath(f.file));
    EXPECT_EQ(info.width, f.columns);
    EXPECT_EQ(info.height, f.rows);
    EXPECT_EQ(info.epsg, 32617);
    EXPECT_EQ(readTiff(h.tempPath(f.file)).sample<uint8_t>(f.rows - 1, f.columns - 1),
              uint8_t(bandValue(f.band, f.rows - 1, f.columns - 1)));
  }
  EXPECT_EQ(w->bandSlot1Rows, 12);
  EXPECT_EQ(w->bandSlot1Columns, 14);

  w->registrationResultShown = false;
  w->gcpRegistrationResultShown = true;
  Form31->setFirstBand16(sessionWords(7, 8, 100));
  Form31->setSecondBand16(sessionWords(7, 8, 50));
  Form31->rows = 7;
  Form31->columns = 8;
  ASSERT_TRUE(save(h, "GeoTiff1", h.tempPath("p.tif")));
  EXPECT_EQ(loggedNames(h, h.tempPath("rband1.tif"), "pband"),
            (std::vector<std::string>{h.tempPath("pband2.tif"), h.tempPath("pband1.tif")}));
  const struct {
    const char* file;
    int scale;
  } pair[] = {{"pband2.tif", 50}, {"pband1.tif", 100}};
  for (const auto& f : pair) {
    SCOPED_TRACE(f.file);
    const GdalInfo info = gdalInfo(h.tempPath(f.file));
    EXPECT_EQ(info.bandTypes, std::vector<std::string>{"UInt16"});
    EXPECT_EQ(info.width, 8);
    EXPECT_EQ(info.height, 7);
    EXPECT_EQ(readTiff(h.tempPath(f.file)).sample<uint16_t>(6, 7),
              uint16_t(sampleValue(6, 7) * f.scale));
  }
  EXPECT_EQ(w->dataBitDepth, 16);
  EXPECT_EQ(w->bandSlot1Rows, 7);
  EXPECT_EQ(w->bandSlot1Columns, 8);
  AllocationManager manager;
  manager.freeUInt16Rows(Form31->getFirstBand16(), 7);
  manager.freeUInt16Rows(Form31->getSecondBand16(), 7);
  Form31->setFirstBand16(nullptr);
  Form31->setSecondBand16(nullptr);
}

// A decomposed GeoCover mosaic: bands 4, 7 and 2 are the green, red and blue
// bytes of the colour window.
TEST(GraySaveModes, GeocoverBandsComeFromTheColourWindow) {
  Harness h;
  TMainWindow* w = h.main();
  setUtmGeoreference(*w);
  w->dataBitDepth = 8;
  w->bandSlot1Rows = 9, w->bandSlot1Columns = 11;
  w->geocoverDecomposed = true;
  paintPicture(pictureBitmap(RGBForm), 9, 11, false);
  ASSERT_TRUE(save(h, "GeoTiff1", h.tempPath("g.tif")));
  EXPECT_EQ(loggedNames(h, "three files", "gband"),
            (std::vector<std::string>{h.tempPath("gband4.tif"), h.tempPath("gband7.tif"),
                                      h.tempPath("gband2.tif")}));
  const struct {
    const char* file;
    int offset;  // of the picture's green (1), red (2) or blue (0) byte
  } files[] = {{"gband4.tif", 1}, {"gband7.tif", 2}, {"gband2.tif", 0}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.file);
    const TiffImage tiff = readTiff(h.tempPath(f.file));
    ASSERT_TRUE(tiff.ok);
    EXPECT_EQ(tiff.samplesPerPixel, 1);
    EXPECT_EQ(tiff.sample<uint8_t>(8, 10), uint8_t(sampleValue(8, 10) + f.offset));
  }
}

// Zoomed out, the band window shows a reduced picture; every gray save
// first copies the kept full-size picture back, and saves that.
TEST(GraySaveModes, ZoomedBandIsSavedAtFullSize) {
  Harness h;
  TMainWindow* w = h.main();
  setUtmGeoreference(*w);
  const int rows = 20, columns = 24;
  w->bandSlot1Rows = w->currentRows = rows;
  w->bandSlot1Columns = w->currentColumns = columns;
  w->dataBitDepth = 8;
  paintPicture(pictureBitmap(ImageForm2), rows, columns, true, smoothValue);
  std::vector<uint8_t> full;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x) full.push_back(uint8_t(smoothValue(y, x)));

  const struct {
    const char* item;
    const char* file;
  } saves[] = {{"bmp3", "z.bmp"}, {"png2", "z.png"}, {"jpg1", "z.jpg"}, {"GeoTiff1", "z.tif"}};
  for (const auto& s : saves) {
    SCOPED_TRACE(s.item);
    paintPicture(pictureBitmap(ImageForm), rows / 2, columns / 2, true);
    w->zoomFactor = 2;
    w->use8BitDisplayBitmaps = true;
    const size_t from = h.log().size();
    ASSERT_TRUE(save(h, s.item, h.tempPath(s.file)));
    const std::vector<std::string> log = h.log();
    const std::vector<std::string> copyLines = {"  ", "Writing image data to the bitmap display object",
                                                "  "};
    EXPECT_NE(std::search(log.begin() + long(from), log.end(), copyLines.begin(), copyLines.end()),
              log.end());
    std::vector<uint8_t> saved;
    int width = 0, height = 0;
    const std::string path = h.tempPath(s.file);
    if (s.item[0] == 'b') {
      const BmpImage bmp = readBmp(path);
      width = bmp.width, height = bmp.height;
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) saved.push_back(bmp.pixelByte(y, x));
    } else if (s.item[0] == 'G') {
      const TiffImage tiff = readTiff(path);
      width = int(tiff.width), height = int(tiff.height);
      saved = tiff.pixels;
    } else {
      const DecodedImage image = s.item[0] == 'p' ? readPng(path) : readJpeg(path);
      width = image.width, height = image.height;
      saved = image.pixels;
    }
    EXPECT_EQ(width, columns);
    EXPECT_EQ(height, rows);
    if (s.item[0] == 'j')
      EXPECT_GT(psnr(saved, full), 45.0);
    else
      EXPECT_EQ(saved, full);
    // The full-size picture stays shown, and the counter follows it.
    EXPECT_EQ(pictureBitmap(ImageForm)->Width(), columns);
    EXPECT_EQ(w->getZoomFactor(), 0);
  }

  // A colour zoom keeps the RGB window's picture: the band window stays as
  // it is, and so does the counter of the zoomed colour picture.
  paintPicture(pictureBitmap(ImageForm2), rows, columns, false);
  paintPicture(pictureBitmap(ImageForm), rows / 2, columns / 2, true);
  w->zoomFactor = 2;
  ASSERT_TRUE(save(h, "bmp3", h.tempPath("colour.bmp")));
  EXPECT_EQ(readBmp(h.tempPath("colour.bmp")).width, columns / 2);
  EXPECT_EQ(w->getZoomFactor(), 2);
}
