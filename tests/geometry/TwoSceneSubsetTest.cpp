// Common extents and the two-scene six-band subset: the common rectangle
// against gdalinfo's corners of the two files, the finer scene brought to
// the coarser pixel, the saved bands against the sources' windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "BundleFixture.h"
#include "SubsetDialog.h"
#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "geometry/SubsetDataEntryForm.h"
#include "support/FilesAndCommands.h"
#include "support/Harness.h"
#include "support/LibTiffRead.h"
#include "support/LibTiffWrite.h"

namespace {

unsigned band(int k, int r, int c) { return unsigned(r * 5 + c * 3 + k * 40) % 256; }

// Scene 1: 40 x 40 at 15 m from (300000, 5000000). Scene 2: 30 x 30 at 30 m
// from (300150, 4999850).
std::string writeSceneBand(Harness& h, int k) {
  const bool first = k <= 3;
  const int size = first ? 40 : 30;
  LibtiffLayout layout;
  layout.width = layout.height = size;
  layout.rowsPerStrip = 7;
  const std::string path = h.tempPath("scene" + std::to_string(k) + ".tif");
  writeLibtiffFile(path, layout,
                   first ? LibtiffGeoreference{300000, 5000000, 15, 32633}
                         : LibtiffGeoreference{300150, 4999850, 30, 32633},
                   [k](int r, int c, int) { return band(k, r, c); });
  return path;
}

// The corners gdalinfo gives: upper-left X, upper-left Y, lower-right X, lower-right Y.
std::array<double, 4> corners(const std::string& path) {
  const std::vector<double> t = geoTransformOf(path);
  const LibTiffSamples size = readLibTiffSamples(path);
  return {t[0], t[3], t[0] + t[1] * size.width, t[3] + t[5] * size.height};
}

// The samples of a saved band that differ from `expected` (row, column);
// -1 when the file is not `columns` x `rows`.
int savedMismatches(const std::string& path, int rows, int columns,
                    const std::function<unsigned(int, int)>& expected) {
  const LibTiffSamples s = readLibTiffSamples(path);
  if (s.width != columns || s.height != rows) return -1;
  int mismatches = 0;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) mismatches += s.at(r, c, 0) != expected(r, c);
  return mismatches;
}

}  // namespace

TEST(TwoSceneSubset, CommonExtentsAreTheIntersection) {
  Harness h;
  const std::string one = writeSceneBand(h, 1), two = writeSceneBand(h, 4);
  ASSERT_TRUE(h.open({one, two}));
  ASSERT_TRUE(h.click("ComputeMaximumCommonExtents1"));
  const auto a = corners(one), b = corners(two);
  EXPECT_DOUBLE_EQ(std::stod(Form10->UL_CORNER_MAPX_Data->Text()), std::max(a[0], b[0]));
  EXPECT_DOUBLE_EQ(std::stod(Form10->UL_CORNER_MAPY_Data->Text()), std::min(a[1], b[1]));
  EXPECT_DOUBLE_EQ(std::stod(Form10->LR_CORNER_MAPX_Data->Text()), std::min(a[2], b[2]));
  EXPECT_DOUBLE_EQ(std::stod(Form10->LR_CORNER_MAPY_Data->Text()), std::max(a[3], b[3]));
  EXPECT_DOUBLE_EQ(h.main()->extentScaleX1, 15.0);
  EXPECT_DOUBLE_EQ(h.main()->extentScaleX2, 30.0);
  EXPECT_TRUE(h.logContains("Common extents coordinates:  "));
  EXPECT_FALSE(h.menuItem("ComputeMaximumCommonExtents1")->Enabled());
}

