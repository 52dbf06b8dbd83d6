// File | Save Grayscale Image | GeoTiff, | Save fp32 as 8Bit GeoTiff and
// File | Save RGB Image | GeoTiff, driven as a person does.
#include <gtest/gtest.h>

#include <cstring>

#include "GeoTiffFixture.h"
#include "ReadBack.h"
#include "SessionFixture.h"
#include "session/AllocationManager.h"
#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/RGBForm.h"
#include "pansharpen/PanSharpenForm.h"
#include "platform/ScratchFolder.h"
#include "spectral/analyzer/SpectralAnalyzerForm.h"
#include "support/Harness.h"
#include "writers/ShownImages.h"

// Sets the main window's session fields and pictures directly, saves through a menu command or a
// driver method, then reads the file back with GDAL and libtiff. The session fields decide which
// source is written, so each test sets georeference, size and source before saving. After the save
// the tests look at the session again: which arrays were released, which flags were cleared and
// which values had to stay. That matters because later saves and Close work from the same fields.
TEST(GeoTiffSaveCommands, GrayResultIsSavedWithTheSessionGeoreference) {
  Harness h;
  TMainWindow* w = h.main();
  setUtmGeoreference(*w);
  w->bandSlot1Rows = 21;
  w->bandSlot1Columns = 34;
  w->dataBitDepth = 8;
  w->photometric = 0;
  paintPicture(pictureBitmap(ImageForm), 21, 34, true);
  const std::string path = h.tempPath("gray.tif");
  ASSERT_TRUE(save(h, "GeoTiff1", path));

  const GdalInfo info = gdalInfo(path);
  ASSERT_TRUE(info.ok);
  EXPECT_EQ(info.width, 34);
  EXPECT_EQ(info.height, 21);
  EXPECT_EQ(info.bandTypes, std::vector<std::string>{"Byte"});
  EXPECT_EQ(info.geoTransform, (std::vector<double>{500000, 30, 0, 4000000, 0, -30}));
  EXPECT_EQ(info.epsg, 32617);
  const TiffImage tiff = readTiff(path);
  EXPECT_EQ(tiff.photometric, 1) << "a session photometric of 0 is written as 1";
  // The last pixel of the 21 by 34 image; a wrong row length or a short write would show here.
  EXPECT_EQ(tiff.sample<uint8_t>(20, 33), uint8_t(sampleValue(20, 33)));
  // The change to 1 is made for the file only; the session value stays.
  EXPECT_EQ(w->photometric, 0);
  EXPECT_EQ(w->bitsPerSample, 8);
  EXPECT_TRUE(h.logContains(path));
  EXPECT_TRUE(h.logContains("Done writing TIF file"));

  // Cancel writes nothing.
  const size_t lines = h.log().size();
  // Enabled by hand, so the click doesn't depend on the state the first save left behind.
  h.menuItem("GeoTiff1")->setEnabled(true);
  h.nextSaveDialog("");
  ASSERT_TRUE(h.click("GeoTiff1"));
  EXPECT_EQ(h.log().size(), lines);
}

