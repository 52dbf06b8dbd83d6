// Band loading from the menu: 8-bit band files into their slots and the
// first colour view, the seven-file remap, the RapidEye bundle, eight
// WorldView-2 files, and the four-band engine's slots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GapForm.h"
#include "app/MainWindow.h"
#include "formats/hdf/HdfFixtures.h"
#include "spectral/analyzer/AnalyzerFixtures.h"
#include "spectral/analyzer/SpectralAnalyzerForm.h"
#include "spectral/analyzer/SpectralCriteriaForm.h"
#include "support/Harness.h"
#include "support/LibTiffRead.h"
#include "support/LibTiffWrite.h"

namespace {

// The band paths the run logged (the log from line `from` on).
std::vector<std::string> pathLines(Harness& h, size_t from, const std::vector<std::string>& files) {
  const std::vector<std::string> log = h.log();
  std::vector<std::string> lines;
  for (size_t i = from; i < log.size(); ++i)
    for (const std::string& file : files)
      if (log[i] == file) lines.push_back(log[i]);
  return lines;
}

void freshSession(Harness& h) {
  h.menuItem("Close1")->setEnabled(true);
  ASSERT_TRUE(h.click("Close1"));
  MainWindow->informationMessagesOn = false;
  answer(h, "spectralCriteriaForm");
  answer(h, "gapForm");
}

}  // namespace

TEST(AnalyzerLoading, SixEightBitBandsUnderEuclideanDistance) {
  Harness h;
  freshSession(h);
  const std::vector<std::string> files = writeBands(h, "b", 6, 3, 3);
  ASSERT_TRUE(h.open(files));
  const size_t from = h.log().size();
  ASSERT_TRUE(h.click("LandsatDNEuclidianDistance"));

  // Slot 1's path, then every band as its slot was loaded.
  std::vector<std::string> expected = {files[0]};
  expected.insert(expected.end(), files.begin(), files.end());
  EXPECT_EQ(pathLines(h, from, files), expected);

  // Bands 3, 2, 1 as red, green and blue, as libtiff reads them.
  const TBitmap* picture = Form44->Image2->Picture()->Bitmap();
  ASSERT_EQ(picture->Width(), 3);
  ASSERT_EQ(picture->Height(), 3);
  const LibTiffSamples blue = readLibTiffSamples(files[0]), green = readLibTiffSamples(files[1]),
                       red = readLibTiffSamples(files[2]);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      EXPECT_EQ(picture->pixel(c, r), RGBColor(int(red.at(r, c, 0)), int(green.at(r, c, 0)), int(blue.at(r, c, 0))));
  EXPECT_TRUE(Form44->SpectralAnalyzerImage21->Enabled());
  EXPECT_TRUE(MainWindow->spectralResultShown);

  // The names moved up for the loading are back where File | Open put them,
  // so a second run reads the same files.
  for (size_t k = 0; k < files.size(); ++k) EXPECT_EQ(MainWindow->fileNameSlots[k], files[k]);
  const size_t again = h.log().size();
  MainWindow->spectralAnalyzer(5);
  EXPECT_EQ(pathLines(h, again, files), expected);
}

TEST(AnalyzerLoading, SevenFilesRemapAndEightWorldViewFiles) {
  Harness h;
  freshSession(h);
  const std::vector<std::string> seven = writeBands(h, "s", 7, 2, 4);
  ASSERT_TRUE(h.open(seven));
  int seen = 0;
  answer(h, "spectralCriteriaForm", [&] { seen = spectralCriteriaForm->getAnalysisType(); });
  h.menuItem("LandsatManualInput")->setEnabled(true);
  size_t from = h.log().size();
  ASSERT_TRUE(h.click("LandsatManualInput"));
  EXPECT_EQ(seen, 13);
  std::vector<std::string> expected = {seven[0]};
  expected.insert(expected.end(), seven.begin(), seven.end());
  EXPECT_EQ(pathLines(h, from, seven), expected);
  EXPECT_EQ(MainWindow->bandSlot8Rows, 2);
  EXPECT_EQ(MainWindow->bandSlot8Columns, 4);

  freshSession(h);
  const std::vector<std::string> eight = writeBands(h, "e", 8, 3, 2);
  ASSERT_TRUE(h.open(eight));
  from = h.log().size();
  ASSERT_TRUE(h.click("ManualMethod1"));
  expected = {eight[0]};
  expected.insert(expected.end(), eight.begin(), eight.end());
  EXPECT_EQ(pathLines(h, from, eight), expected);
  EXPECT_EQ(MainWindow->bandSlot9Rows, 3);
  EXPECT_EQ(MainWindow->bandSlot9Columns, 2);
}

