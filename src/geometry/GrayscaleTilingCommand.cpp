// Tiling | Grayscale Image: slot 1's 8-bit gray band cut into a grid of
// equal tiles, each written as a JPEG file named after its row and column.
// Edge rows and columns that do not fill a whole tile are left out.
#include <string>
#include <vector>

#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/DisplayCommandSteps.h"
#include "display/ImageForm.h"
#include "geometry/TileDataForm.h"
#include "imageops/GraphicsProcessor.h"
#include "raster/tiff/GeotiffFileController.h"
#include "session/AllocationManager.h"
#include "vcl/JPEGImage.h"
#include "writers/OutputFile.h"
#include "writers/ReplaceQuestion.h"
#include "writers/SplitFileNames.h"

namespace {

bool acceptedGrayTiff(const TMainWindow& w) {
  return w.grayBandProbed(ProbedDepth::eightBit);
}

// One tile through the blue band window's bitmap into its JPEG file.
void writeTile(unsigned char** tile, int tileRows, int tileColumns, const std::string& name,
               TMainWindow& w) {
  TBitmap* bitmap = ImageForm->Image1->Picture()->Bitmap();
  CREATE_BMP_IMAGE drawer;
  drawer.writeGray8ToBitmapForImageFormNoLog(tile, tileRows, tileColumns, bitmap);
  TJPEGImage jpeg;
  jpeg.Assign(bitmap);
  OutputFile file;
  if (file.open(name) && jpeg.SaveToStream(file.stream()) && file.finish()) {
    w.Memo1->Lines->Add(name);
  } else {
    // Nothing of it is left by the time the person reads why.
    file.discard();
    if (!file.failureShown()) ShowMessage("Could not write the tile file " + name);
  }
  ImageForm->Close();
  bitmap->setWidth(0);
  bitmap->setHeight(0);
}

void writeTiles(TMainWindow& w, unsigned char** band) {
  Form32->setImageRows(w.bandSlot1Rows);
  Form32->setImageColumns(w.bandSlot1Columns);
  Form32->ShowModal();
  // Closed by its close box, the dialog has not checked its lists.
  if (const std::string refusal = Form32->refusal(); !refusal.empty()) return Refuse(refusal);
  int tileRows = Form32->getTilePixelsEntry(), tileColumns = tileRows;
  if (Form32->RadioButton1->Checked()) {
    tileRows = w.bandSlot1Rows / Form32->getTilesAcrossEntry();
    tileColumns = w.bandSlot1Columns / Form32->getTilesDownEntry();
  }
  const int across = w.bandSlot1Columns / tileColumns;
  const int down = w.bandSlot1Rows / tileRows;
  w.SaveDialog1->Filter = "JPEG|*.jpg";
  // The tiles are the result: without a name the command ends here.
  if (!w.SaveDialog1->Execute()) return EndCommandEarly();
  const std::string chosen = w.SaveDialog1->FileName;
  auto tileName = [&](int i, int n) {
    return insertBeforeLastFour(chosen, std::to_string(i) + "-" + std::to_string(n));
  };
  std::vector<std::string> names;
  for (int i = 0; i < down; ++i)
    for (int n = 0; n < across; ++n) names.push_back(tileName(i, n));
  // No to replacing the tiles there, or a name that is an input: nothing is cut.
  if (!replacingConfirmed(names)) return EndCommandEarly();
  AllocationManager allocator;
  unsigned char** tile = allocator.allocateByteRows(nullptr, tileRows, tileColumns);
  graphicsProcessor processor;
  w.Memo1->Lines->Add("Writing JPEG tile files");
  w.Memo1->Lines->Add(" ");
  for (int i = 0; i < down; ++i) {
    for (int n = 0; n < across; ++n) {
      processor.copyTileRows(band, tile, w.bandSlot1Rows, w.bandSlot1Columns, tileRows,
                             tileColumns, i * tileRows, n * tileColumns);
      writeTile(tile, tileRows, tileColumns, tileName(i, n), w);
    }
  }
  w.Memo1->Lines->Add("  ");
  allocator.freeByteRows(tile, tileRows);
}

}  // namespace

void TMainWindow::CreateGrayscaleTilesClick(TObject*) {
  disableOneBandMenus();
  if (inputBoxResetPending) imageProcessingInputBox->resetColorDefaults();
  inputBoxResetPending = false;
  if (!isOneOf(extensionSlots[0], {".tif", ".TIF"})) {
    Refuse(
        "You have selected a file type that TESSAVIR does not recognize.  Please make sure you "
        "have selected the correct file type");
  } else {
    Memo1->Lines->Add(fileNameSlots[0]);
    geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
    if (!acceptedGrayTiff(*this)) {
      Refuse("Grayscale image is not acceptable TIF format! Check your input files.");
    } else if (loadGeoTiffSlot1() && geotiffFileController->band1Array != nullptr) {
      setCursor(crHourGlass);
      writeTiles(*this, geotiffFileController->band1Array);
      geotiffFileController->releaseBandArray8(geotiffFileController->band1Array, bandSlot1Rows);
      geotiffFileController->band1Array = nullptr;
      enableMenuItems(*this, {"Close1"});
      grayscaleCheck->setChecked(false);
    } else {
      EndCommandEarly();
    }
    delete geotiffFileController;
    geotiffFileController = nullptr;
  }
  fileCounter = 0;
  setCursor(crDefault);
  if (!imageProcessingInputBox->saveSettingsCheckbox->Checked())
    imageProcessingInputBox->resetAllDefaults();
  enableMenuItems(*this, {"Open1"}, false);
}
