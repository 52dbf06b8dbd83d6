// One save after another: a save that closes band windows, empties their
// pictures or gives back what it wrote leaves each other save item either
// writing what it wrote before that save (what the user last saw) or no
// longer offered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "geometry/SubsetDialog.h"
#include "pansharpen/CommandFixture.h"
#include "pansharpen/PanSharpenForm.h"
#include "support/FilesAndCommands.h"
#include "support/Harness.h"
#include "support/LibTiffWrite.h"
#include "support/ParamNames.h"

namespace {

constexpr int kRows = 9, kColumns = 12;

unsigned sampleOf(int band, int r, int c) { return unsigned(band * 40 + r * 7 + c * 3) % 256; }

std::string writeColour(Harness& h) {
  const std::string path = h.tempPath("colour.tif");
  writeLibtiffFile(path, {.width = kColumns, .height = kRows, .samples = 3},
                   LibtiffGeoreference{300000, 5000000, 30, 32633},
                   [](int r, int c, int k) { return sampleOf(k, r, c); });
  return path;
}

// A colour file shown in the RGB window and as its three band windows.
void colourWithBands(Harness& h) {
  ASSERT_TRUE(h.open({writeColour(h)}));
  h.main()->generateBandImages->setChecked(true);
  h.main()->rgbCheck->setChecked(true);
  ASSERT_TRUE(h.click("DisplayOneColorCompositeImage1"));
}

// The same file too large for band windows: the session keeps its bands
// for the grayscale GeoTIFF save.
void largeColourBands(Harness& h) {
  h.main()->largeFileThreshold = kRows * kColumns - 1;
  ASSERT_TRUE(h.open({writeColour(h)}));
  h.main()->generateBandImages->setChecked(true);
  h.main()->rgbCheck->setChecked(false);
  ASSERT_TRUE(h.click("DisplayOneColorCompositeImage1"));
}

// The colour file decomposed as a GeoCover product: the grayscale GeoTIFF
// save writes its colours from the RGB window.
void geocoverColours(Harness& h) {
  ASSERT_TRUE(h.open({writeColour(h)}));
  ASSERT_TRUE(h.click("DecomposeLandsatGEOCOVER"));
}

// A pan-sharpened result with "Display Pansharpend Image" unticked: it
// lives in the scratch planes only.
void panPlanes(Harness& h) {
  ASSERT_TRUE(h.open(writeFourBands(h, 8, 8, 16, 16, flat(90), flat(60), flat(30),
                                    [](int r, int c) { return unsigned(40 + 5 * r + 3 * c); })));
  h.onModal("PanSharpenForm", [](TForm*) {
    PanSharpenForm->panImageCheckBox->setChecked(false);
    imageProcessingInputBox->noHistogramAdjustButton->setChecked(true);
    return mrOk;
  });
  ASSERT_TRUE(h.click("fourFiles"));
}

std::string writeDeep(Harness& h) {
  const std::string path = h.tempPath("deep.tif");
  writeLibtiffFile(path, {.width = kColumns, .height = kRows, .bits = 16},
                   LibtiffGeoreference{300000, 5000000, 30, 32633},
                   [](int r, int c, int) { return 200 * sampleOf(1, r, c); });
  return path;
}

// A 16-bit band in the band window.
void sixteenBitBand(Harness& h) {
  ASSERT_TRUE(h.open({writeDeep(h)}));
  ASSERT_TRUE(h.click("DisplayOneFile"));
}

// A 16-bit band cut by Subset One Band, 16-bit to 16-bit.
void sixteenBitCut(Harness& h) {
  ASSERT_TRUE(h.open({writeDeep(h)}));
  ASSERT_TRUE(h.click("N16Bitto16BitBandFile"));
  typePixelBox(2, 1, 10, 8);
  Form10->EnterButtonClick(nullptr);
}

// Three bands cut by Subset Three Bands, "Display Subset Images" unticked.
void threeBandCut(Harness& h) {
  std::vector<std::string> files;
  for (int b = 1; b <= 3; ++b) {
    files.push_back(h.tempPath("cut" + std::to_string(b) + ".tif"));
    writeLibtiffFile(files.back(), {.width = kColumns, .height = kRows},
                     LibtiffGeoreference{300000, 5000000, 30, 32633},
                     [b](int r, int c, int) { return sampleOf(b, r, c); });
  }
  ASSERT_TRUE(h.open(files));
  ASSERT_TRUE(h.click("SubsetThreeBands1"));
  Form10->imageDisplayCheckBox->setChecked(false);
  typePixelBox(2, 1, 10, 8);
  Form10->EnterButtonClick(nullptr);
}

struct Pair {
  const char* shown;
  void (*show)(Harness&);
  const char* first;  // the save that may take something away
  const char* then;   // the save after it
  bool offered;       // whether `then` still has what it writes
};

const Pair pairs[] = {
    {"colour with band windows", colourWithBands, "jpg2", "jpg1", false},
    {"colour with band windows", colourWithBands, "jpg2", "bmp3", false},
    {"colour with band windows", colourWithBands, "jpg2", "GeoTiff1", false},
    {"colour with band windows", colourWithBands, "bmp1", "bmp3", false},
    {"colour with band windows", colourWithBands, "bmp1", "jpg1", true},
    {"colour with band windows", colourWithBands, "GeoTiff2", "GeoTiff1", true},
    {"GeoCover colours", geocoverColours, "jpg2", "GeoTiff1", true},
    {"bands too large for windows", largeColourBands, "GeoTiff1", "GeoTiff1", false},
    {"pan planes", panPlanes, "bmp1", "png1", false},
    {"pan planes", panPlanes, "bmp1", "GeoTiff2", false},
    {"pan planes", panPlanes, "png1", "bmp1", false},
    {"pan planes", panPlanes, "png1", "jpg2", false},
    {"pan planes", panPlanes, "jpg2", "GeoTiff2", false},
    {"pan planes", panPlanes, "GeoTiff2", "bmp1", true},
    {"16-bit band", sixteenBitBand, "GeoTiff1", "GeoTiff1", true},
    {"16-bit cut", sixteenBitCut, "GeoTiff1", "GeoTiff1", false},
    {"16-bit cut", sixteenBitCut, "GeoTiff1", "jpg1", true},
    {"three bands cut", threeBandCut, "bmp2", "bmp2", false},
    {"three bands cut", threeBandCut, "bmp2", "GeoTiff3", false},
};

void PrintTo(const Pair& p, std::ostream* out) {
  *out << p.shown << ": " << p.first << " then " << p.then;
}

std::string extensionOf(const std::string& item) {
  for (const char* kind : {"jpg", "bmp", "png"})
    if (item.starts_with(kind)) return std::string(".") + kind;
  return ".tif";
}

using Files = std::vector<std::pair<std::string, std::vector<uint8_t>>>;  // name, bytes

// The item clicked and its dialog answered with a name in a folder of its
// own: the files written there, and what was said meanwhile.
Files saveWith(Harness& h, const std::string& item, const std::string& folder,
               std::vector<std::string>& said) {
  std::filesystem::create_directories(folder);
  const size_t before = h.messages.size();
  h.nextSaveDialog(folder + "/out" + extensionOf(item));
  h.click(item);
  for (size_t i = before; i < h.messages.size(); ++i) said.push_back(h.messages[i].text);
  Files files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    files.emplace_back(entry.path().filename().string(), readBytes(entry.path().string()));
  std::sort(files.begin(), files.end());
  return files;
}

void showAfresh(Harness& h, const Pair& p) {
  h.menuItem("Close1")->setEnabled(true);
  ASSERT_TRUE(h.click("Close1"));
  h.main()->informationMessagesOn = false;
  p.show(h);
}

}  // namespace