TEST(AnalyzerLoading, RapidEyeBundleStretchedToTheColourView) {
  Harness h;
  freshSession(h);
  const std::string file = h.tempPath("rapideye.tif");
  // Band k runs from 100 (k + 1) in steps of 10: each stretches to 0, 51, ... 255.
  writeLibtiffFile(file, {.width = 3, .height = 2, .samples = 5, .bits = 16},
                   LibtiffGeoreference{500000, 4000000, 5, 32612},
                   [](int r, int c, int k) { return unsigned(100 * (k + 1) + 10 * (r * 3 + c)); });
  ASSERT_TRUE(h.open({file}));
  h.messages.clear();
  ASSERT_TRUE(h.click("EuclideanDistance4"));
  EXPECT_TRUE(h.messages.empty());
  EXPECT_TRUE(h.logContains(file));
  const TBitmap* picture = Form44->Image2->Picture()->Bitmap();
  ASSERT_EQ(picture->Width(), 3);
  ASSERT_EQ(picture->Height(), 2);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) {
      const int level = 51 * (r * 3 + c);
      EXPECT_EQ(picture->pixel(c, r), RGBColor(level, level, level));
    }
  // The run's arrays are freed when it ends.
  EXPECT_EQ(MainWindow->bandSlot1Words, nullptr);
  EXPECT_EQ(MainWindow->bandSlot1Bytes, nullptr);
}

TEST(AnalyzerLoading, FourBandEngineLoadsTheFourthFileThroughSlotFive) {
  Harness h;
  freshSession(h);
  const std::vector<std::string> files = writeBands(h, "n", 4, 3, 3);
  ASSERT_TRUE(h.open(files));
  ASSERT_TRUE(h.click("NAIPEuclideanDistance1"));
  EXPECT_EQ(MainWindow->fileNameSlots[4], files[3]);
  EXPECT_EQ(MainWindow->bandSlot5Rows, 3);
  // Band 1 in the window's band image, as libtiff reads it.
  const TBitmap* picture = Form44->Image3->Picture()->Bitmap();
  const LibTiffSamples band1 = readLibTiffSamples(files[0]);
  ASSERT_EQ(picture->Width(), 3);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(picture->pixel(c, r) & 0xFF, band1.at(r, c, 0));
  EXPECT_FALSE(MainWindow->fileVerificationOff);

  // SPOT Euclidean distance: the elevation and date return after the run, as at start.
  freshSession(h);
  ASSERT_TRUE(h.open(files));
  ASSERT_TRUE(h.click("SPOTEuclideanDistance"));
  EXPECT_TRUE(gapForm->gapSearchExtentsTrackBar->Visible());
  EXPECT_TRUE(gapForm->thresholdLabel->Visible());
  EXPECT_EQ(gapForm->gapSearchExtentsTrackBar->Position(), 8);
}

TEST(AnalyzerLoading, AsterHdfBundleRunsAsTheSixBandMode) {
  Harness h;
  freshSession(h);
  // Ten large 16-bit groups: VNIR 0 to 3, then SWIR 4 to 9, group g holding 100 (g + 1).
  std::vector<SdDataSet> sets;
  for (int group = 0; group < 10; ++group)
    sets.push_back({SdDataSet::uint16, 1000, 501, [group](int r, int c) { return 100 * (group + 1) + (r + c) % 7; }});
  const std::string file = h.tempPath("AST_L1B_bundle.hdf");
  writeSdFile(file, sets);
  ASSERT_TRUE(h.open({file}));
  h.menuItem("EuclideanDistance3")->setEnabled(true);
  h.messages.clear();
  ASSERT_TRUE(h.click("EuclideanDistance3"));
  // Loaded as mode 6 with 8 bits: the dispatch takes it without the bit-depth message.
  EXPECT_TRUE(h.messages.empty());
  EXPECT_EQ(MainWindow->bitsPerSample, 8);
  for (int* rows : {&MainWindow->bandSlot1Rows, &MainWindow->bandSlot3Rows, &MainWindow->bandSlot7Rows})
    EXPECT_EQ(*rows, 1000);
  EXPECT_EQ(MainWindow->bandSlot5Columns, 501);
  EXPECT_EQ(MainWindow->bandSlot1Bytes, nullptr);
  EXPECT_FALSE(MainWindow->fileVerificationOff);
  EXPECT_EQ(MainWindow->fileNameSlots[0], file);
  // One file: no band files compared, no error written.
  EXPECT_FALSE(h.logContains("Unable to open file"));
  EXPECT_FALSE(h.logContains("File Checksum Error. The input files are not consistent .tif Landsat files."));
}

