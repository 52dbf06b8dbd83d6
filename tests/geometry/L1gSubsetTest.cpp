// Subsets and resizes of headerless L1G bands: sizes from the scene's
// metadata file written here, the cut and saved bands against the bytes
// written, the saved georeference as gdalinfo reads it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "BundleFixture.h"
#include "SubsetDialog.h"
#include "app/MainWindow.h"
#include "display/DisplayFixtures.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/ImageForm3.h"
#include "formats/l1g/L1GDataEntryForm.h"
#include "formats/l1g/L1gMetadataFixture.h"
#include "formats/l1g/L1gReader.h"
#include "geometry/SubsetDataEntryForm.h"
#include "geometry/ResizeDataInputForm.h"
#include "support/FilesAndCommands.h"
#include "support/Harness.h"
#include "support/LibTiffRead.h"

namespace {

// The scene of sceneKeys: 20 x 30 reflective, 40 x 60 pan, 30 m from (441000, 4200000), zone 13.
constexpr int kLines = 20, kSamples = 30;

unsigned sample(int band, int r, int c) { return unsigned(r * 7 + c * 3 + band * 40) % 256; }

// Band "<digit>0" of lines x samples bytes (less `missing`), with the scene's metadata.
std::string writeL1gBand(Harness& h, int band, int lines = kLines, int samples = kSamples,
                         size_t missing = 0) {
  auto keys = sceneKeys(kLines, kSamples);
  keys["PRODUCT_LR_CORNER_MAPX"].value = std::to_string(441000 + 30 * kSamples) + ".000";
  keys["PRODUCT_LR_CORNER_MAPY"].value = std::to_string(4200000 - 30 * kLines) + ".000";
  writeMetadataFile(metadataFileName(h.tempDir()), keys);
  std::vector<uint8_t> bytes;
  for (int r = 0; r < lines; ++r)
    for (int c = 0; c < samples; ++c) bytes.push_back(uint8_t(sample(band, r, c)));
  bytes.resize(bytes.size() - missing);
  const std::string path = l1gBandFileName(h.tempDir(), std::to_string(band) + "0");
  writeBytes(path, bytes);
  return path;
}

// The saved band holds the box of band k and sits at the box's corner in zone 13.
void expectSavedBox(const std::string& saved, int band, int firstRow, int firstColumn, int rows,
                    int columns) {
  SCOPED_TRACE(saved);
  const LibTiffSamples ours = readLibTiffSamples(saved);
  ASSERT_EQ(ours.width, columns);
  ASSERT_EQ(ours.height, rows);
  int mismatches = 0;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      mismatches += ours.at(r, c, 0) != sample(band, r + firstRow, c + firstColumn);
  EXPECT_EQ(mismatches, 0);
  const std::string json = gdalJson(saved);
  const std::vector<double> transform = geoTransformOf(saved);
  ASSERT_EQ(transform.size(), 6u);
  EXPECT_DOUBLE_EQ(transform[0], 441000 + firstColumn * 30.0);
  EXPECT_DOUBLE_EQ(transform[1], 30.0);
  EXPECT_DOUBLE_EQ(transform[3], 4200000 - firstRow * 30.0);
  EXPECT_DOUBLE_EQ(transform[5], -30.0);
  EXPECT_NE(json.find(R"(ID[\"EPSG\",32613])"), std::string::npos);
}

// The picture of band window k (0: blue, 1: green, 2: red).
TBitmap* picture(int k) {
  TImage* const images[] = {ImageForm->Image1, ImageForm2->Image1, ImageForm3->Image1};
  return images[k]->Picture()->Bitmap();
}

}  // namespace

