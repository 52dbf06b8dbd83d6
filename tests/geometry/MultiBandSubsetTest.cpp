// Four- and five-band subsets through the menu, the dialog and File | Save
// Subset Images | GeoTiff: each saved band against gdal_translate's window
// of its input (the pan band's window k times the box), the pan file's
// georeference at the pan pixel size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "BundleFixture.h"
#include "SubsetDialog.h"
#include "app/MainWindow.h"
#include "display/DisplayFixtures.h"
#include "display/ImageForm.h"
#include "geometry/SubsetDataEntryForm.h"
#include "support/FilesAndCommands.h"
#include "support/Harness.h"
#include "support/LibTiffRead.h"

namespace {

unsigned band(int k, int r, int c) { return unsigned(r * 3 + c * 7 + k * 50) % 256; }

// The saved file equals gdal_translate's window of the input.
void expectWindow(Harness& h, const std::string& saved, const std::string& input, int x, int y,
                  int columns, int rows) {
  SCOPED_TRACE(saved);
  const std::string oracle = h.tempPath("oracle.tif");
  runCommand("gdal_translate -q -srcwin " + std::to_string(x) + " " + std::to_string(y) + " " +
             std::to_string(columns) + " " + std::to_string(rows) + " '" + input + "' '" + oracle +
             "'");
  const LibTiffSamples ours = readLibTiffSamples(saved), theirs = readLibTiffSamples(oracle);
  EXPECT_EQ(ours.width, theirs.width);
  EXPECT_EQ(ours.height, theirs.height);
  EXPECT_EQ(ours.v, theirs.v);
}

// Bands of 60 x 80 and a pan band (slot 4) of k times that size, give or
// take a pixel; a five-band set adds the NIR band in slot 5. The box
// (columns 40 .. 80, rows 30 .. 60) reaches the last column and row, so a
// pan band a pixel short is cut within it.
struct SubsetCase {
  const char* item;
  int panRows, panColumns;
  int factor;  // 0: the fourth band is of the bands' size, saved as "5"
  bool nir;
};

void expectSavedWindows(const std::vector<SubsetCase>& cases) {
  Harness h;
  TMainWindow* w = h.main();
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.item) + " pan " + std::to_string(k.panRows));
    std::vector<std::string> inputs;
    for (int b = 1; b <= (k.nir ? 5 : 4); ++b) {
      const bool pan = b == 4;
      inputs.push_back(writeGrayBand(h.tempPath("in" + std::to_string(b) + ".tif"),
                                     pan ? k.panRows : 60, pan ? k.panColumns : 80, 8,
                                     [b](int r, int c) { return band(b, r, c); }));
    }
    ASSERT_TRUE(h.open(inputs));
    ASSERT_TRUE(h.click(k.item));
    ASSERT_TRUE(w->fourBandSubsetActive || w->fourBandSubsetLoaded || w->fiveBandSubsetActive);
    EXPECT_EQ(w->fourBandSubsetLoaded, k.factor == 0);
    typePixelBox(80, 60, 40, 30);
    Form10->EnterButtonClick(nullptr);
    EXPECT_FALSE(ImageForm->Visible()) << "the band window waits for the save";
    const std::string chosen = h.tempPath("sub.tif");
    h.nextSaveDialog(chosen);
    ASSERT_TRUE(h.click("GeoTiff3"));

    const std::string first = h.tempPath("subband1.tif");
    expectWindow(h, first, inputs[0], 40, 30, 40, 30);
    const std::vector<double> t1 = geoTransformOf(first);
    ASSERT_EQ(t1.size(), 6u);
    EXPECT_DOUBLE_EQ(t1[0], 300000 + 40 * 30.0);
    EXPECT_DOUBLE_EQ(t1[3], 5000000 - 30 * 30.0);
    for (int b : {2, 3}) {
      const LibTiffSamples saved =
          readLibTiffSamples(h.tempPath("subband" + std::to_string(b) + ".tif"));
      ASSERT_EQ(saved.width, 40);
      ASSERT_EQ(saved.height, 30);
      int mismatches = 0;
      for (int r = 0; r < 30; ++r)
        for (int c = 0; c < 40; ++c) mismatches += saved.at(r, c, 0) != band(b, r + 30, c + 40);
      EXPECT_EQ(mismatches, 0) << b;
    }
    const std::string fifth = h.tempPath("subband5.tif");
    if (k.nir || k.factor == 0)
      expectWindow(h, fifth, inputs[size_t(k.nir ? 4 : 3)], 40, 30, 40, 30);
    const std::string panFile = h.tempPath("subband4.tif");
    if (k.factor > 0) {
      const int f = k.factor;
      expectWindow(h, panFile, inputs[3], f * 40, f * 30, std::min(f * 40, k.panColumns - f * 40),
                   std::min(f * 30, k.panRows - f * 30));
      const std::vector<double> t = geoTransformOf(panFile);
      ASSERT_EQ(t.size(), 6u);
      EXPECT_DOUBLE_EQ(t[0], 300000 + 40 * 30.0);
      EXPECT_DOUBLE_EQ(t[3], 5000000 - 30 * 30.0);
      EXPECT_DOUBLE_EQ(t[1], 30.0 / f);
      EXPECT_DOUBLE_EQ(t[5], -30.0 / f);
    } else {
      EXPECT_FALSE(std::filesystem::exists(panFile));
    }
    EXPECT_DOUBLE_EQ(w->pixelScaleX, 30.0) << "the session keeps the bands' pixel";
    EXPECT_EQ(ImageForm->subsetBand4, nullptr);
    EXPECT_EQ(w->bandSlot5Bytes, nullptr);
    ASSERT_TRUE(h.click("Close1"));
    // The next case writes its files afresh: nothing there to replace.
    for (int b = 1; b <= 5; ++b)
      std::remove(h.tempPath("subband" + std::to_string(b) + ".tif").c_str());
  }
}

}  // namespace

