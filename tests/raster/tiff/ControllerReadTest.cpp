// Every 8-bit layout opened through the controller, into band arrays and
// into the image windows, gives the pixels libtiff reads from the same file.
#include <gtest/gtest.h>

#include <memory>

#include "DecodedSamples.h"
#include "TiffFixtures.h"
#include "session/AllocationManager.h"
#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/RGBForm.h"
#include "raster/tiff/GeotiffFileController.h"
#include "support/Harness.h"

// Eight gray specs pair both byte orders with 1, 2, 3 and 7 rows per strip, and a ninth is a
// palette file. Seven rows leave a short last strip at two heights: strips of 2 end with 2, 2, 2,
// 1 and strips of 3 with 3, 3, 1, while 7 puts the whole image in one strip. The file is rewritten
// under the same name for each spec, then read by libtiff and by the controller.
TEST(ControllerRead, GrayStripsInEveryByteOrderAndStripHeight) {
  Harness h;
  std::vector<TiffSpec> specs;
  for (bool mm : {false, true})
    for (int rowsPerStrip : {1, 2, 3, 7})
      specs.push_back({.width = 9, .height = 7, .rowsPerStrip = rowsPerStrip, .bigEndian = mm});
  specs.push_back({.width = 9, .height = 7, .photometric = 3, .rowsPerStrip = 2});
  const std::string path = h.tempPath("gray.tif");
  for (const TiffSpec& s : specs) {
    SCOPED_TRACE(describe(s) + " photometric " + std::to_string(s.photometric));
    writeWithLibTiff(path, s);
    const LibTiffImage lib = readWithLibTiff(path);
    h.messages.clear();

    // Flag 1 fills the caller's arrays, which the Opened object frees at the end of the iteration;
    // flag 0 further down draws into the window instead.
    auto arrays = open(path, 1);
    ASSERT_NE(arrays->c->imageArray, nullptr);
    EXPECT_EQ(arrays->c->rows, s.height);
    EXPECT_EQ(arrays->c->columns, s.width);
    for (int r = 0; r < s.height; ++r)
      for (int c = 0; c < s.width; ++c) ASSERT_EQ(arrays->c->imageArray[r][c], lib.value(r, c, 0)) << r << "," << c;

    // An 8-bit bitmap holds one byte per pixel, a 24-bit one three, so column 8 starts at byte 8
    // or at byte 24. Gray in 24 bits must repeat its value in all three bytes.
    for (bool eightBit : {true, false}) {
      auto shown = open(path, 0, eightBit);
      const TBitmap* bitmap = ImageForm->Image1->Picture()->Bitmap();
      ASSERT_EQ(bitmap->Width(), s.width);
      ASSERT_EQ(bitmap->Height(), s.height);
      ASSERT_EQ(bitmap->PixelFormat(), eightBit ? pf8bit : pf24bit);
      for (int r = 0; r < s.height; ++r)
        for (int c = 0; c < s.width; ++c) {
          const unsigned char* scan = bitmap->ScanLine(r);
          ASSERT_EQ(scan[eightBit ? c : 3 * c], lib.value(r, c, 0));
          if (!eightBit) {
            ASSERT_TRUE(scan[3 * c + 1] == scan[3 * c] && scan[3 * c + 2] == scan[3 * c]);
          }
        }
    }
    EXPECT_TRUE(h.messages.empty());
  }
  // The log is not cleared between specs, so one such line from any of them is enough. The two
  // spaces belong to the logged text.
  EXPECT_TRUE(h.logContains("Generating grayscale  image."));
}

// 70000 one-row strips exceed what 16 bits can count: a wrapped index would turn row 69999 into
// 4463 and row 65536 into 0, and the two pixels below would come from the wrong rows.
TEST(ControllerRead, ManyStripsAndTheWindowGeometry) {
  Harness h;
  writeWithLibTiff(h.tempPath("tall.tif"), {.width = 3, .height = 70000, .rowsPerStrip = 1});
  auto arrays = open(h.tempPath("tall.tif"), 1);
  ASSERT_NE(arrays->c->imageArray, nullptr);
  EXPECT_EQ(arrays->c->imageArray[69999][2], samplePattern(69999, 2, 0));
  EXPECT_EQ(arrays->c->imageArray[65536][1], samplePattern(65536, 1, 0));

  writeWithLibTiff(h.tempPath("wide.tif"), {.width = 4000, .height = 300, .rowsPerStrip = 64});
  auto shown = open(h.tempPath("wide.tif"), 0, true);
  // The window is narrower than the 4000-column picture, so the scroll range has to carry the full
  // width; the 300 rows fit as they are.
  EXPECT_EQ(ImageForm->ClientWidth(), 500);
  EXPECT_EQ(ImageForm->ClientHeight(), 300);
  EXPECT_EQ(ImageForm->HorzScrollBar()->Range(), 4000);
  EXPECT_EQ(ImageForm->VertScrollBar()->Range(), 300);
  EXPECT_FALSE(MainWindow->ProgressBar1->Visible());
  // The last pixel lies in the short fifth strip: four strips of 64 cover rows 0 to 255, and rows
  // 256 to 299 remain.
  EXPECT_EQ(ImageForm->Image1->Picture()->Bitmap()->ScanLine(299)[3999], samplePattern(299, 3999, 0));
}