// A run turns the size verification back on; the main window says so.
TEST(AnalyzerLoading, VerificationTurnedBackOnIsShownOn) {
  Harness h;
  const struct {
    const char* command;
    int files;
  } runs[] = {{"LandsatDNEuclidianDistance", 6}, {"NAIPEuclideanDistance1", 4}};
  for (const auto& run : runs) {
    SCOPED_TRACE(run.command);
    freshSession(h);
    ASSERT_TRUE(h.click("Off2"));
    ASSERT_EQ(MainWindow->systemLabel2->Caption(), "File Size Verification Check  OFF");
    ASSERT_TRUE(h.open(writeBands(h, run.command, run.files, 3, 3)));
    ASSERT_TRUE(h.click(run.command));
    EXPECT_FALSE(MainWindow->fileVerificationOff);
    EXPECT_EQ(MainWindow->systemLabel2->Caption(), "File Size Verification Check  ON");
  }
}

namespace {
// Notes, at each message box, whether the parameter form's sun and day are shown.
class SunAndDayAtMessages : public Harness {
 public:
  std::vector<bool> shownAtMessage;
  int messageBox(const std::string& text, const std::string& caption, int flags) override {
    shownAtMessage.push_back(gapForm->gapSearchExtentsTrackBar->Visible() && gapForm->Label1->Visible());
    return Harness::messageBox(text, caption, flags);
  }
};
}  // namespace

TEST(AnalyzerLoading, SpotEuclideanDistanceHidesTheSunAndDayForItsRun) {
  SunAndDayAtMessages h;
  for (int mode : {9, 900}) {
    SCOPED_TRACE(mode);
    freshSession(h);
    std::vector<std::string> files = writeBands(h, "p", 3, 3, 3);
    files.push_back(h.tempPath("wide.tif"));
    writeLibtiffFile(files.back(), {.width = 5, .height = 3}, std::nullopt, [](int, int, int) { return 9u; });
    ASSERT_TRUE(h.open(files));
    h.shownAtMessage.clear();
    MainWindow->fourBandSpectralAnalyzer(mode);
    ASSERT_EQ(h.messages.back().text, "One or more of your files appears to be inconsistent");
    EXPECT_EQ(h.shownAtMessage.back(), mode == 900);
    EXPECT_TRUE(gapForm->gapSearchExtentsTrackBar->Visible());
  }
}

TEST(AnalyzerLoading, ModisBundleLoadsSevenBandsOfSlotOnesFile) {
  Harness h;
  freshSession(h);
  // A small set, then bands 1 to 7 at the 500 m product's size.
  std::vector<SdDataSet> sets = {{SdDataSet::int16, 8, 8, [](int, int) { return 0; }}};
  for (int band = 1; band <= 7; ++band)
    sets.push_back({SdDataSet::int16, 2400, 2400, [band](int r, int) { return 100 * band + r % 3; }});
  const std::string file = h.tempPath("MYD09A1.A2010001.h08v05.hdf");
  writeSdFile(file, sets, 1);
  ASSERT_TRUE(h.open({file}));
  // The open dialog's last name is not what the run reads.
  MainWindow->lastFileName = h.tempPath("elsewhere.hdf");
  h.menuItem("EuclideanDistance5")->setEnabled(true);
  h.messages.clear();
  ASSERT_TRUE(h.click("EuclideanDistance5"));
  EXPECT_TRUE(h.messages.empty());
  EXPECT_EQ(MainWindow->bitsPerSample, 16);
  for (int* size : {&MainWindow->bandSlot1Rows, &MainWindow->bandSlot4Rows, &MainWindow->bandSlot7Columns})
    EXPECT_EQ(*size, 2400);
  EXPECT_EQ(MainWindow->bandSlot7Bytes, nullptr);
}
