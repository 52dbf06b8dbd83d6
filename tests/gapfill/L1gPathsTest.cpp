// The Gap Fill and Mask Clouds commands on Landsat L1G band files: raw bytes
// sized by the scene's metadata text beside them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GapForm.h"
#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "display/DisplayFixtures.h"
#include "display/ImageForm.h"
#include "display/ResampleInputBox.h"
#include "formats/l1g/L1gMetadataFixture.h"
#include "formats/l1g/L1gReader.h"
#include "support/Harness.h"

namespace {

const int kRows = 60, kColumns = 70;
unsigned predictor(int r, int c) { return 10 + unsigned(3 * r + 2 * c) % 61; }
bool inStripe(int r, int c) { return (r + c) % 16 < 3; }
unsigned gapBand(int r, int c) { return inStripe(r, c) ? 0 : 2 * predictor(r, c); }

using Sample = std::function<unsigned(int, int)>;

std::string writeL1gBand(const std::string& dir, const std::string& band, int rows, int columns,
                         const Sample& sample) {
  std::vector<uint8_t> bytes;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) bytes.push_back(uint8_t(sample(r, c)));
  const std::string path = l1gBandFileName(dir, band);
  writeBytes(path, bytes);
  return path;
}

std::string sceneDir(Harness& h, const std::string& name) {
  const std::string dir = h.tempPath(name);
  std::filesystem::create_directory(dir);
  return dir;
}

// Gap band 10, no-gap band 20, with the metadata.
std::vector<std::string> writeGapPair(Harness& h, const std::string& name) {
  const std::string dir = sceneDir(h, name);
  writeMetadataFile(metadataFileName(dir), sceneKeys(kRows, kColumns));
  return {writeL1gBand(dir, "10", kRows, kColumns, gapBand),
          writeL1gBand(dir, "20", kRows, kColumns, predictor)};
}

void answerGapFormOk(Harness& h) {
  h.onModal("gapForm", [](TForm*) {
    gapForm->Button1->Click();
    return mrNone;
  });
}

TBitmap* shownBand() { return ImageForm->Image1->Picture()->Bitmap(); }

void freshSession(Harness& h) {
  h.menuItem("Close1")->setEnabled(true);
  h.click("Close1");
  MainWindow->informationMessagesOn = false;
  shownBand()->setSize(0, 0);
  h.messages.clear();
}

}  // namespace

TEST(GapFillL1g, TerasAndTransferFillAnL1gPair) {
  Harness h;
  freshSession(h);
  const std::vector<std::string> files = writeGapPair(h, "teras");
  ASSERT_TRUE(h.open(files));
  answerGapFormOk(h);
  ASSERT_TRUE(h.click("TwoFile1"));
  EXPECT_TRUE(h.messages.empty());
  ASSERT_EQ(shownBand()->Width(), kColumns);
  ASSERT_EQ(shownBand()->Height(), kRows);
  // Inside the search extents the regression restores Y = 2X; at the border X.
  EXPECT_EQ(grayMismatches(shownBand(),
                           [](int r, int c) {
                             const bool border = r < 10 || c < 10 || r >= kRows - 10 || c >= kColumns - 10;
                             return inStripe(r, c) && border ? predictor(r, c) : 2 * predictor(r, c);
                           }),
            0);
  for (const std::string& file : files) EXPECT_TRUE(h.logContains(file)) << file;
  for (const char* item : {"jpg1", "bmp3", "png2", "GeoTiff1", "Close1"})
    EXPECT_TRUE(h.menuItem(item)->Enabled()) << item;
  EXPECT_FALSE(h.menuItem("Open1")->Enabled());
  EXPECT_TRUE(MainWindow->latitudeCaption->Visible());
  EXPECT_EQ(MainWindow->bandSlot1Bytes, nullptr);
  EXPECT_EQ(MainWindow->bandSlot2Bytes, nullptr);
  EXPECT_EQ(l1gReader, nullptr);
  EXPECT_EQ(gapForm->Caption(), "Gap Data Form");

  // The transfer fill: the gaps take the (matched) no-gap band's values, the
  // rest of the gap band stays; no PNG item. The first run's end put the
  // options dialog's defaults back (threshold 30); the band's own levels
  // from 20 are data here.
  freshSession(h);
  ASSERT_TRUE(h.open(writeGapPair(h, "transfer")));
  imageProcessingInputBox->gapFillThresholdTrackBar->setPosition(4);
  ASSERT_TRUE(h.click("GapFillETM1"));
  EXPECT_TRUE(h.messages.empty());
  ASSERT_EQ(shownBand()->Width(), kColumns);
  // Every gap filled: the darkest levels, which the match sends to 0, keep
  // their own level.
  int zeros = 0, gaps = 0, changed = 0;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      const bool eightBit = shownBand()->PixelFormat() == pf8bit;
      const unsigned v = shownBand()->ScanLine(r)[eightBit ? c : 3 * c];
      gaps += inStripe(r, c);
      zeros += v == 0;
      changed += !inStripe(r, c) && v != gapBand(r, c);
    }
  EXPECT_GT(gaps, 0);
  EXPECT_EQ(zeros, 0);
  EXPECT_EQ(changed, 0);
  EXPECT_TRUE(h.logContains("Conducting histogram match"));
  EXPECT_FALSE(h.menuItem("png2")->Enabled());
  EXPECT_TRUE(h.menuItem("GeoTiff1")->Enabled());
}