// Three bands of a large colour file: aband2, aband3, aband1 in that order,
// each array released once written, and the GeoKeys freed after band 1.
TEST(GeoTiffSaveCommands, LargeFileBandsBecomeThreeFiles) {
  Harness h;
  TMainWindow* w = h.main();
  setUtmGeoreference(*w);
  const int rows = 15, columns = 12;
  w->bandSlot1Rows = w->currentRows = rows;
  w->bandSlot1Columns = w->currentColumns = columns;
  w->dataBitDepth = 8;
  w->largeFileOpened = true;
  w->freeGeoKeysAfterWrite = true;
  w->grayscaleCheck->setChecked(true);
  // The save takes these three arrays over and releases them, so the test must not free them
  // itself.
  w->bandSlot1Bytes = sessionBytes(rows, columns);
  w->bandSlot2Bytes = sessionBytes(rows, columns);
  w->bandSlot3Bytes = sessionBytes(rows, columns);
  ASSERT_TRUE(save(h, "GeoTiff1", h.tempPath("a.tif")));

  // The band suffix goes between the chosen name and its extension: a.tif gives aband2.tif. The
  // order of this list is checked too, against the names in the log.
  const std::vector<std::string> expected = {h.tempPath("aband2.tif"), h.tempPath("aband3.tif"),
                                             h.tempPath("aband1.tif")};
  EXPECT_EQ(loggedNames(h, "three files", "aband"), expected);
  for (const std::string& file : expected) {
    const GdalInfo info = gdalInfo(file);
    // Holds for band 1 as well, which is written last; freeing the GeoKeys any earlier would cost
    // that file its coordinate system.
    EXPECT_EQ(info.epsg, 32617) << file;
    EXPECT_EQ(info.width, columns);
  }
  EXPECT_EQ(w->bandSlot1Bytes, nullptr);
  EXPECT_EQ(w->bandSlot2Bytes, nullptr);
  EXPECT_EQ(w->bandSlot3Bytes, nullptr);
  EXPECT_FALSE(w->largeFileOpened);
  // The buffer goes after band 1, and its byte count with it.
  EXPECT_EQ(w->geoKeyBuffer, nullptr);
  EXPECT_EQ(w->geoKeyBufferSize, 0);
}

// 16-bit data: each held array is written once and then released, its
// pointer cleared so that Close cannot free it again; the save is no longer
// offered, and a second save all the same finds nothing and says so.
TEST(GeoTiffSaveCommands, SixteenBitBandsAreWrittenOnceAndReleased) {
  Harness h;
  TMainWindow* w = h.main();
  setUtmGeoreference(*w);
  const int rows = 11, columns = 13;
  w->bandSlot1Rows = rows;
  w->bandSlot1Columns = columns;
  w->dataBitDepth = 16;
  w->bitsPerSample = 16;
  w->ownsSlot1Words = true;
  // A different factor for each band ties each file to its own array, so two swapped bands would
  // fail the pixel check below.
  w->bandSlot1Words = sessionWords(rows, columns, 200);
  w->bandSlot2Words = sessionWords(rows, columns, 150);
  w->bandSlot3Words = sessionWords(rows, columns, 100);
  w->grayscaleCheck->setChecked(true);
  ASSERT_TRUE(save(h, "GeoTiff1", h.tempPath("w.tif")));
  const struct {
    const char* file;
    int scale;
  } files[] = {{"wband1.tif", 200}, {"wband2.tif", 150}, {"wband3.tif", 100}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.file);
    EXPECT_EQ(gdalInfo(h.tempPath(f.file)).bandTypes, std::vector<std::string>{"UInt16"});
    const TiffImage tiff = readTiff(h.tempPath(f.file));
    ASSERT_TRUE(tiff.ok);
    // Row 10, column 12 is the last pixel of the 11 by 13 band.
    EXPECT_EQ(tiff.sample<uint16_t>(10, 12), uint16_t(sampleValue(10, 12) * f.scale));
  }
  EXPECT_EQ(w->bandSlot1Words, nullptr);
  EXPECT_EQ(w->bandSlot2Words, nullptr);
  EXPECT_EQ(w->bandSlot3Words, nullptr);
  EXPECT_FALSE(w->ownsSlot1Words);
  EXPECT_FALSE(h.menuItem("GeoTiff1")->Enabled());

  w->grayscaleCheck->setChecked(false);
  // The count before the second save, so that exactly one new message is required, whatever came
  // earlier.
  const size_t messages = h.messages.size();
  const std::string again = h.tempPath("again.tif");
  ASSERT_TRUE(save(h, "GeoTiff1", again));
  EXPECT_EQ(h.messages.size(), messages + 1);
  EXPECT_FALSE(fileExists(again));
  // Close finds nothing left to free twice.
  h.menuItem("Close1")->setEnabled(true);
  ASSERT_TRUE(h.click("Close1"));
}