class SaveAfterSave : public testing::TestWithParam<Pair> {};

TEST_P(SaveAfterSave, WritesWhatItWroteBeforeOrIsNoLongerOffered) {
  const Pair& p = GetParam();
  Harness h;
  // What the second item writes of the result as shown.
  showAfresh(h, p);
  ASSERT_TRUE(h.menuItem(p.then)->Enabled());
  std::vector<std::string> said;
  const Files shown = saveWith(h, p.then, h.tempPath("alone"), said);
  ASSERT_FALSE(shown.empty());
  ASSERT_EQ(said, std::vector<std::string>{});

  showAfresh(h, p);
  ASSERT_TRUE(h.menuItem(p.first)->Enabled());
  ASSERT_FALSE(saveWith(h, p.first, h.tempPath("first"), said).empty());
  ASSERT_EQ(said, std::vector<std::string>{});
  EXPECT_EQ(h.menuItem(p.then)->Enabled(), p.offered);
  if (!h.menuItem(p.then)->Enabled()) return;
  EXPECT_EQ(saveWith(h, p.then, h.tempPath("after"), said), shown);
  EXPECT_EQ(said, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Saves, SaveAfterSave, testing::ValuesIn(pairs),
                         [](const testing::TestParamInfo<Pair>& info) {
                           return testNameOf(std::string(info.param.shown) + " " +
                                             info.param.first + " then " + info.param.then);
                         });
