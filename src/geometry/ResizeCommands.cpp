// Resize Images: one, three or four bands scaled by nearest neighbour or
// truncated to their top-left part, at the size the resize dialog gives.
#include <array>

#include "app/BandLoaderSteps.h"
#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/DisplayCommandSteps.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/ImageForm3.h"
#include "display/ImageForm4.h"
#include "display/ImageForm5.h"
#include "formats/l1g/L1gReader.h"
#include "geometry/SubsetDataEntryForm.h"
#include "geometry/ResizeDataInputForm.h"
#include "imageops/GraphicsProcessor.h"
#include "raster/tiff/GeotiffFileController.h"
#include "session/AllocationManager.h"

namespace {

using namespace loader_windows;
using Controller = GEOTIFF_FILE_CONTROLLER;
using Draw = bool (CREATE_BMP_IMAGE::*)(unsigned char**, int, int);

const char* const unknownType =
    "You have selected a file type that TESSAVIR does not recognize.  Please make sure you have "
    "selected the correct file type";
const char* const unexpectedSizes = "Unexpected row and column sizes.  Check your input files.";

// Where slot k's band is read from and drawn to (slot 4: the NIR window).
struct ResizeSlot {
  unsigned char** Controller::*band;
  unsigned char** Session::*bytes;
  int Session::*rows;
  int Session::*columns;
  Draw draw;
  TForm* (*window)();
};
const std::array<ResizeSlot, 4> resizeSlots{{
    {&Controller::band1Array, &Session::bandSlot1Bytes, &Session::bandSlot1Rows,
     &Session::bandSlot1Columns, &CREATE_BMP_IMAGE::writeGray24ToImageForm, window1},
    {&Controller::band2Array, &Session::bandSlot2Bytes, &Session::bandSlot2Rows,
     &Session::bandSlot2Columns, &CREATE_BMP_IMAGE::writeGray24ToImageForm2, window2},
    {&Controller::band3Array, &Session::bandSlot3Bytes, &Session::bandSlot3Rows,
     &Session::bandSlot3Columns, &CREATE_BMP_IMAGE::writeGray24ToImageForm3, window3},
    {&Controller::band4Array, &Session::bandSlot4Bytes, &Session::bandSlot4Rows,
     &Session::bandSlot4Columns, &CREATE_BMP_IMAGE::writeGray24ToImageForm5, window5},
}};

struct ResizeCommand {
  int bands;      // 1, 3 or 4
  bool truncate;  // else scale
  bool aspect;    // "Maintain Aspect Ratio" is honoured (TIFF input)
  bool planarTwoAccepted;
};

bool grayLayout(const TMainWindow& w, bool photometric3, bool planarTwo) {
  return (w.photometric == 1 || (photometric3 && w.photometric == 3)) && w.compression == 1 &&
         (w.bitsPerSample == 8 || w.bitsPerSample == 16) && w.bitsPerSampleCount == 1 &&
         (w.planarConfiguration == 1 ||
          (planarTwo && w.planarConfiguration == 2 && w.samplesPerPixel == 1));
}

enum class Input { none, tiff, picture, l1g };

Input inputOf(const TMainWindow& w, int bands) {
  auto all = [&](std::initializer_list<const char*> accepted) {
    for (int k = 0; k < bands; ++k)
      if (!isOneOf(w.extensionSlots[k], accepted)) return false;
    return true;
  };
  if (all({".tif", ".TIF"})) return Input::tiff;
  if (bands < 4 && all({".bmp", ".jpg"})) return Input::picture;
  if (bands < 4 && all({".L1G"})) return Input::l1g;
  return Input::none;
}

bool sameSizes(const TMainWindow& w, int bands) {
  for (int k = 0; k < bands; ++k) {
    const ResizeSlot& s = resizeSlots[size_t(k)];
    if (w.*s.rows != w.bandSlot1Rows || w.*s.columns != w.bandSlot1Columns || w.*s.rows <= 0 ||
        w.*s.columns <= 0)
      return false;
  }
  return true;
}

void refuseSizes(int bands) {
  Refuse(bands == 4 ? "Unexpected row and column sizes.  (All four bands must be the same "
                      "size.)  Check your input files."
                    : unexpectedSizes);
}

// Each band resized into its slot, drawn and released; the session takes the new size.
void resizeBands(TMainWindow& w, const ResizeCommand& command,
                 const std::array<unsigned char**, 4>& bands, int newRows, int newColumns) {
  const int rows = w.bandSlot1Rows, columns = w.bandSlot1Columns;
  graphicsProcessor processor;
  CREATE_BMP_IMAGE drawer;
  for (int k = 0; k < command.bands; ++k) {
    const ResizeSlot& s = resizeSlots[size_t(k)];
    if (bands[size_t(k)] == nullptr) continue;
    unsigned char** result =
        command.truncate ? processor.truncate8(bands[size_t(k)], rows, columns, newRows, newColumns)
                         : processor.scaleNearest8(bands[size_t(k)], rows, columns, newRows,
                                                   newColumns);
    // The result is shown also where the loader drew nothing (one band).
    if ((drawer.*s.draw)(result, newRows, newColumns)) {
      s.window()->Show();
      s.window()->BringToFront();
    }
    AllocationManager().freeByteRows(result, newRows);
    // The drawn band is released: no slot keeps pointing at it.
    w.*s.bytes = nullptr;
    w.*s.rows = newRows;
    w.*s.columns = newColumns;
  }
  if (!command.truncate) {
    w.pixelScaleY *= double(rows) / newRows;
    w.pixelScaleX *= double(columns) / newColumns;
  }
  w.currentRows = newRows;
  w.currentColumns = newColumns;
}

// The dialog's size (the aspect rule applied), logged; false when it was
// not accepted. The picture paths log what the boxes hold after a Cancel too.
bool askSize(TMainWindow& w, const ResizeCommand& command, int& newRows, int& newColumns,
             bool loggedWhenCancelled = false) {
  const bool accepted = Form23->askNewSize(w.bandSlot1Rows, w.bandSlot1Columns);
  if (!accepted && !loggedWhenCancelled) return false;
  newRows = Form23->newRows();
  newColumns = Form23->newColumns();
  if (accepted && command.aspect && Form23->CheckBox1->Checked()) {
    newColumns = int(double(w.bandSlot1Columns) * newRows / w.bandSlot1Rows);
    Form23->CheckBox1->setChecked(false);
  }
  w.Memo1->Lines->Add("newRows is: " + std::to_string(newRows));
  w.Memo1->Lines->Add("newColumns is: " + std::to_string(newColumns));
  return accepted && newRows > 0 && newColumns > 0;
}

// The TIFF path: loads, checks, asks and resizes; false when it stopped early.
bool resizeTiff(TMainWindow& w, const ResizeCommand& command) {
  Controller& c = *geotiffFileController;
  const int n = command.bands;
  if (n >= 3) w.verifyFileSizes3(w.fileNameSlots[0], w.fileNameSlots[1], w.fileNameSlots[2]);
  if (n == 4) w.verifyFileSizes3(w.fileNameSlots[0], w.fileNameSlots[1], w.fileNameSlots[3]);
  const bool sixteen = n == 1 && w.bitsPerSample == 16;
  if (n == 1) {
    w.grayscaleCheck->setChecked(false);
    if (sixteen) {
      w.dataBitDepth = 12;
      w.keepBoth8And16Bit = true;
    }
  } else {
    w.grayscaleCheck->setChecked(true);
  }
  if (!grayLayout(w, n == 1, command.planarTwoAccepted)) {
    Refuse(n == 1 ? "This does not appear to be a grayscale image"
                  : "All three grayscale images are not acceptable TIF format! Check your "
                    "input files.");
    return false;
  }
  const bool loaded = w.loadGeoTiffSlot1() && (n < 3 || (w.loadGeoTiffSlot2() && w.loadGeoTiffSlot3())) &&
                      (n < 4 || w.loadGeoTiffPanSlot4());
  w.grayscaleCheck->setChecked(false);
  if (!loaded) return false;
  if (n == 4) w.bandSlot5Columns = w.bandSlot1Columns;
  if (n > 1 && !sameSizes(w, n)) {
    refuseSizes(n);
    return false;
  }
  int newRows = 0, newColumns = 0;
  if (!askSize(w, command, newRows, newColumns)) {
    // A cancelled size keeps none of the loaded bands, 8-bit or 16-bit.
    for (int k = 0; k < n; ++k) {
      const ResizeSlot& s = resizeSlots[size_t(k)];
      unsigned char**& band = c.*s.band;
      if (w.*s.bytes == band) w.*s.bytes = nullptr;
      if (band) c.releaseBandArray8(band, w.*s.rows);
      band = nullptr;
    }
    if (c.band1Array16) c.releaseBandArray16(c.band1Array16, w.bandSlot1Rows);
    c.band1Array16 = nullptr;
    return false;
  }
  std::array<unsigned char**, 4> bands{};
  for (int k = 0; k < n; ++k) {
    bands[size_t(k)] = c.*resizeSlots[size_t(k)].band;
    c.*resizeSlots[size_t(k)].band = nullptr;
  }
  const int rows = w.bandSlot1Rows, columns = w.bandSlot1Columns;
  resizeBands(w, command, bands, newRows, newColumns);
  if (sixteen && c.band1Array16 != nullptr) {
    // The 16-bit band reduced as its loader reduced the picture, so that
    // both are resized from one grid.
    c.band1Array16 = reduceWordsAlike(c.band1Array16, c.getRows(), c.getColumns(), rows, columns);
    graphicsProcessor processor;
    w.bandSlot1Words =
        command.truncate ? processor.truncate16(c.band1Array16, rows, columns, newRows, newColumns)
                         : processor.scaleNearest16(c.band1Array16, rows, columns, newRows,
                                                    newColumns);
    c.band1Array16 = nullptr;
    w.ownsSlot1Words = true;
  }
  if (n == 4) ImageForm4->Hide();
  return true;
}

// The dialog's size, then the slots' loaded arrays resized; false when it
// was not accepted.
bool resizeLoadedSlots(TMainWindow& w, const ResizeCommand& command) {
  const int n = command.bands;
  int newRows = 0, newColumns = 0;
  if (!askSize(w, {n, command.truncate, false, false}, newRows, newColumns, true)) {
    // The bands loaded for the resize are not kept.
    for (int k = 0; k < n; ++k) releaseRows(w.*resizeSlots[size_t(k)].bytes, w.bandSlot1Rows);
    return false;
  }
  std::array<unsigned char**, 4> bands{};
  for (int k = 0; k < n; ++k) bands[size_t(k)] = w.*resizeSlots[size_t(k)].bytes;
  resizeBands(w, command, bands, newRows, newColumns);
  return true;
}

// BMP and JPEG pictures through the bitmap loaders' arrays.
bool resizePictures(TMainWindow& w, const ResizeCommand& command) {
  const int n = command.bands;
  w.imageProcessingCheck->setChecked(false);
  w.imageProcessingCheck->setEnabled(false);
  for (TEdit* edit : {Form10->UL_CORNER_MAPX_Data, Form10->UL_CORNER_MAPY_Data,
                      Form10->LR_CORNER_MAPX_Data, Form10->LR_CORNER_MAPY_Data})
    edit->setEnabled(false);
  w.grayscaleCheck->setChecked(n > 1);
  w.loadBitmapSlot1();
  if (n >= 3) {
    w.loadBitmapSlot2();
    w.loadBitmapSlot3();
  }
  w.grayscaleCheck->setChecked(false);
  w.photometric = 1;
  // A picture that could not be loaded leaves its slot empty.
  for (int k = 0; k < n; ++k)
    if (w.*resizeSlots[size_t(k)].bytes == nullptr) return false;
  if (n > 1 && !sameSizes(w, n)) {
    refuseSizes(n);
    return false;
  }
  return resizeLoadedSlots(w, command);
}

// Headerless L1G bands at the scene's reflective size, through the L1G
// loaders' arrays.
bool resizeL1g(TMainWindow& w, const ResizeCommand& command) {
  const int n = command.bands;
  w.l1gMetadataOk = w.loadL1gMetadata();
  bool sized = w.l1gMetadataOk;
  for (int k = 0; k < n && sized; ++k)
    sized = l1gReader->hasBandSize(w.fileNameSlots[size_t(k)], w.l1gBandLines, w.l1gBandSamples);
  if (!sized || (n == 3 && !l1gReader->checkBandFileSizes3(w.fileNameSlots[0], w.fileNameSlots[1],
                                                           w.fileNameSlots[2]))) {
    Refuse(unexpectedSizes);
    return false;
  }
  // The arrays must keep the scene's size for the resize to read them whole.
  w.resamplingCheckBox->setChecked(false);
  w.grayscaleCheck->setChecked(true);
  const bool loaded = w.loadL1gSlot1() && (n < 3 || (w.loadL1gSlot2() && w.loadL1gSlot3()));
  w.grayscaleCheck->setChecked(false);
  w.photometric = 1;
  if (!loaded) return false;
  w.bandSlot1Rows = w.l1gBandLines;
  w.bandSlot1Columns = w.l1gBandSamples;
  return resizeLoadedSlots(w, command);
}

void resize(TMainWindow& w, const ResizeCommand& command) {
  const int n = command.bands;
  if (n == 1) {
    w.disableOneBandMenus();
    enableMenuItems(w, {"DisplayOneFile"}, false);
  } else if (n == 3) {
    w.disableThreeBandMenus();
  } else {
    enableMenuItems(w, {"T1"}, !command.truncate);
    w.fourBandResizeShown = true;
  }
  w.imageProcessingCheck->setEnabled(false);
  w.imageProcessingCheck->setChecked(false);
  w.showCoordinateReadouts();
  const Input input = inputOf(w, n);
  bool done = false;
  switch (input) {
    case Input::tiff:
      geotiffFileController = new Controller;
      done = resizeTiff(w, command);
      delete geotiffFileController;
      geotiffFileController = nullptr;
      break;
    case Input::picture:
      done = resizePictures(w, command);
      break;
    case Input::l1g:
      inputBmpImage = new CREATE_BMP_IMAGE;
      l1gReader = new L1G_READER;
      done = resizeL1g(w, command);
      delete l1gReader;
      l1gReader = nullptr;
      delete inputBmpImage;
      inputBmpImage = nullptr;
      enableMenuItems(w, {"Close1"});
      break;
    case Input::none:
      Refuse(n == 4 ? "This utility can only resize TIFF format images." : unknownType);
      break;
  }
  if (input == Input::tiff || input == Input::picture) {
    enableMenuItems(w, {"Close1"});
    w.fileCounter = 0;
  }
  // Also a load that failed without a word, or a size with no column.
  if (!done) EndCommandEarly();
  if (done && n == 1) enableMenuItems(w, {"jpg1", "bmp3", "png2", "GeoTiff1"});
  if (done && n == 3) enableMenuItems(w, {"jpg31", "bmp2"});
  if (done && n == 4) enableMenuItems(w, {"GeoTiff3"});
}

}  // namespace

void TMainWindow::Scale2Click(TObject*) { resize(*this, {1, false, true, true}); }
void TMainWindow::TruncateClick(TObject*) { resize(*this, {1, true, false, false}); }
void TMainWindow::ResizeThreeImages1Click(TObject*) { resize(*this, {3, false, false, true}); }
void TMainWindow::Scale1Click(TObject*) { resize(*this, {4, false, false, true}); }
void TMainWindow::T1Click(TObject*) { resize(*this, {4, true, false, true}); }