// A float elevation band: GeoTiff writes the float samples with SampleFormat
// 3; "Save fp32 as 8Bit GeoTiff" writes the 8-bit display image and leaves
// the band marked as shown, so that Close still frees it.
TEST(GeoTiffSaveCommands, FloatElevationAndItsDisplayImage) {
  Harness h;
  TMainWindow* w = h.main();
  setUtmGeoreference(*w);
  const int rows = 9, columns = 8;
  w->bandSlot1Rows = w->currentRows = rows;
  w->bandSlot1Columns = w->currentColumns = columns;
  w->bitsPerSample = 32;
  w->floatElevationShown = true;
  // Sized once at the start, because the row table keeps pointers into it and a reallocation would
  // leave them dangling.
  std::vector<int32_t> bits(size_t(rows * columns));
  std::vector<int32_t*> rowTable;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) {
      const float metres = 100.5f + float(sampleValue(y, x));
      // Copies the float's bits unchanged into the integer slot. Row y starts at y * 8, so the
      // last pixel (8, 7) is at index 71.
      std::memcpy(&bits[size_t(y * columns + x)], &metres, 4);
    }
    rowTable.push_back(bits.data() + size_t(y * columns));
  }
  // Taken after the last push_back, which could have moved the table. The window only borrows this
  // memory, so both vectors must outlive the saves.
  w->elevationValues = rowTable.data();
  // The source of the 8-bit save. Its values lack the 100.5 added to the elevations, so the two
  // files can't be confused.
  paintPicture(pictureBitmap(ImageForm), rows, columns, true);

  const std::string floats = h.tempPath("dem.tif"), display = h.tempPath("dem8.tif");
  ASSERT_TRUE(save(h, "GeoTiff1", floats));
  const TiffImage tiff = readTiff(floats);
  ASSERT_TRUE(tiff.ok);
  EXPECT_EQ(tiff.bitsPerSample, 32);
  EXPECT_EQ(tiff.sampleFormat, 3);
  EXPECT_EQ(tiff.sample<float>(8, 7), 100.5f + float(sampleValue(8, 7)));
  // A classic TIFF header takes 8 bytes, and here the directory follows at once, so the 16-bit
  // value at offset 8 is its entry count. The float file has one entry more than the 8-bit file
  // checked below.
  EXPECT_EQ(le16OfFile(floats, 8), 18) << "entries";
  EXPECT_EQ(gdalInfo(floats).bandTypes, std::vector<std::string>{"Float32"});

  ASSERT_TRUE(save(h, "Savefp32", display));
  const TiffImage eight = readTiff(display);
  ASSERT_TRUE(eight.ok);
  EXPECT_EQ(eight.bitsPerSample, 8);
  EXPECT_EQ(eight.sample<uint8_t>(8, 7), uint8_t(sampleValue(8, 7)));
  EXPECT_EQ(le16OfFile(display, 8), 17) << "entries";
  EXPECT_TRUE(w->floatElevationShown);
  for (const char* item : {"GeoTiff1", "jpg1", "bmp3", "png2", "Savefp32"})
    EXPECT_FALSE(h.menuItem(item)->Enabled()) << item;
  // Detaches the borrowed rows before the vectors go. The harness is declared first and so
  // destroyed last, and a band still marked as shown could then be freed although the test's
  // vectors own it.
  w->floatElevationShown = false;
  w->elevationValues = nullptr;
}