// Scene 1 (15 m) is reduced to 30 m: 40 x 40 becomes 20 x 20. The common
// box is columns and rows 5 .. 20 of scene 1 and 0 .. 15 of scene 2. Also
// with a box drawn over the band first (Draw Box) and the common corners
// typed back after its release: Enter straight after, no move over the band.
TEST(TwoSceneSubset, SixBandsCutAtTheCommonBox) {
  Harness h;
  TMainWindow* w = h.main();
  std::vector<std::string> inputs;
  for (int k = 1; k <= 6; ++k) inputs.push_back(writeSceneBand(h, k));
  for (const bool drawnFirst : {false, true}) {
    SCOPED_TRACE(drawnFirst ? "a box drawn first" : "the common corners");
    ASSERT_TRUE(h.open(inputs));
    ASSERT_TRUE(h.click("SubsetSixBands1"));
    ASSERT_TRUE(w->sixBandSubsetActive);
    EXPECT_EQ(w->bandSlot1Rows, 20);
    EXPECT_EQ(w->bandSlot1Columns, 20);
    EXPECT_DOUBLE_EQ(w->pixelScaleX, 30.0);
    EXPECT_FALSE(Form10->pixelsRadioButton1->Enabled());
    if (drawnFirst) {
      TEdit* const mapEdits[] = {Form10->UL_CORNER_MAPX_Data, Form10->UL_CORNER_MAPY_Data,
                                 Form10->LR_CORNER_MAPX_Data, Form10->LR_CORNER_MAPY_Data};
      std::vector<std::string> common;
      for (TEdit* e : mapEdits) common.push_back(e->Text());
      ASSERT_TRUE(h.click("On3"));
      TImage* picture = ImageForm->Image1;
      picture->mouseMove(2, 3);
      picture->mouseDown(2, 3);
      picture->mouseMove(12, 14);
      picture->mouseUp(12, 14);
      for (size_t i = 0; i < 4; ++i) mapEdits[i]->setText(common[i]);
    }
    // Nothing to save before the cut.
    for (const char* item : {"jpg31", "bmp2", "GeoTiff3"}) EXPECT_FALSE(h.menuItem(item)->Enabled()) << item;
    Form10->EnterButtonClick(nullptr);
    for (const char* item : {"jpg31", "bmp2", "GeoTiff3"}) EXPECT_TRUE(h.menuItem(item)->Enabled()) << item;
    EXPECT_FALSE(w->sixBandSubsetActive);
    EXPECT_TRUE(Form10->pixelsRadioButton1->Enabled());
    h.nextSaveDialog(h.tempPath("six.tif"));
    ASSERT_TRUE(h.click("GeoTiff3"));
    for (int k = 1; k <= 6; ++k) {
      const std::string saved = h.tempPath("sixband" + std::to_string(k) + ".tif");
      SCOPED_TRACE(saved);
      EXPECT_EQ(savedMismatches(saved, 15, 15,
                                [k](int r, int c) {
                                  return k <= 3 ? band(k, 2 * (r + 5), 2 * (c + 5)) : band(k, r, c);
                                }),
                0);
      const std::vector<double> t = geoTransformOf(saved);
      ASSERT_EQ(t.size(), 6u);
      EXPECT_DOUBLE_EQ(t[0], 300150.0);
      EXPECT_DOUBLE_EQ(t[3], 4999850.0);
      EXPECT_DOUBLE_EQ(t[1], 30.0);
    }
    for (unsigned char** bandArray : {w->bandSlot1Bytes, w->bandSlot4Bytes, w->bandSlot6Bytes})
      EXPECT_EQ(bandArray, nullptr);
    ASSERT_TRUE(h.click("Close1"));
  }
}

// A six-band subset closed without a save: the next session's three-band
// subset saves its three bands, not the six-band files of the closed one.
TEST(TwoSceneSubset, UnsavedSubsetIsForgottenAtClose) {
  Harness h;
  std::vector<std::string> inputs;
  for (int k = 1; k <= 6; ++k) inputs.push_back(writeSceneBand(h, k));
  ASSERT_TRUE(h.open(inputs));
  ASSERT_TRUE(h.click("SubsetSixBands1"));
  Form10->EnterButtonClick(nullptr);
  ASSERT_TRUE(h.click("Close1"));

  ASSERT_TRUE(h.open({inputs[0], inputs[1], inputs[2]}));
  ASSERT_TRUE(h.click("SubsetThreeBands1"));
  typePixelBox(4, 6, 24, 16);
  Form10->EnterButtonClick(nullptr);
  const size_t told = h.messages.size();
  h.nextSaveDialog(h.tempPath("three.tif"));
  ASSERT_TRUE(h.click("GeoTiff3"));
  EXPECT_EQ(h.messages.size(), told) << h.messages.back().text;
  for (int k = 1; k <= 3; ++k) {
    const std::string saved = h.tempPath("threeband" + std::to_string(k) + ".tif");
    EXPECT_EQ(savedMismatches(saved, 10, 20, [k](int r, int c) { return band(k, r + 6, c + 4); }), 0) << saved;
  }
  for (int k = 4; k <= 6; ++k)
    EXPECT_FALSE(std::filesystem::exists(h.tempPath("threeband" + std::to_string(k) + ".tif"))) << k;
}
