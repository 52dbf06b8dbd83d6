// Display Files | "Dispalay GeoTiff IEEE32 Elevation Image" | Normal and
// Flipped on float files libtiff wrote: the picture's orientation, the
// elevation readout, the float band the GeoTIFF save writes, and refusals.
#include <gtest/gtest.h>

#include <tiffio.h>

#include <cstring>
#include <vector>

#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "support/Harness.h"
#include "support/LibTiffRead.h"

namespace {

constexpr int rows = 5, columns = 3;
float sampleAt(int r, int c) { return 10.0f + 20.0f * r + c; }

void writeFloatTiff(const std::string& path, int compression) {
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(tiff, nullptr);
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, columns);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, rows);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 32);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_IEEEFP);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, compression);
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, rows);
  for (int r = 0; r < rows; ++r) {
    std::vector<float> line(columns);
    for (int c = 0; c < columns; ++c) line[size_t(c)] = sampleAt(r, c);
    ASSERT_EQ(TIFFWriteScanline(tiff, line.data(), uint32_t(r), 0), 1);
  }
  TIFFClose(tiff);
}

// The gray level of a sample: times 255 / (largest - smallest), cut at 255.
int grayOf(float v) {
  const float scale = 255.0f / (sampleAt(rows - 1, columns - 1) - sampleAt(0, 0));
  const float level = v * scale;
  return level > 255.0f ? 255 : int(level);
}

// Whether the band window shows the file upright (or mirrored north-south).
void expectPicture(bool mirrored) {
  TBitmap* picture = ImageForm->Image1->Picture()->Bitmap();
  ASSERT_EQ(picture->Height(), rows);
  ASSERT_EQ(picture->Width(), columns);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      EXPECT_EQ(picture->ScanLine(r)[3 * c], grayOf(sampleAt(mirrored ? rows - 1 - r : r, c)))
          << r << "," << c;
}

}  // namespace

TEST(FloatElevation, NormalFlippedFlippedReadoutAndSave) {
  Harness h;
  TMainWindow& w = *h.main();
  const std::string path = h.tempPath("heights.tif");
  writeFloatTiff(path, COMPRESSION_NONE);
  ASSERT_TRUE(h.open({path}));
  ASSERT_TRUE(h.menuItem("Normal1")->Enabled());

  ASSERT_TRUE(h.click("Normal1"));
  expectPicture(false);
  EXPECT_EQ(ImageForm->Caption(), "Elevation Form");
  EXPECT_EQ(w.redPixelValueLabel->Caption(), "Elevation");
  for (const char* item : {"Savefp32", "GeoTiff1", "FlipImageNS1", "RotateImage180Degrees1"})
    EXPECT_TRUE(h.menuItem(item)->Enabled()) << item;
  EXPECT_FALSE(h.menuItem("Open1")->Enabled());
  EXPECT_TRUE(w.floatElevationShown);

  // The readout gives the height back to one gray level.
  ImageForm->Image1MouseMove(nullptr, {}, 1, 2);
  const float scale = ImageForm->valueScale;
  EXPECT_EQ(w.redPixelValue->Caption(), std::to_string(int(grayOf(sampleAt(2, 1)) / scale)));
  EXPECT_NEAR(std::stod(w.redPixelValue->Caption()), sampleAt(2, 1), 1.0 / scale + 1);

  const std::vector<bool> mirroredAfter = {true, false};
  for (const bool mirrored : mirroredAfter) {
    ASSERT_TRUE(h.click("Flipped1"));
    expectPicture(mirrored);
  }
  ASSERT_TRUE(h.click("Normal1"));
  expectPicture(false);

  // The held band is what the GeoTIFF save writes: mirrored once more.
  ASSERT_TRUE(h.click("Flipped1"));
  const std::string saved = h.tempPath("saved.tif");
  h.nextSaveDialog(saved);
  ASSERT_TRUE(h.click("GeoTiff1"));
  const LibTiffSamples written = readLibTiffSamples(saved);
  ASSERT_EQ(written.height, rows);
  ASSERT_EQ(written.width, columns);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      float v;
      const uint32_t bits = written.at(r, c, 0);
      std::memcpy(&v, &bits, 4);
      EXPECT_EQ(v, sampleAt(rows - 1 - r, c)) << r << "," << c;
    }

  // Either save keeps the band's 32 bits in the session: Normal and Flipped
  // go on working without opening the file again.
  w.informationMessagesOn = false;
  for (const char* save : {"GeoTiff1", "Savefp32"}) {
    SCOPED_TRACE(save);
    h.nextSaveDialog(h.tempPath(std::string(save) + ".tif"));
    ASSERT_TRUE(h.click(save));
    EXPECT_EQ(w.bitsPerSample, 32);
    h.messages.clear();
    ASSERT_TRUE(h.click("Flipped1"));
    EXPECT_TRUE(h.messages.empty());
    expectPicture(false);
    ASSERT_TRUE(h.click("Flipped1"));
    expectPicture(true);
  }
}

TEST(FloatElevation, FilesThatCannotBeShown) {
  Harness h;
  TMainWindow& w = *h.main();
  // A compressed float file fails the layout test and no band is held:
  // nothing is drawn and the 8-bit save is not offered.
  const std::string packed = h.tempPath("packed.tif");
  writeFloatTiff(packed, COMPRESSION_LZW);
  ASSERT_TRUE(h.open({packed}));
  ImageForm->Image1->Picture()->Bitmap()->setSize(0, 0);
  h.messages.clear();
  h.menuItem("Flipped1")->setEnabled(true);
  ASSERT_TRUE(h.click("Flipped1"));
  ASSERT_EQ(h.messages.size(), 2u);
  EXPECT_EQ(h.messages[0].text,
            "This utility wants an IEEE FP32 elevation file as input. It will be mirror flipped "
            "N-S and can be saved as an FP32 elevation file");
  EXPECT_EQ(h.messages[1].text, "This utility is only valid for IEEE FP32 TIFF files");
  EXPECT_TRUE(ImageForm->Image1->Picture()->Bitmap()->Empty());
  EXPECT_FALSE(h.menuItem("Savefp32")->Enabled());
  EXPECT_FALSE(w.floatElevationShown);

  // Not 32 bits: refused before anything is read.
  ASSERT_TRUE(h.click("Close1"));
  const std::string bytes = h.tempPath("bytes.tif");
  {
    TIFF* tiff = TIFFOpen(bytes.c_str(), "w");
    ASSERT_NE(tiff, nullptr);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 2);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 1);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    uint8_t line[2] = {1, 2};
    TIFFWriteScanline(tiff, line, 0, 0);
    TIFFClose(tiff);
  }
  ASSERT_TRUE(h.open({bytes}));
  EXPECT_FALSE(h.menuItem("Normal1")->Enabled());
  h.menuItem("Normal1")->setEnabled(true);
  h.messages.clear();
  w.informationMessagesOn = false;
  ASSERT_TRUE(h.click("Normal1"));
  ASSERT_EQ(h.messages.size(), 1u);
  EXPECT_EQ(h.messages[0].text, "This utility is only valid for IEEE FP32 TIFF files");
  EXPECT_FALSE(h.menuItem("Savefp32")->Enabled());
}