// The pan-ratio flag belongs to the result shown: every save of that result
// writes the pan size and the divided pixel scale, and the session keeps
// its own pixel scale.
TEST(GeoTiffSaveCommands, PanSizedResultSavesTheSameFileTwice) {
  Harness h;
  TMainWindow* w = h.main();
  setUtmGeoreference(*w);
  // The pan size is three times the band size each way, which matches the tripled flag set below.
  w->bandSlot1Rows = 10;
  w->bandSlot1Columns = 12;
  w->bandSlot4Rows = 30;
  w->bandSlot4Columns = 36;
  w->panResultTripled = true;
  PanSharpenForm->panImageCheckBox->setChecked(true);
  paintPicture(pictureBitmap(RGBForm), 30, 36, false);
  const std::string first = h.tempPath("pan1.tif"), second = h.tempPath("pan2.tif");
  ASSERT_TRUE(save(h, "GeoTiff2", first));
  ASSERT_TRUE(save(h, "GeoTiff2", second));
  // Equal bytes show that the scale is worked out from the session's 30 each time. Had the first
  // save stored its 30 / 3 = 10, the second would have written 10 / 3.
  EXPECT_EQ(readBytes(first), readBytes(second));
  const GdalInfo info = gdalInfo(first);
  EXPECT_EQ(info.width, 36);
  EXPECT_EQ(info.height, 30);
  EXPECT_EQ(info.bandTypes, (std::vector<std::string>{"Byte", "Byte", "Byte"}));
  ASSERT_EQ(info.geoTransform.size(), 6u);
  EXPECT_DOUBLE_EQ(info.geoTransform[1], 10.0);
  EXPECT_DOUBLE_EQ(info.geoTransform[5], -10.0);
  EXPECT_EQ(w->pixelScaleX, 30.0);
  EXPECT_TRUE(w->panResultTripled);
  EXPECT_EQ(w->photometric, 2);
  EXPECT_TRUE(w->rgbGeoTiffSaved);
  const TiffImage tiff = readTiff(first);
  EXPECT_EQ(tiff.sample<uint8_t>(29, 35, 0), uint8_t(sampleValue(29, 35) + 2)) << "red first";

  // A band of the pan window: half the size and the same file each time.
  w->panResultTripled = false;
  // The doubled flag replaces the tripled one, so the expected pixel size is 30 / 2 = 15.
  w->panResultDoubled = true;
  // The colour save left this at 2, and the next files hold a single band.
  w->photometric = 1;
  unsigned char** pan = sessionBytes(30, 36);
  ASSERT_TRUE(w->saveRowsGeoTiff8(pan, "", 4, h.tempPath("b1.tif")));
  ASSERT_TRUE(w->saveRowsGeoTiff8(pan, "", 4, h.tempPath("b2.tif")));
  EXPECT_EQ(readBytes(h.tempPath("b1.tif")), readBytes(h.tempPath("b2.tif")));
  EXPECT_DOUBLE_EQ(gdalInfo(h.tempPath("b1.tif")).geoTransform[1], 15.0);
  EXPECT_EQ(w->pixelScaleX, 30.0);
  // saveRowsGeoTiff8 leaves the caller's array alone, which is why it can be written twice and
  // must be freed here, with the row count it was made with.
  AllocationManager().freeByteRows(pan, 30);
}

TEST(GeoTiffSaveCommands, RgbResultFromTheScratchPlanesOrTheAnalyzer) {
  Harness h;
  TMainWindow* w = h.main();
  setUtmGeoreference(*w);
  w->bandSlot1Rows = 14;
  w->bandSlot1Columns = 16;
  // With the pan box cleared and no analyzer result shown, the RGB save reads the scratch planes.
  PanSharpenForm->panImageCheckBox->setChecked(false);
  writeScratchPlanes(14, 16, [](int p, int y, int x) { return uint8_t(sampleValue(y, x) + 50 * p); });
  const std::string planes = h.tempPath("planes.tif");
  ASSERT_TRUE(save(h, "GeoTiff2", planes));
  const TiffImage tiff = readTiff(planes);
  ASSERT_TRUE(tiff.ok);
  EXPECT_EQ(tiff.samplesPerPixel, 3);
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(tiff.sample<uint8_t>(13, 15, uint32_t(k)), uint8_t(sampleValue(13, 15) + 50 * k));
  EXPECT_TRUE(h.logContains("Done writing .tif file"));
  EXPECT_TRUE(fileExists(scratchPath("rArrayScratchFile.bin"))) << "the planes stay for other saves";

  // Switches the source to the analyzer picture while the planes still exist, so the flag has to
  // win over them.
  w->spectralResultShown = true;
  paintPicture(pictureBitmap(Form44), 14, 16, false);
  const std::string analyzer = h.tempPath("analyzer.tif");
  ASSERT_TRUE(save(h, "GeoTiff2", analyzer));
  // The third sample tells the sources apart: the picture's blue is the plain sample, while the
  // third plane adds 100.
  EXPECT_EQ(readTiff(analyzer).sample<uint8_t>(13, 15, 2), uint8_t(sampleValue(13, 15)));
}