TEST(GapFillL1g, RefusalsAndResampling) {
  Harness h;
  struct Case {
    const char* name;
    int cutFile;  // 0: none; k: file k one row short of the metadata
    bool longerSecond, resampling;
    std::vector<std::string> messages;
    int shownWidth;
  };
  const Case cases[] = {
      {"cut", 2, false, false, {}, 0},
      {"unequal", 0, true, false, {"Unexpected row and column sizes.  Check your input files."}, 0},
      {"resampled", 0, false, true, {}, kColumns / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshSession(h);
    std::vector<std::string> files = writeGapPair(h, c.name);
    if (c.cutFile) std::filesystem::resize_file(files[size_t(c.cutFile - 1)], kRows * kColumns - kColumns);
    if (c.longerSecond) std::filesystem::resize_file(files[1], kRows * kColumns + 5);
    ASSERT_TRUE(h.open(files));
    MainWindow->resamplingCheckBox->setChecked(c.resampling);
    h.onModal("ResampleInputBox", [](TForm*) {
      ResampleInputBox->resampleComboBox->setText("2");
      return mrOk;
    });
    answerGapFormOk(h);
    ASSERT_TRUE(h.click("TwoFiles"));
    std::vector<std::string> shown;
    for (const auto& m : h.messages) shown.push_back(m.text);
    EXPECT_EQ(shown, c.messages);
    EXPECT_EQ(shownBand()->Width(), c.shownWidth);
    EXPECT_EQ(h.menuItem("png2")->Enabled(), c.shownWidth > 0);
    EXPECT_EQ(MainWindow->bandSlot1Bytes, nullptr);
    EXPECT_EQ(MainWindow->bandSlot2Bytes, nullptr);
    EXPECT_EQ(l1gReader, nullptr);
    MainWindow->resamplingCheckBox->setChecked(false);
  }
}

namespace {

const int kSize = 40;
bool blueCloud(int r, int c) { return r >= 10 && r <= 14 && c >= 10 && c <= 14; }
bool cold(int r, int c) { return r >= 6 && r <= 19 && c >= 6 && c <= 19; }

// Band to be masked (10), blue (20) and a thermal band (60) of thermal x
// thermal samples, with the thermal size in the metadata.
std::vector<std::string> writeMaskSet(Harness& h, const std::string& name, int thermal) {
  const std::string dir = sceneDir(h, name);
  auto keys = sceneKeys(kSize, kSize);
  keys["PRODUCT_LINES_THM"].value = keys["PRODUCT_SAMPLES_THM"].value = std::to_string(thermal);
  writeMetadataFile(metadataFileName(dir), keys);
  const int scale = kSize / thermal;
  return {writeL1gBand(dir, "10", kSize, kSize, [](int, int) { return 100u; }),
          writeL1gBand(dir, "20", kSize, kSize, [](int r, int c) { return blueCloud(r, c) ? 200u : 50u; }),
          writeL1gBand(dir, "60", thermal, thermal,
                       [scale](int r, int c) { return cold(r * scale, c * scale) ? 30u : 150u; })};
}

}  // namespace

TEST(CloudMaskL1g, ThreeBandsWithAHalfSizeThermalBand) {
  Harness h;
  struct Case {
    const char* name;
    int thermal;
    bool masked;
    bool cancelSecond = false;
    const char* message = nullptr;  // why the run is refused
  };
  // A full-size thermal band is refused with the reason (the path reads it
  // at half size), and so is a thermal file of no scene size. Cancel in the
  // form shown again after loading ends without a mask.
  const char* const tir = "Unexpected row and column sizes.  Did you input a TIR band?";
  for (const Case& c : {Case{"half", kSize / 2, true}, Case{"full", kSize, false, false, tir},
                        Case{"odd", 15, false, false, "Operation failed.  Check your row and column counts."},
                        Case{"cancel", kSize / 2, false, true}}) {
    SCOPED_TRACE(c.name);
    freshSession(h);
    ASSERT_TRUE(h.open(writeMaskSet(h, c.name, c.thermal)));
    h.menuItem("png2")->setEnabled(false);
    int shows = 0;
    h.onModal("gapForm", [&](TForm*) {
      ++shows;
      gapForm->gapSearchExtentsTrackBar->setPosition(100);
      gapForm->gapThresholdTrackBar->setPosition(100);
      (shows == 2 && c.cancelSecond ? gapForm->Button2 : gapForm->Button1)->Click();
      return mrNone;
    });
    const size_t logged = h.log().size();
    ASSERT_TRUE(h.click("TwoFileMethod1"));
    ASSERT_EQ(h.messages.size(), c.message ? 1u : 0u);
    if (c.message) EXPECT_EQ(h.messages[0].text, c.message);
    EXPECT_EQ(shows, c.masked || c.cancelSecond ? 2 : 1);
    const std::vector<std::string> log = h.log();
    EXPECT_EQ(std::find(log.begin() + long(logged), log.end(), "Computing cloud mask") != log.end(), c.masked);
    EXPECT_EQ(h.menuItem("png2")->Enabled(), c.masked);
    if (c.masked) {
      ASSERT_EQ(shownBand()->Width(), kSize);
      EXPECT_TRUE(h.logContains("Expanding TIR array"));
      EXPECT_EQ(grayMismatches(shownBand(),
                               [](int r, int c) { return r >= 10 && r <= 14 && c >= 10 && c <= 14 ? 0u : 100u; }),
                0);
    }
    for (unsigned char** band : {MainWindow->bandSlot1Bytes, MainWindow->bandSlot2Bytes, MainWindow->bandSlot3Bytes})
      EXPECT_EQ(band, nullptr);
    EXPECT_EQ(l1gReader, nullptr);
    // Refused or cancelled: the menus as they were; masked: closed until Close.
    EXPECT_EQ(h.menuItem("Open1")->Enabled(), !c.masked);
  }
}
