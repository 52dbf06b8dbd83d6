// Gap-fill batches: six bands in, three filled bands out (band 3 first), each
// the same as the two-file gap fill of its pair under the same settings.
#include <gtest/gtest.h>

#include "app/GapForm.h"
#include "app/MainWindow.h"
#include "batch/BatchFixture.h"
#include "batch/BatchWriters.h"
#include "display/ImageForm.h"
#include "support/LibTiffWrite.h"
#include "writers/ReadBack.h"

using namespace batch;

namespace {

constexpr int kRows = 30, kColumns = 40;

// Values run from 10 to 70. The gap file holds twice that, 20 to 140, which fits a byte and is
// never the 0 written in the stripes. Band 2 at row 1, column 4 gives 10 + (3 + 8 + 14) % 61 = 35.
unsigned predictor(int band, int r, int c) { return 10 + unsigned(3 * r + 2 * c + 7 * band) % 61; }
// Diagonal gaps three pixels wide: row 0 loses columns 0-2, 16-18 and 32-34, and each row below
// shifts them one column left.
bool inStripe(int r, int c) { return (r + c) % 16 < 3; }

// Band b's gap file and no-gap file; a wider gap file when odd.
std::pair<std::string, std::string> writePair(Harness& h, const std::string& scene, int band,
                                              bool odd) {
  const std::string stem = h.tempPath(scene + "b" + std::to_string(band));
  const LibtiffGeoreference geo{300000, 5000000, 30, 32633};
  // Outside the stripes the gap file is exactly twice the no-gap file, which gives the fill a
  // linear relation. An odd pair is 41 columns against 40.
  writeLibtiffFile(stem + "gap.tif", {.width = odd ? kColumns + 1 : kColumns, .height = kRows}, geo,
                   [&](int r, int c, int) { return inStripe(r, c) ? 0 : 2 * predictor(band, r, c); });
  writeLibtiffFile(stem + "nogap.tif", {.width = kColumns, .height = kRows}, geo,
                   [&](int r, int c, int) { return predictor(band, r, c); });
  return {stem + "gap.tif", stem + "nogap.tif"};
}

// The same gap form settings for the batch and for the two-file commands.
void answerGapForm(Harness& h, bool hayes) {
  h.onModal("gapForm", [hayes](TForm*) {
    gapForm->gapSearchExtentsTrackBar->setPosition(4);
    gapForm->gapThresholdTrackBar->setPosition(1);
    // The batch and the two-file command must be given the same hayes value, or the fills compared
    // would come from different radii.
    gapForm->comparisonRadiusTrackBar->setPosition(hayes ? 3 : 150);
    gapForm->Button1->Click();
    return mrNone;
  });
}

// One byte a pixel, row by row from the top, as the decoded files are compared. A bitmap that is
// not 8-bit is read at every third byte, which takes the first channel of each pixel.
std::vector<uint8_t> shownBand() {
  const TBitmap* bitmap = ImageForm->Image1->Picture()->Bitmap();
  std::vector<uint8_t> pixels;
  const bool eightBit = bitmap->PixelFormat() == pf8bit;
  for (int r = 0; r < bitmap->Height(); ++r)
    for (int c = 0; c < bitmap->Width(); ++c) pixels.push_back(bitmap->ScanLine(r)[eightBit ? c : 3 * c]);
  return pixels;
}

}  // namespace