TEST(MultiBandSubset, FourBandsWithAPanBand) {
  expectSavedWindows({{"SubsetFourBands1", 120, 160, 2, false},
                      {"SubsetFourBands1", 119, 159, 2, false},
                      {"SubsetFourBands1", 180, 240, 3, false},
                      {"SubsetFourBands1", 240, 320, 4, false}});
}

TEST(MultiBandSubset, FourBandsOfOneSizeAndFiveBands) {
  expectSavedWindows({{"SubsetFourBands1", 60, 80, 0, false},
                      {"SubsetFiveBands1", 120, 160, 2, true},
                      {"SubsetFiveBands1", 60, 80, 1, true}});
}

// Gray BMP bands with a pan band of twice the size: the box in pixels, the
// bands cut at the first save (BMP, read back through gdal_translate) and
// written again as they stand by the second (JPEG, decoded by libjpeg).
TEST(MultiBandSubset, FourPictureBandsSavedAsBmpAndJpeg) {
  Harness h;
  std::vector<std::string> inputs;
  for (int b = 1; b <= 4; ++b) {
    inputs.push_back(h.tempPath("in" + std::to_string(b) + ".bmp"));
    const int size = b == 4 ? 2 : 1;
    writeBmp24(inputs.back(), 30 * size, 20 * size, [b](int r, int c, int) { return band(b, r, c); });
  }
  ASSERT_TRUE(h.open(inputs));
  ASSERT_TRUE(h.click("SubsetFourBands1"));
  ASSERT_TRUE(h.main()->fourBandSubsetActive);
  EXPECT_FALSE(Form10->UL_CORNER_MAPX_Data->Enabled());
  typePixelBox(4, 3, 24, 13);
  Form10->EnterButtonClick(nullptr);
  h.nextSaveDialog(h.tempPath("sub.bmp"));
  ASSERT_TRUE(h.click("bmp2"));
  h.nextSaveDialog(h.tempPath("sub.jpg"));
  ASSERT_TRUE(h.click("jpg31"));
  for (int b = 1; b <= 4; ++b) {
    SCOPED_TRACE(b);
    const int k = b == 4 ? 2 : 1;
    auto expected = [&](int r, int c) { return band(b, r + 3 * k, c + 4 * k); };
    const std::string bmp = h.tempPath("subband" + std::to_string(b) + ".bmp");
    const std::string asTiff = h.tempPath("bmp.tif");
    runCommand("gdal_translate -q -b 1 -of GTiff '" + bmp + "' '" + asTiff + "'");
    const LibTiffSamples saved = readLibTiffSamples(asTiff);
    ASSERT_EQ(saved.width, 20 * k);
    ASSERT_EQ(saved.height, 10 * k);
    int mismatches = 0;
    for (int r = 0; r < 10 * k; ++r)
      for (int c = 0; c < 20 * k; ++c) mismatches += saved.at(r, c, 0) != expected(r, c);
    EXPECT_EQ(mismatches, 0);

    const auto decoded = decodeJpeg(h.tempPath("subband" + std::to_string(b) + ".jpg"), 1);
    ASSERT_EQ(decoded.size(), size_t(10 * k));
    ASSERT_EQ(decoded[0].size(), size_t(20 * k));
    double squared = 0;
    for (int r = 0; r < 10 * k; ++r)
      for (int c = 0; c < 20 * k; ++c) {
        const double d = double(decoded[size_t(r)][size_t(c)]) - expected(r, c);
        squared += d * d;
      }
    const double psnr = 10 * std::log10(255.0 * 255.0 / (squared / (200.0 * k * k) + 1e-9));
    EXPECT_GT(psnr, 30.0);
  }
  EXPECT_TRUE(h.logContains(h.tempPath("subband4.jpg")));
}

// Sizes that fit no class: the message, nothing held.
TEST(MultiBandSubset, SizesThatFitNoClassAreRefused) {
  Harness h;
  std::vector<std::string> inputs;
  for (int b = 1; b <= 4; ++b)
    inputs.push_back(writeGrayBand(h.tempPath("in" + std::to_string(b) + ".tif"),
                                   b == 4 ? 100 : 60, b == 4 ? 100 : (b == 2 ? 81 : 80), 8,
                                   [b](int r, int c) { return band(b, r, c); }));
  ASSERT_TRUE(h.open(inputs));
  const bool openOffered = h.menuItem("Open1")->Enabled();
  ASSERT_TRUE(h.click("SubsetFourBands1"));
  EXPECT_EQ(h.messages.back().text, "Unexpected row and column sizes.  Check your input files.");
  EXPECT_FALSE(h.main()->fourBandSubsetActive);
  EXPECT_EQ(h.main()->bandSlot2Bytes, nullptr);
  EXPECT_EQ(h.main()->bandSlot4Bytes, nullptr);
  EXPECT_EQ(h.menuItem("Open1")->Enabled(), openOffered) << "the refusal gives the session back";
}
