// Batch subsets: groups of two three-band scenes cut with the one pixel box
// entered on the first group, the finer scene first brought to the coarser
// pixel size.
#include <gtest/gtest.h>

#include "app/MainWindow.h"
#include "batch/BatchFixture.h"
#include "geometry/Form10.h"
#include "support/LibTiffWrite.h"
#include "writers/ReadBack.h"

using namespace batch;

namespace {

constexpr int kRows = 16, kColumns = 20;

struct Scene {
  double x, y, pixel;
  int seed;
};

unsigned sampleOf(int seed, int band, int r, int c) { return unsigned(seed + band * 31 + r * 11 + c * 5) % 256; }

std::vector<std::string> writeScene(Harness& h, const std::string& name, const Scene& s) {
  std::vector<std::string> files;
  for (int band = 1; band <= 3; ++band) {
    files.push_back(h.tempPath(name + "b" + std::to_string(band) + ".tif"));
    writeLibtiffFile(files.back(), {.width = kColumns, .height = kRows},
                     LibtiffGeoreference{s.x, s.y, s.pixel, 32633},
                     [&](int r, int c, int) { return sampleOf(s.seed, band, r, c); });
  }
  return files;
}

// The box: columns 2-7, rows 3-6.
constexpr int kX = 2, kY = 3, kWidth = 6, kHeight = 4;

}  // namespace

TEST(BatchSubset, EveryBandCutWithTheFirstBoxAtTheCoarserPixelSize) {
  Harness h;
  MainWindow->informationMessagesOn = false;
  const Scene coarse{300000, 5000000, 30, 0}, fine{300030, 4999970, 15, 100};
  // Group 1: the 30 m scene first; group 2: the 15 m scene first.
  const std::vector<std::pair<Scene, Scene>> groups = {{coarse, fine}, {fine, coarse}};
  std::vector<std::string> files;
  for (size_t g = 0; g < groups.size(); ++g)
    for (const Scene& s : {groups[g].first, groups[g].second})
      for (const std::string& f : writeScene(h, "g" + std::to_string(g) + "s" + std::to_string(s.seed), s))
        files.push_back(f);
  const std::string out = h.tempPath("sub.tif");
  withBatchForm(h, "SubsetSixBands2", [&](TForm11& form) {
    addFiles(h, form, files);
    h.onModal("Form10", [](TForm*) {
      Form10->ulX->setText(std::to_string(kX));
      Form10->ulY->setText(std::to_string(kY));
      Form10->lrX->setText(std::to_string(kX + kWidth));
      Form10->lrY->setText(std::to_string(kY + kHeight));
      Form10->updateCoordinateButton1->Click();
      Form10->EnterButton->Click();
      return mrNone;
    });
    saveAndRun(h, form, out);
    form.CancelButton->Click();
  });
  for (int run = 1; run <= 2; ++run)
    for (int digit = 1; digit <= 6; ++digit) {
      const std::string path =
          h.tempPath("subband" + std::to_string(digit) + " run-" + std::to_string(run) + ".tif");
      const Scene& s = digit <= 3 ? (run == 1 ? groups[0].first : groups[1].first)
                                  : (run == 1 ? groups[0].second : groups[1].second);
      const int band = (digit - 1) % 3 + 1;
      const std::string input = files[size_t((run - 1) * 6 + digit - 1)];
      std::vector<uint8_t> expected;
      if (s.pixel == 30) {
        const std::string oracle = h.tempPath("oracle.tif");
        runCommand("gdal_translate -q -srcwin " + std::to_string(kX) + " " + std::to_string(kY) + " " +
                   std::to_string(kWidth) + " " + std::to_string(kHeight) + " '" + input + "' '" + oracle + "'");
        expected = readTiff(oracle).pixels;
      } else {
        // The 15 m band reduced to 30 m by taking every second row and column.
        for (int r = 0; r < kHeight; ++r)
          for (int c = 0; c < kWidth; ++c) expected.push_back(uint8_t(sampleOf(s.seed, band, 2 * (kY + r), 2 * (kX + c))));
      }
      const TiffImage tiff = readTiff(path);
      ASSERT_TRUE(tiff.ok) << path;
      EXPECT_EQ(tiff.pixels, expected) << path;
      const GdalInfo info = gdalInfo(path);
      EXPECT_EQ(info.geoTransform,
                (std::vector<double>{s.x + kX * 30.0, 30, 0, s.y - kY * 30.0, 0, -30}))
          << path;
    }
  // A second batch subset before File | Close only counts its files.
  h.modalForms.clear();
  withBatchForm(h, "SubsetSixBands2", [&](TForm11& form) {
    addFiles(h, form, std::vector<std::string>(files.begin(), files.begin() + 6));
    saveAndRun(h, form, h.tempPath("again.tif"));
    EXPECT_EQ(form.fileCount, 6);
    form.CancelButton->Click();
  });
  EXPECT_EQ(h.modalForms, std::vector<std::string>{"Form11"});  // no box asked for
  EXPECT_FALSE(fileExists(h.tempPath("againband1 run-1.tif")));
  h.menuItem("Close1")->setEnabled(true);
  ASSERT_TRUE(h.click("Close1"));
  EXPECT_TRUE(Form11->isFirstSubsetPending());
}