// A held matrix takes the upper-left corner as its translation before it is written.
TEST(GeoTiffSaveCommands, HeldMatrixTakesTheUpperLeftCorner) {
  Harness h;
  TMainWindow* w = h.main();
  setUtmGeoreference(*w);
  w->bandSlot1Rows = 4;
  w->bandSlot1Columns = 5;
  w->dataBitDepth = 8;
  // A row-major 4 by 4 matrix with the x and y translation at indexes 3 and 7. The 1 and 2 there
  // are placeholders that the save must replace by the corner.
  const double matrix[16] = {30, 0, 0, 1, 0, -30, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1};
  w->copyModelTransformation(matrix, 16);
  w->modelTransformationCount = 16;
  w->modelTransformationHeld = true;
  paintPicture(pictureBitmap(ImageForm), 4, 5, true);
  const std::string path = h.tempPath("matrix.tif");
  ASSERT_TRUE(save(h, "GeoTiff1", path));
  EXPECT_EQ(w->modelTransformation[3], 500000.0);
  EXPECT_EQ(w->modelTransformation[7], 4000000.0);
  // One entry more than the 17 found in the 8-bit file saved without a matrix.
  EXPECT_EQ(le16OfFile(path, 8), 18) << "entries";
  const GdalInfo info = gdalInfo(path);
  ASSERT_EQ(info.geoTransform.size(), 6u);
  EXPECT_EQ(info.geoTransform[0], 500000.0);
  EXPECT_EQ(info.geoTransform[3], 4000000.0);
}

// The drivers other commands call write one band, so their files are gray
// even after a colour result; a 16-bit subset copy is written once and freed.
TEST(GeoTiffSaveCommands, BandDriversWriteGrayFiles) {
  Harness h;
  TMainWindow* w = h.main();
  setUtmGeoreference(*w);
  const int rows = 6, columns = 7;
  w->bandSlot1Rows = rows;
  w->bandSlot1Columns = columns;
  // The value a colour save leaves behind; the drivers must write 1 in spite of it.
  w->photometric = 2;
  w->bandSlot1Bytes = sessionBytes(rows, columns);
  ASSERT_TRUE(w->saveBand1GeoTiff8(h.tempPath("band1.tif")));
  TiffImage tiff = readTiff(h.tempPath("band1.tif"));
  ASSERT_TRUE(tiff.ok);
  EXPECT_EQ(tiff.photometric, 1);
  EXPECT_EQ(tiff.sample<uint8_t>(5, 6), uint8_t(sampleValue(5, 6)));
  EXPECT_EQ(gdalInfo(h.tempPath("band1.tif")).epsg, 32617);

  // Sixty-fourths are exact in binary, so the last pixel is exactly 0.171875 and its product
  // 1718.75. Truncation gives 1718 where rounding would give 1719.
  BandArray<float> reflectance(rows, columns, [](int y, int x) { return float(x + y) / 64.0f; });
  ASSERT_TRUE(w->saveFloatGeoTiff16(reflectance.rowsPointer(), h.tempPath("float.tif"), true));
  tiff = readTiff(h.tempPath("float.tif"));
  ASSERT_TRUE(tiff.ok);
  EXPECT_EQ(tiff.photometric, 1);
  EXPECT_EQ(tiff.sample<uint16_t>(5, 6), 1718) << "11/64 x 10000, truncated";
  EXPECT_EQ(gdalInfo(h.tempPath("float.tif")).bandTypes, std::vector<std::string>{"UInt16"});
  EXPECT_EQ(w->bitsPerSample, 16);

  w->photometric = 1;
  w->dataBitDepth = 16;
  w->ownsSlot1Words = false;
  // Hands the array to the form, and the save frees it. The pointer and the row count must both be
  // reset afterwards, or the form would still describe a copy that is gone.
  ImageForm->subsetResultWords1 = sessionWords(rows, columns, 3);
  ImageForm->setSubsetRows(rows);
  ASSERT_TRUE(save(h, "GeoTiff1", h.tempPath("subset.tif")));
  EXPECT_EQ(readTiff(h.tempPath("subset.tif")).sample<uint16_t>(5, 6), sampleValue(5, 6) * 3);
  EXPECT_EQ(ImageForm->getSubset16Band1(), nullptr);
  EXPECT_EQ(ImageForm->getSubsetRows(), 0);
}