// One band by pixels: the reflective band at the scene's size, the pan
// band at the pan size its digit names.
TEST(L1gSubset, OneBandByPixelsIsSavedWithTheScenesGeoreference) {
  const struct {
    int band, lines, samples;
  } cases[] = {{1, kLines, kSamples}, {8, 2 * kLines, 2 * kSamples}};
  Harness h;
  TMainWindow* w = h.main();
  for (const auto& k : cases) {
    SCOPED_TRACE(k.band);
    ASSERT_TRUE(h.open({writeL1gBand(h, k.band, k.lines, k.samples)}));
    ASSERT_TRUE(h.click("N8Bitor16Bitto8Bit"));
    ASSERT_TRUE(w->oneBandSubsetActive);
    EXPECT_EQ(picture(0)->Height(), k.lines);
    EXPECT_EQ(picture(0)->Width(), k.samples);
    EXPECT_EQ(w->bandSlot1Bytes, nullptr);
    EXPECT_EQ(l1gReader, nullptr);
    EXPECT_TRUE(h.menuItem("GeoTiff1")->Enabled());
    typePixelBox(25, 16, 5, 4);
    Form10->EnterButtonClick(nullptr);
    ASSERT_EQ(picture(0)->Height(), 12);
    ASSERT_EQ(picture(0)->Width(), 20);
    EXPECT_EQ(grayMismatches(picture(0),
                             [&](int r, int c) { return sample(k.band, r + 4, c + 5); }),
              0);
    const std::string saved = h.tempPath("subset.tif");
    h.nextSaveDialog(saved);
    ASSERT_TRUE(h.click("GeoTiff1"));
    expectSavedBox(saved, k.band, 4, 5, 12, 20);
    ASSERT_TRUE(h.click("Close1"));
  }
}

// Three bands by map corners: each band cut by the same box and saved.
TEST(L1gSubset, ThreeBandsByCoordinates) {
  Harness h;
  ASSERT_TRUE(h.open({writeL1gBand(h, 1), writeL1gBand(h, 2), writeL1gBand(h, 3)}));
  ASSERT_TRUE(h.click("SubsetThreeBands1"));
  EXPECT_TRUE(h.main()->threeBandSubsetShown);
  Form10->coordinatesRadioButtonClick(nullptr);
  // Columns 2 .. 22 and rows 3 .. 18 of the 30 m grid.
  Form10->UL_CORNER_MAPX_Data->setText("441065");
  Form10->UL_CORNER_MAPY_Data->setText("4199905");
  Form10->LR_CORNER_MAPX_Data->setText("441665");
  Form10->LR_CORNER_MAPY_Data->setText("4199455");
  Form10->EnterButtonClick(nullptr);
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(grayMismatches(picture(k), [k](int r, int c) { return sample(k + 1, r + 3, c + 2); }),
              0)
        << k;
  EXPECT_EQ(h.main()->bandSlot2Bytes, nullptr);
  EXPECT_EQ(ImageForm->subsetBand3, nullptr);
  h.nextSaveDialog(h.tempPath("sub.tif"));
  ASSERT_TRUE(h.click("GeoTiff3"));
  for (int k = 1; k <= 3; ++k)
    expectSavedBox(h.tempPath("subband" + std::to_string(k) + ".tif"), k, 3, 2, 15, 20);
  ASSERT_TRUE(h.click("Close1"));
}

// Four bands with the pan band of twice the size: the pan file is the
// pan band's window at twice the box, at half the pixel size.
TEST(L1gSubset, FourBandsWithThePanBand) {
  Harness h;
  ASSERT_TRUE(h.open({writeL1gBand(h, 1), writeL1gBand(h, 2), writeL1gBand(h, 3),
                      writeL1gBand(h, 8, 2 * kLines, 2 * kSamples)}));
  ASSERT_TRUE(h.click("SubsetFourBands1"));
  ASSERT_TRUE(h.main()->fourBandSubsetActive);
  typePixelBox(5, 4, 25, 16);
  Form10->EnterButtonClick(nullptr);
  h.nextSaveDialog(h.tempPath("sub.tif"));
  ASSERT_TRUE(h.click("GeoTiff3"));
  for (int k = 1; k <= 3; ++k)
    expectSavedBox(h.tempPath("subband" + std::to_string(k) + ".tif"), k, 4, 5, 12, 20);
  const std::string pan = h.tempPath("subband4.tif");
  const LibTiffSamples ours = readLibTiffSamples(pan);
  ASSERT_EQ(ours.width, 40);
  ASSERT_EQ(ours.height, 24);
  int mismatches = 0;
  for (int r = 0; r < 24; ++r)
    for (int c = 0; c < 40; ++c) mismatches += ours.at(r, c, 0) != sample(8, r + 8, c + 10);
  EXPECT_EQ(mismatches, 0);
  const std::vector<double> t = geoTransformOf(pan);
  ASSERT_EQ(t.size(), 6u);
  EXPECT_DOUBLE_EQ(t[0], 441000 + 5 * 30.0);
  EXPECT_DOUBLE_EQ(t[1], 15.0);
  ASSERT_TRUE(h.click("Close1"));
}

