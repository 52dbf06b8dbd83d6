// Pre Process | Haze Reduction from the menu: the band files opened, the item
// clicked, the dark-area dialog answered; the drivers' routing by file type,
// their input checks and the session flags they leave.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "composite/CompositeFixtures.h"
#include "display/Band8Form.h"
#include "display/ImageForm10.h"
#include "enhance/BandRatioForm.h"

namespace {

const int kRows = 20, kColumns = 20;

// 150 pixels at 0, the rest at a band's own level 30, 60, 90 (then 120 ...).
unsigned steppedSample(int band, int r, int c) {
  return (r * kColumns + c) < 150 ? 0u : unsigned(30 * (band + 1));
}

bool logHasLineStarting(const Harness& h, const std::string& prefix) {
  return countLogLinesStarting(h, prefix) > 0;
}

std::vector<std::string> tifBands(const std::string& dir, int count, int bits = 8) {
  std::filesystem::create_directories(dir);
  std::vector<std::string> paths;
  for (int k = 0; k < count; ++k) {
    paths.push_back(dir + "/band" + std::to_string(k + 1) + ".tif");
    writeTiff(paths.back(), {.width = kColumns, .height = kRows, .bits = bits},
              [k](int r, int c, int) { return steppedSample(k, r, c); });
  }
  return paths;
}

}  // namespace

TEST(HazeReductionCommands, ThreeBandCommandsRouteByFileTypeAndClearTheirFlags) {
  struct Case {
    const char* item;
    BandFiles type;
    const char* extension;  // renames the files when set
  } cases[] = {
      {"DarkAreaTechnique2", BandFiles::tif, nullptr},
      {"DarkAreaTechnique2", BandFiles::bmp, nullptr},
      {"DarkAreaTechnique2", BandFiles::l1g, nullptr},
      {"threeBand", BandFiles::tif, nullptr},
      {"threeBand", BandFiles::l1g, nullptr},
      {"DarkAreaTechnique2", BandFiles::tif, ".tiff"},
  };
  Harness h;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.item) + " " + std::to_string(n));
    const bool darkImage = std::string(c.item) == "DarkAreaTechnique2";
    const std::string dir = h.tempPath("set" + std::to_string(n++));
    std::filesystem::create_directory(dir);
    std::vector<std::string> paths = writeBands(dir, c.type, kRows, kColumns, steppedSample);
    if (c.extension)
      for (std::string& path : paths) {
        const std::string renamed = path.substr(0, path.rfind('.')) + c.extension;
        std::filesystem::rename(path, renamed);
        path = renamed;
      }
    ASSERT_TRUE(h.open(paths));
    TMainWindow* w = h.main();
    w->informationMessagesOn = true;
    h.messages.clear();
    h.onModal("bandRatioForm", [](TForm*) {
      EXPECT_TRUE(bandRatioForm->CheckBox1->Checked());  // "Compute Cutoff" offered
      return mrOk;
    });
    ASSERT_TRUE(h.click(c.item));

    ASSERT_FALSE(h.messages.empty());
    EXPECT_EQ(h.messages.front().text,
              "This utility wants bands input in this order: blue, green, red");
    if (c.extension) {
      EXPECT_EQ(countMessages(h, kTypeMessage), 1);
      EXPECT_FALSE(logHasLineStarting(h, "Threshold 1 is:  "));
    } else if (darkImage) {
      // Computed thresholds one below each band's level: 1 left in every band.
      EXPECT_TRUE(h.logContains("Threshold 3 is:  89"));
      const std::vector<uint8_t> picture = rgbPicture();
      ASSERT_EQ(picture.size(), size_t(kRows * kColumns * 3));
      for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(picture[size_t(kRows * kColumns - 1) * 3 + size_t(k)], 1) << k;
        EXPECT_EQ(picture[size_t(k)], 0) << k;
      }
    } else {
      EXPECT_TRUE(logHasLineStarting(h, "alpha is:  "));
      EXPECT_EQ(rgbPicture().size(), size_t(kRows * kColumns * 3));
    }
    EXPECT_FALSE(w->darkImageMode);
    EXPECT_FALSE(w->hotThreeBandMode);
    EXPECT_EQ(w->hotThreeBandShown, !darkImage);
    EXPECT_TRUE(w->rgbCheck->Checked());
    EXPECT_FALSE(bandRatioForm->CheckBox1->Checked());
    // A refused set gives the menus back; a result keeps them closed until Close.
    EXPECT_EQ(h.menuItem("Open1")->Enabled(), c.extension != nullptr);
    EXPECT_EQ(h.menuItem("SPOTBandCombination")->Enabled(), c.extension != nullptr);
    // The session can always be closed afterwards.
    ASSERT_TRUE(h.click("Close1"));
    EXPECT_FALSE(w->hotThreeBandShown);
    w->Memo1->Clear();
  }
}

