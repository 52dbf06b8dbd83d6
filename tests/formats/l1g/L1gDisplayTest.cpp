// Display Files | "Display Single Grayscal Band Image" on L1G band files, run
// as a person runs it: File | Open, the menu item, the dialogs answered.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/ImageForm.h"
#include "display/ResampleInputBox.h"
#include "formats/l1g/L1GDataEntryForm.h"
#include "formats/l1g/L1gMetadataFixture.h"
#include "formats/l1g/L1gReader.h"
#include "session/AllocationManager.h"
#include "support/Harness.h"
#include "support/Keyboard.h"
#include "support/LibTiffRead.h"
#include "vcl/Bitmap.h"

namespace {

TBitmap* bandPicture() { return ImageForm->Image1->Picture()->Bitmap(); }

std::vector<uint8_t> pattern(int rows, int columns) {
  std::vector<uint8_t> bytes(size_t(rows) * size_t(columns));
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 13 + i / 7);
  return bytes;
}

// The gray value of the picture at (row, column), 8- or 24-bit.
int grayAt(TBitmap* picture, int row, int column) {
  const uint8_t* line = picture->ScanLine(row);
  if (picture->PixelFormat() == pf8bit) return line[column];
  const uint8_t* px = line + 3 * column;
  return px[0] == px[1] && px[1] == px[2] ? px[0] : -1;
}

int mismatches(TBitmap* picture, const std::vector<uint8_t>& bytes, int fileColumns, int step) {
  int wrong = 0;
  for (int r = 0; r < picture->Height(); ++r)
    for (int c = 0; c < picture->Width(); ++c)
      wrong += grayAt(picture, r, c) != bytes[size_t(r * step) * size_t(fileColumns) + size_t(c * step)];
  return wrong;
}

// A pan band "..._B80.L1G" of rows x columns with its metadata (WGS84, zone 13).
std::string writePanScene(Harness& h, int rows, int columns, size_t bytesWritten) {
  auto keys = sceneKeys(rows * 3, columns * 3);
  keys["PRODUCT_LINES_PAN"].value = std::to_string(rows);
  keys["PRODUCT_SAMPLES_PAN"].value = std::to_string(columns);
  writeMetadataFile(metadataFileName(h.tempDir()), keys);
  const std::string band = l1gBandFileName(h.tempDir(), "80");
  std::vector<uint8_t> bytes = pattern(rows, columns);
  bytes.resize(bytesWritten);
  writeBytes(band, bytes);
  return band;
}

}  // namespace

TEST(L1gDisplay, PanBandWithItsGeoreferenceSavedAsGeoTiff) {
  Harness h;
  const std::string band = writePanScene(h, 7, 5, 35);
  ASSERT_TRUE(h.open({band}));
  ASSERT_TRUE(h.click("DisplayOneFile"));
  EXPECT_TRUE(h.logContains("projectedTypeCSGeoKey is: 32613"));
  TBitmap* picture = bandPicture();
  ASSERT_EQ(picture->Width(), 5);
  ASSERT_EQ(picture->Height(), 7);
  EXPECT_EQ(picture->PixelFormat(), pf8bit);
  EXPECT_EQ(mismatches(picture, pattern(7, 5), 5, 1), 0);
  TMainWindow* w = h.main();
  EXPECT_EQ(w->bandSlot1Rows, 7);
  EXPECT_EQ(w->currentColumns, 5);
  EXPECT_EQ(w->photometric, 1);
  EXPECT_TRUE(ImageForm->Visible());
  EXPECT_TRUE(h.menuItem("EnterCornerCoordinatesandScale")->Enabled());
  EXPECT_TRUE(L1GDataEntryForm->GroupBox2->Enabled());

  const std::string saved = h.tempPath("saved.tif");
  h.nextSaveDialog(saved);
  ASSERT_TRUE(h.click("GeoTiff1"));
  const std::string json = runCommand("gdalinfo -json '" + saved + "' 2>/dev/null");
  EXPECT_NE(json.find("ID[\\\"EPSG\\\",32613]]\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"upperLeft\":[\n      441000.0,\n      4200000.0\n"), std::string::npos)
      << json;
}

// Refused, the run leaves no empty band window and gives the session back:
// one more file can be opened. It tells the refusal and no failure after it.
TEST(L1gDisplay, ShortBandIsRefused) {
  Harness h;
  const std::string band = writePanScene(h, 7, 5, 34);
  ASSERT_TRUE(h.open({band}));
  const size_t before = h.messages.size();
  ASSERT_TRUE(h.click("DisplayOneFile"));
  std::vector<std::string> told;
  for (size_t i = before; i < h.messages.size(); ++i) told.push_back(h.messages[i].text);
  EXPECT_EQ(told, (std::vector<std::string>{"This utility wants a single grayscale or color input file",
                                            "Unexpected row and column sizes.  Check your input files."}));
  EXPECT_TRUE(h.menuItem("Open1")->Enabled());
  EXPECT_FALSE(h.menuItem("EnterCornerCoordinatesandScale")->Enabled());
  EXPECT_TRUE(bandPicture()->Empty());
  EXPECT_FALSE(ImageForm->Visible());
}