TEST(ControllerRead, ChunkyAndPlanarRgb) {
  Harness h;
  // The box belongs to the shared main window and would swap red and blue of a chunky file in the
  // RGB window, so it is set before the comparison with red first.
  MainWindow->reverseBandOrder->setChecked(false);
  std::vector<TiffSpec> specs;
  for (int planar : {1, 2})
    for (bool mm : {false, true})
      for (int rowsPerStrip : {1, 2, 5})
        specs.push_back({.width = 6, .height = 5, .samples = 3, .photometric = 2, .planar = planar,
                         .rowsPerStrip = rowsPerStrip, .bigEndian = mm});
  const std::string path = h.tempPath("rgb.tif");
  for (const TiffSpec& s : specs) {
    SCOPED_TRACE(describe(s));
    writeWithLibTiff(path, s);
    const LibTiffImage lib = readWithLibTiff(path);
    h.messages.clear();
    auto arrays = open(path, 1);
    ASSERT_NE(arrays->c->band1Array, nullptr);
    for (int r = 0; r < s.height; ++r)
      for (int c = 0; c < s.width; ++c) {
        // The first sample lands in band 3 and the third in band 1, the reverse of their order in
        // the file.
        ASSERT_EQ(arrays->c->band3Array[r][c], lib.value(r, c, 0));  // red
        ASSERT_EQ(arrays->c->band2Array[r][c], lib.value(r, c, 1));
        ASSERT_EQ(arrays->c->band1Array[r][c], lib.value(r, c, 2));  // blue
      }
    auto shown = open(path, 0);
    const TBitmap* bitmap = RGBForm->Image1->Picture()->Bitmap();
    ASSERT_EQ(bitmap->Width(), s.width);
    ASSERT_EQ(bitmap->Height(), s.height);
    for (int r = 0; r < s.height; ++r)
      for (int c = 0; c < s.width; ++c) {
        // GetRValue and its companions pick the colours out of a TColor, so no blue-first byte
        // order has to be handled here as it would be with ScanLine.
        const TColor pixel = bitmap->pixel(c, r);
        ASSERT_EQ(GetRValue(pixel), lib.value(r, c, 0));
        ASSERT_EQ(GetGValue(pixel), lib.value(r, c, 1));
        ASSERT_EQ(GetBValue(pixel), lib.value(r, c, 2));
      }
    EXPECT_TRUE(h.messages.empty());
  }
}

// Read into slots 1, 2, 3 and 5, the four bands are written as band files
// and the arrays freed: none is left for the caller.
TEST(ControllerRead, FourBandChunkyIsWrittenAsFourBandFiles) {
  Harness h;
  const TiffSpec four{.width = 5, .height = 4, .samples = 4, .photometric = 2, .rowsPerStrip = 3};
  const std::string path = h.tempPath("four.tif");
  writeWithLibTiff(path, four);
  const LibTiffImage lib = readWithLibTiff(path);
  // A bare controller is used because the output name has to be set before openTiffFile, which the
  // open helper calls at once.
  GEOTIFF_FILE_CONTROLLER c;
  c.setOutputBaseName(h.tempPath("out.tif"));
  c.openTiffFile(path.c_str(), 1);
  for (unsigned char** band : {c.band1Array, c.band2Array, c.band3Array, c.band5Array})
    EXPECT_EQ(band, nullptr);
  for (int k = 1; k <= 4; ++k) {
    // The number goes before the extension, out.tif giving out-1.tif to out-4.tif. File k holds
    // sample k - 1, so the files follow the order of the samples, unlike the band slots.
    const LibTiffImage file = readWithLibTiff(h.tempPath("out-" + std::to_string(k) + ".tif"));
    for (int r = 0; r < four.height; ++r)
      for (int col = 0; col < four.width; ++col) ASSERT_EQ(file.value(r, col, 0), lib.value(r, col, k - 1));
  }
}

// Tiles of 16 x 16 over 40 x 21 pixels make three across and two down, so the arrays are 48 x 32
// while the picture stays 40 x 21.
TEST(ControllerRead, GrayTilesPaddedToWholeTiles) {
  Harness h;
  TiffSpec tiled{.width = 40, .height = 21, .tileWidth = 16, .tileLength = 16};
  const std::string path = h.tempPath("tiled.tif");
  for (bool mm : {false, true}) {
    SCOPED_TRACE(mm ? "MM" : "II");
    tiled.bigEndian = mm;
    writeWithLibTiff(path, tiled);
    const LibTiffImage lib = readWithLibTiff(path);
    // Cleared for each byte order, so that the tile line found below comes from this read and not
    // from the one before.
    MainWindow->Memo1->Clear();
    auto arrays = open(path, 1);
    EXPECT_TRUE(h.logContains("Executing tile code"));
    EXPECT_EQ(arrays->c->getTiledRows(), 32);
    ASSERT_NE(arrays->c->imageArray, nullptr);
    for (int r = 0; r < 32; ++r)
      for (int c = 0; c < 48; ++c) {
        // Padding holds what the writer put in the edge tiles.
        const uint8_t expected = r < tiled.height && c < tiled.width ? lib.value(r, c, 0) : samplePattern(r, c, 0);
        ASSERT_EQ(arrays->c->imageArray[r][c], expected) << r << "," << c;
      }
    auto shown = open(path, 0, true);
    const TBitmap* bitmap = ImageForm->Image1->Picture()->Bitmap();
    ASSERT_EQ(bitmap->Width(), 40) << "the picture keeps the image's size";
    ASSERT_EQ(bitmap->Height(), 21);
    EXPECT_EQ(ImageForm->HorzScrollBar()->Range(), 40);
    for (int r = 0; r < tiled.height; ++r)
      for (int c = 0; c < tiled.width; ++c) ASSERT_EQ(bitmap->ScanLine(r)[c], lib.value(r, c, 0));
  }
}
