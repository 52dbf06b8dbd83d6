// RGB composite batches through the batch entry: each scene's three bands
// in, one file out, read back by libtiff, gdalinfo, libpng and libjpeg.
#include <gtest/gtest.h>

#include "batch/BatchFixture.h"
#include "support/LibTiffWrite.h"
#include "writers/ReadBack.h"

using namespace batch;

namespace {

// Scene s, band b: a pattern of its own. Scene 2's blue band is one column wider.
unsigned sampleOf(int scene, int band, int row, int column) {
  // The largest sample in a written scene is 234 (scene 3, band 3, row 8, column 11: 120 + 60 + 32
  // + 22), so each fits a byte.
  return unsigned(scene * 40 + band * 20 + row * 4 + column * 2);
}

// Files come scene by scene, bands in order, because the batch takes each three in a row as one
// group.
std::vector<std::string> writeScenes(Harness& h, const std::string& ext) {
  std::vector<std::string> files;
  for (int scene = 1; scene <= 3; ++scene)
    for (int band = 1; band <= 3; ++band) {
      files.push_back(h.tempPath("s" + std::to_string(scene) + "b" + std::to_string(band) + ext));
      const int width = scene == 2 && band == 3 ? 13 : 12;
      writeLibtiffFile(files.back(), {.width = width, .height = 9},
                       LibtiffGeoreference{500000.6, 4100000.3, 0.6, 32633},
                       [&](int r, int c, int) { return sampleOf(scene, band, r, c); });
    }
  return files;
}

// Samples interleaved by pixel, band 1 first as red: scene 1 starts 60, 80, 100. The lossless
// outputs must equal this, so a contrast stretch would fail the test.
std::vector<uint8_t> expectedRgb(int scene) {
  std::vector<uint8_t> rgb;
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 12; ++c)
      for (int band = 1; band <= 3; ++band) rgb.push_back(uint8_t(sampleOf(scene, band, r, c)));
  return rgb;
}

}  // namespace

TEST(BatchComposite, ScenesWrittenAndTheOddSceneLoggedByOutputType) {
  Harness h;
  struct Case {
    const char* output;
    std::vector<const char*> written;  // scenes 1 and 3, as runs 1 and 3
  } cases[] = {
      {"rgb.tif", {"rgb-1.tif", "rgb-3.tif"}},
      {"rgb.png", {"rgb1.png", "rgb3.png"}},
      {"rgb.jpg", {"rgb1.jpg", "rgb3.jpg"}},
  };
  for (const Case& c : cases) {
    // Index 4 is the first letter of the output's extension. The TIFF case reads .tif inputs and
    // the others .TIF, so both spellings are exercised.
    const std::vector<std::string> files = writeScenes(h, c.output[4] == 't' ? ".tif" : ".TIF");
    withBatchForm(h, "BatchProcessRGBTrueColorCompositeETM1", [&](TForm11& form) {
      addFiles(h, form, files);
      saveAndRun(h, form, h.tempPath(c.output));
      EXPECT_TRUE(formLogHas(form, "Error with run number 2 (band sizes differ)")) << c.output;
      form.CancelButton->Click();
    });
    for (int run = 0; run < 2; ++run) {
      const std::string path = h.tempPath(c.written[size_t(run)]);
      EXPECT_TRUE(formLogHas(*Form11, path)) << path;
      // Run numbers keep the place in the list: the second file expected is run 3 and holds scene
      // 3, as run 2 failed.
      const std::vector<uint8_t> expected = expectedRgb(run == 0 ? 1 : 3);
      if (c.output[4] == 't') {
        const TiffImage tiff = readTiff(path);
        ASSERT_TRUE(tiff.ok) << path;
        EXPECT_EQ(tiff.samplesPerPixel, 3);
        EXPECT_EQ(tiff.pixels, expected) << path;
        const GdalInfo info = gdalInfo(path);
        EXPECT_EQ(info.width, 12);
        EXPECT_EQ(info.height, 9);
        // Origin and pixel size must come through from the input bands; the last term is negative
        // because rows run south.
        EXPECT_EQ(info.geoTransform, (std::vector<double>{500000.6, 0.6, 0, 4100000.3, 0, -0.6}));
        EXPECT_EQ(info.epsg, 32633);
      } else if (c.output[4] == 'p') {
        const DecodedImage png = readPng(path);
        ASSERT_TRUE(png.ok) << path;
        EXPECT_EQ(png.pixels, expected) << path;
      } else {
        const DecodedImage jpeg = readJpeg(path);
        ASSERT_TRUE(jpeg.ok) << path;
        // JPEG is lossy, so the pixels only have to come close: above 30 dB instead of equal.
        EXPECT_GT(psnr(jpeg.pixels, expected), 30.0) << path;
      }
    }
    // The odd scene's number is given to no other scene.
    EXPECT_FALSE(fileExists(h.tempPath(std::string(c.output).insert(3, "-2"))));
    // TIFF names put a dash before the run number, PNG and JPEG names do not, so both forms are
    // checked: rgb-2.png above, rgb2.png here.
    EXPECT_FALSE(fileExists(h.tempPath(std::string(c.output).insert(3, "2"))));
  }
}