// Five bands (blue, green, red, pan, NIR) wait for the box like four; a
// four-band set whose pan size is no multiple is refused.
TEST(L1gSubset, FiveBandsAndAPanOfNoMultiple) {
  Harness h;
  ASSERT_TRUE(h.open({writeL1gBand(h, 1), writeL1gBand(h, 2), writeL1gBand(h, 3),
                      writeL1gBand(h, 8, 2 * kLines, 2 * kSamples), writeL1gBand(h, 4)}));
  ASSERT_TRUE(h.click("SubsetFiveBands1"));
  ASSERT_TRUE(h.main()->fiveBandSubsetActive);
  typePixelBox(5, 4, 25, 16);
  Form10->EnterButtonClick(nullptr);
  h.nextSaveDialog(h.tempPath("sub.tif"));
  ASSERT_TRUE(h.click("GeoTiff3"));
  expectSavedBox(h.tempPath("subband5.tif"), 4, 4, 5, 12, 20);
  EXPECT_EQ(readLibTiffSamples(h.tempPath("subband4.tif")).width, 40);
  ASSERT_TRUE(h.click("Close1"));

  auto keys = sceneKeys(kLines, kSamples);
  keys["PRODUCT_LINES_PAN"].value = std::to_string(3 * kLines);
  writeMetadataFile(metadataFileName(h.tempDir()), keys);
  const std::string band1 = l1gBandFileName(h.tempDir(), "10");
  ASSERT_TRUE(h.open({band1, l1gBandFileName(h.tempDir(), "20"), l1gBandFileName(h.tempDir(), "30"),
                      l1gBandFileName(h.tempDir(), "80")}));
  ASSERT_TRUE(h.click("SubsetFourBands1"));
  EXPECT_EQ(h.messages.back().text, "Rows or columns are not acceptable multiples");
  EXPECT_FALSE(h.main()->fourBandSubsetActive);
  EXPECT_EQ(h.main()->bandSlot4Bytes, nullptr);
}

// Band files that do not fit the scene: nothing is loaded or offered.
TEST(L1gSubset, BandFilesThatDoNotFitTheSceneAreRefused) {
  Harness h;
  ASSERT_TRUE(h.open({writeL1gBand(h, 1, kLines, kSamples, 1)}));
  ASSERT_TRUE(h.click("N8Bitor16Bitto8Bit"));
  EXPECT_FALSE(h.main()->oneBandSubsetActive);
  EXPECT_EQ(h.messages.back().text, "Unexpected row and column sizes.  Check your input files.");
  EXPECT_FALSE(Form10->Visible());
  ASSERT_TRUE(h.click("Close1"));
  ASSERT_TRUE(h.open({writeL1gBand(h, 1), writeL1gBand(h, 2, kLines + 1), writeL1gBand(h, 3)}));
  const bool openOffered = h.menuItem("Open1")->Enabled();
  ASSERT_TRUE(h.click("SubsetThreeBands1"));
  EXPECT_EQ(h.messages.back().text, "Unexpected row and column sizes.  Check your input files.");
  EXPECT_FALSE(h.main()->threeBandSubsetShown);
  EXPECT_EQ(h.menuItem("Open1")->Enabled(), openOffered) << "the refusal gives the session back";
  EXPECT_EQ(h.main()->bandSlot2Bytes, nullptr);
}