// An error the run does not catch (here from the options dialog) ends it
// with the band, the reader and the drawer let go: the sanitizer's leak
// check sees the rows, the globals are seen here.
TEST(L1gDisplay, AnErrorInTheRunLetsGoOfWhatItHeld) {
  Harness h;
  ASSERT_TRUE(h.open({writePanScene(h, 60, 70, 4200)}));
  h.main()->imageProcessingCheck->setChecked(true);
  h.onModal("imageProcessingInputBox", [](TForm*) -> TModalResult { throw std::runtime_error("options failed"); });
  ASSERT_TRUE(h.click("DisplayOneFile"));
  EXPECT_TRUE(h.messageShown("options failed"));
  EXPECT_EQ(l1gReader, nullptr);
  EXPECT_EQ(inputBmpImage, nullptr);
  EXPECT_EQ(allocationManager, nullptr);
  EXPECT_TRUE(bandPicture()->Empty());
}

TEST(L1gDisplay, ResampledBeforeDrawing) {
  Harness h;
  const std::string band = writePanScene(h, 60, 70, 4200);
  ASSERT_TRUE(h.open({band}));
  h.main()->resamplingCheckBox->setChecked(true);
  h.onModal("ResampleInputBox", [](TForm*) {
    ResampleInputBox->resampleComboBox->setText("5");
    return mrOk;
  });
  ASSERT_TRUE(h.click("DisplayOneFile"));
  TBitmap* picture = bandPicture();
  ASSERT_EQ(picture->Width(), 14);
  ASSERT_EQ(picture->Height(), 12);
  EXPECT_EQ(mismatches(picture, pattern(60, 70), 70, 5), 0);
  TMainWindow* w = h.main();
  EXPECT_EQ(w->resampleFactor, 5);
  EXPECT_EQ(w->l1gBandLines, 12);
  EXPECT_EQ(w->currentColumns, 14);
  EXPECT_EQ(w->pixelScaleX, 30.0);  // the pixel sizes stay
}

TEST(L1gDisplay, LittleMemoryDrawsFromAScratchFile) {
  Harness h;
  const std::string band = writePanScene(h, 7, 5, 40);
  ASSERT_TRUE(h.open({band}));
  h.main()->installedMemoryKb = 200000;
  h.main()->resamplingCheckBox->setChecked(true);  // not applied on this way
  ASSERT_TRUE(h.click("DisplayOneFile"));
  TBitmap* picture = bandPicture();
  ASSERT_EQ(picture->PixelFormat(), pf24bit);
  ASSERT_EQ(picture->Width(), 5);
  EXPECT_EQ(mismatches(picture, pattern(7, 5), 5, 1), 0);
  EXPECT_FALSE(h.main()->use8BitDisplayBitmaps);
  EXPECT_FALSE(std::filesystem::exists(h.scratchDir() + "/band80ScratchFile.bin"));
  EXPECT_TRUE(h.modalForms.empty());
}

// The sizes form of a band without its metadata file answered otherwise
// than OK (Cancel, its close box, Escape) goes on as OK does: the band is
// read at the sizes typed, drawn and offered for saving, the run keeps it,
// and the save then writes it.
TEST(L1gDisplay, SizesFormClosedWithoutOkGoesOnWithTheTypedSizes) {
  Harness h;
  h.main()->informationMessagesOn = false;
  const struct {
    const char* way;
    std::function<void()> act;
  } ways[] = {
      {"Cancel", [] { clickWithMouse(L1GDataEntryForm->Button2->widget()); }},
      {"close box", [] { closeByWindowManager(L1GDataEntryForm); }},
      {"Escape", [] { pressKey(Qt::Key_Escape); }},
  };
  const std::string band = l1gBandFileName(h.tempDir(), "10");
  writeBytes(band, pattern(7, 5));
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    ASSERT_TRUE(h.open({band}));
    bool asked = false;
    h.onModal("L1GDataEntryForm", [&](TForm* form) {
      asked = true;
      L1GDataEntryForm->lengthEditBox->setText("7");
      L1GDataEntryForm->widthEditBox->setText("5");
      L1GDataEntryForm->panchromaticLinesEditBox->setText("14");
      L1GDataEntryForm->panchromaticSamplesEditBox->setText("10");
      return atRealWindow(form, way.act);
    });
    const int earlyEnds = Application->earlyEnds();
    ASSERT_TRUE(h.click("DisplayOneFile"));
    ASSERT_TRUE(asked);
    EXPECT_EQ(L1GDataEntryForm->ModalResult(), mrCancel);
    EXPECT_EQ(Application->earlyEnds(), earlyEnds) << "the run ended early";
    TBitmap* picture = bandPicture();
    ASSERT_EQ(picture->Width(), 5);
    ASSERT_EQ(picture->Height(), 7);
    EXPECT_EQ(mismatches(picture, pattern(7, 5), 5, 1), 0);
    EXPECT_TRUE(ImageForm->Visible());
    EXPECT_EQ(h.main()->bandSlot1Rows, 7);
    ASSERT_TRUE(h.menuItem("GeoTiff1")->Enabled());
    const std::string saved = h.tempPath(std::string("typed-") + way.way + ".tif");
    h.nextSaveDialog(saved);
    ASSERT_TRUE(h.click("GeoTiff1"));
    const LibTiffSamples written = readLibTiffSamples(saved);
    ASSERT_EQ(written.width, 5);
    ASSERT_EQ(written.height, 7);
    EXPECT_EQ(written.at(6, 4, 0), pattern(7, 5)[34]);
    ASSERT_TRUE(h.click("Close1"));
  }
}