// Bands the engine refuses: the size check's warning and the refusal, and
// no failure after them (no thumbnail of a picture that was never drawn).
TEST(HazeReductionCommands, DarkImageOfBandsRefusedTellsOnlyTheRefusal) {
  Harness h;
  std::vector<std::string> paths = tifBands(h.tempPath("set"), 3);
  writeTiff(paths[2], {.width = kColumns + 1, .height = kRows}, [](int r, int c, int) { return steppedSample(2, r, c); });
  ASSERT_TRUE(h.open(paths));
  h.main()->informationMessagesOn = false;
  const size_t before = h.messages.size();
  ASSERT_TRUE(h.click("DarkAreaTechnique2"));
  std::vector<std::string> told;
  for (size_t i = before; i < h.messages.size(); ++i) told.push_back(h.messages[i].text);
  EXPECT_EQ(told, (std::vector<std::string>{"Warning: file sizes are not identical.",
                                            "Unexpected row and column sizes.  Check your input files."}));
  EXPECT_FALSE(h.logContains("Computing thresholds"));
}

TEST(HazeReductionCommands, MultiBandCommandsCheckEveryBandFile) {
  struct Case {
    const char* item;
    int count;
    int bits;
    int oddFile;  // -1: none; else written as RGB, or renamed ".tiff" when
                  // oddTiff
    bool oddTiff;
    const char* message;  // null: the transform runs
  } cases[] = {
      {"sixBand", 6, 8, -1, false, nullptr},
      {"sixBand", 6, 8, 2, true, "Possible file configuraton error"},
      {"sevenBand", 7, 8, 4, false, "Possible file configuration error"},
      {"EightBand1", 8, 8, -1, false, "Input files must be 16-bit"},
      {"EightBand1", 8, 16, -1, false, nullptr},
  };
  Harness h;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.item) + " " + std::to_string(n));
    std::vector<std::string> paths =
        tifBands(h.tempPath("set" + std::to_string(n++)), c.count, c.bits);
    if (c.oddFile >= 0 && c.oddTiff) {
      const std::string renamed = paths[size_t(c.oddFile)] + "f";
      std::filesystem::rename(paths[size_t(c.oddFile)], renamed);
      paths[size_t(c.oddFile)] = renamed;
    } else if (c.oddFile >= 0) {
      writeTiff(paths[size_t(c.oddFile)], {.width = kColumns, .height = kRows, .samples = 3},
                [](int, int, int) { return 7u; });
    }
    ASSERT_TRUE(h.open(paths));
    TMainWindow* w = h.main();
    w->informationMessagesOn = false;
    h.messages.clear();
    TMenuItem* item = h.menuItem(c.item);
    item->setEnabled(true);  // whatever File | Open made of the odd file
    const bool rgbTicked = w->rgbCheck->Checked();
    ASSERT_TRUE(h.click(c.item));
    // A refusal gives the item back for another try.
    EXPECT_EQ(item->Enabled(), c.message != nullptr);
    if (c.message) {
      ASSERT_EQ(h.messages.size(), 1u);
      EXPECT_EQ(h.messages.front().text, c.message);
      EXPECT_FALSE(w->hotSixBandShown || w->hotSevenBandShown);
      EXPECT_FALSE(logHasLineStarting(h, "alpha is:  "));
    } else {
      EXPECT_TRUE(h.messages.empty());
      EXPECT_TRUE(logHasLineStarting(h, "alpha is:  "));
      EXPECT_EQ(ImageForm10->Caption(), "Band 4");
      EXPECT_EQ(w->hotSixBandShown, c.count == 6);
      EXPECT_EQ(w->hotSevenBandShown, c.count == 8);
      EXPECT_EQ(Band8Form->Visible(), c.count == 8);
      EXPECT_TRUE(h.menuItem("GeoTiff3")->Enabled());
    }
    // A refusal gives the flag and the box back as the run found them.
    EXPECT_EQ(w->hotEightBandShown, c.count == 8 && !c.message);
    EXPECT_EQ(w->rgbCheck->Checked(), c.message && rgbTicked);
    // Refused or not, the session can be closed; the flags go with it.
    ASSERT_TRUE(h.click("Close1"));
    EXPECT_FALSE(w->hotSixBandShown || w->hotSevenBandShown || w->hotEightBandShown);
    w->Memo1->Clear();
    Band8Form->Close();
  }
}