// Four and five L1G bands that do not fit their scene are refused with a
// word, and the same command on the mended set then waits for the box: five
// bands whose pan band is short of the pan size, four bands whose metadata
// file cannot be read, with sizes typed larger than the files hold.
TEST(L1gSubset, FourAndFiveBandsThatDoNotFitSayWhy) {
  Harness h;
  h.main()->informationMessagesOn = false;
  int typedLines = kLines + 1;
  h.onModal("L1GDataEntryForm", [&typedLines](TForm*) {
    L1GDataEntryForm->lengthEditBox->setText(std::to_string(typedLines));
    L1GDataEntryForm->widthEditBox->setText(std::to_string(kSamples));
    L1GDataEntryForm->panchromaticLinesEditBox->setText(std::to_string(2 * typedLines));
    L1GDataEntryForm->panchromaticSamplesEditBox->setText(std::to_string(2 * kSamples));
    L1GDataEntryForm->Button1->Click();
    return mrNone;
  });
  auto refusedThenWaits = [&](const char* item, const std::vector<std::string>& files,
                              bool TMainWindow::*active, const std::function<void()>& mend) {
    SCOPED_TRACE(item);
    ASSERT_TRUE(h.open(files));
    const int earlyEnds = Application->earlyEnds();
    ASSERT_TRUE(h.click(item));
    EXPECT_EQ(h.messages.back().text, "Unexpected row and column sizes.  Check your input files.");
    EXPECT_GT(Application->earlyEnds(), earlyEnds);
    EXPECT_FALSE(h.main()->*active);
    EXPECT_FALSE(Form10->Visible());
    EXPECT_EQ(h.main()->bandSlot2Bytes, nullptr);
    // Mended, the same files in the same slots: the command runs as it should.
    mend();
    ASSERT_TRUE(h.click(item));
    EXPECT_TRUE(h.main()->*active);
    EXPECT_TRUE(Form10->Visible());
    ASSERT_TRUE(h.click("Close1"));
  };
  refusedThenWaits("SubsetFiveBands1",
                   {writeL1gBand(h, 1), writeL1gBand(h, 2), writeL1gBand(h, 3),
                    writeL1gBand(h, 8, 2 * kLines, 2 * kSamples, 2 * kSamples), writeL1gBand(h, 4)},
                   &TMainWindow::fiveBandSubsetActive,
                   [&] { writeL1gBand(h, 8, 2 * kLines, 2 * kSamples); });
  const std::vector<std::string> four = {writeL1gBand(h, 1), writeL1gBand(h, 2), writeL1gBand(h, 3),
                                         writeL1gBand(h, 8, 2 * kLines, 2 * kSamples)};
  std::filesystem::remove(metadataFileName(h.tempDir()));
  refusedThenWaits("SubsetFourBands1", four, &TMainWindow::fourBandSubsetActive,
                   [&] { typedLines = kLines; });
}

namespace {

void answerSize(Harness& h, const std::string& rows, const std::string& columns) {
  h.onModal("Form23", [=](TForm*) {
    Form23->rowsInputBox->setText(rows);
    Form23->columnsInputBox->setText(columns);
    Form23->Button1Click(nullptr);
    return mrNone;
  });
}

int nearest(int i, int size, int newSize) {
  return int((long double)i * (double(size) / double(newSize)));
}

}  // namespace

// Resize: the dialog's limits are the scene's size; the shown bands are the
// nearest-neighbour or top-left samples of the files.
TEST(L1gSubset, ResizeOneAndThreeBands) {
  const struct {
    const char* item;
    int bands, rows, columns;
    bool truncate;
  } cases[] = {{"Scale2", 1, 10, 17, false},
               {"Truncate", 1, 15, 25, true},
               {"ResizeThreeImages1", 3, 13, 12, false}};
  Harness h;
  TMainWindow* w = h.main();
  for (const auto& k : cases) {
    SCOPED_TRACE(k.item);
    std::vector<std::string> files;
    for (int b = 1; b <= k.bands; ++b) files.push_back(writeL1gBand(h, b));
    ASSERT_TRUE(h.open(files));
    answerSize(h, std::to_string(k.rows), std::to_string(k.columns));
    ASSERT_TRUE(h.click(k.item));
    EXPECT_EQ(Form23->imageRows, kLines);
    EXPECT_EQ(Form23->imageColumns, kSamples);
    for (int b = 0; b < k.bands; ++b) {
      TBitmap* shown = picture(b);
      ASSERT_EQ(shown->Height(), k.rows);
      ASSERT_EQ(shown->Width(), k.columns);
      EXPECT_EQ(grayMismatches(shown,
                               [&](int r, int c) {
                                 return k.truncate ? sample(b + 1, r, c)
                                                   : sample(b + 1, nearest(r, kLines, k.rows),
                                                            nearest(c, kSamples, k.columns));
                               }),
                0);
    }
    EXPECT_DOUBLE_EQ(w->pixelScaleY, k.truncate ? 30.0 : 30.0 * kLines / k.rows);
    EXPECT_DOUBLE_EQ(w->pixelScaleX, k.truncate ? 30.0 : 30.0 * kSamples / k.columns);
    EXPECT_EQ(w->currentRows, k.rows);
    EXPECT_EQ(l1gReader, nullptr);
    EXPECT_TRUE(h.menuItem("Close1")->Enabled());
    ASSERT_TRUE(h.click("Close1"));
  }
}