TEST(BatchGapFill, EachBandEqualsTheTwoFileFillOfItsPair) {
  Harness h;
  MainWindow->informationMessagesOn = false;
  struct Case {
    const char* entry;
    const char* twoFile;
    bool hayes;
    int oddBand;      // the band whose gap file is one column wider (0: none)
    bool twoScenes;   // twelve files: only the first six are processed
    const char* suffix;
  } cases[] = {
      {"BatchProcess1", "TwoFiles", true, 0, true, ".tif"},
      {"BatchProcess2", "TwoFile1", false, 2, false, ".tif"},
      {"BatchProcess2", "TwoFile1", false, 0, false, ".png"},  // gray PNG files
  };
  for (const Case& c : cases) {
    std::vector<std::string> files;
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int band = 1; band <= 3; ++band) {
      // suffix + 1 drops the dot, giving stems such as BatchProcess2tifb1, so the two
      // BatchProcess2 cases do not share input files.
      pairs.push_back(writePair(h, c.entry + std::string(c.suffix + 1), band, band == c.oddBand));
      files.push_back(pairs.back().first);
      files.push_back(pairs.back().second);
    }
    if (c.twoScenes)
      for (int band = 1; band <= 3; ++band) {
        const auto extra = writePair(h, std::string(c.entry) + c.suffix + "x", band, false);
        files.push_back(extra.first);
        files.push_back(extra.second);
      }
    const std::string out = h.tempPath(std::string(c.entry) + c.suffix);
    answerGapForm(h, c.hayes);
    std::vector<std::string> log;
    withBatchForm(h, c.entry, [&](TForm11& form) {
      addFiles(h, form, files);
      saveAndRun(h, form, out);
      // This run's lines: the form's log keeps the earlier runs'.
      log = formLog(form);
      // base() of the reverse match points just past the last marker line, so that line and all
      // before it go; without a marker nothing is erased.
      log.erase(log.begin(), std::find(log.rbegin(), log.rend(), "---Start Ouput File Listing---  ").base());
      form.CancelButton->Click();
    });
    // Written band 3 first; a refused pair is logged and the others still written.
    std::vector<std::string> written;
    // The hyphen after the entry name picks out output lines: an input such as
    // BatchProcess2tifb1gap.tif does not match.
    for (const std::string& line : log)
      if (line.find(std::string(c.entry) + "-") != std::string::npos) written.push_back(line);
    std::vector<std::string> expected;
    // The number in a name is the band's, so with band 2 refused the names end in -3 and -1.
    for (int band = 3; band >= 1; --band)
      if (band != c.oddBand) expected.push_back(batchOutputName(out, "-" + std::to_string(band)));
    EXPECT_EQ(written, expected) << c.entry;
    int notProcessed = 0;
    // Files from index 6 on are the second scene's; with six files the loop does not run and the
    // count stays 0.
    for (size_t i = 6; i < files.size(); ++i)
      for (const std::string& line : log) notProcessed += line == "  " + files[i];
    EXPECT_EQ(notProcessed, c.twoScenes ? 6 : 0) << c.entry;

    for (int band = 1; band <= 3; ++band) {
      if (band == c.oddBand) continue;
      const std::string path = batchOutputName(out, "-" + std::to_string(band));
      h.menuItem("Close1")->setEnabled(true);
      ASSERT_TRUE(h.click("Close1"));
      h.menuItem("Open1")->setEnabled(true);
      // Output -1 is compared with pairs[0], whatever the order the batch wrote the bands in.
      ASSERT_TRUE(h.open({pairs[size_t(band - 1)].first, pairs[size_t(band - 1)].second}));
      answerGapForm(h, c.hayes);
      ASSERT_TRUE(h.click(c.twoFile));
      if (std::string(c.suffix) == ".png") {
        const DecodedImage png = readPng(path);
        EXPECT_EQ(png.channels, 1) << path;
        EXPECT_EQ(png.pixels, shownBand()) << path;
        continue;
      }
      const TiffImage tiff = readTiff(path);
      ASSERT_TRUE(tiff.ok) << path;
      EXPECT_EQ(tiff.pixels, shownBand()) << path;
      const GdalInfo info = gdalInfo(path);
      // Origin x, pixel width, 0, origin y, 0, negative pixel height: the values writePair gave
      // the inputs.
      EXPECT_EQ(info.geoTransform, (std::vector<double>{300000, 30, 0, 5000000, 0, -30})) << path;
      EXPECT_EQ(info.epsg, 32633) << path;
    }
  }
}
