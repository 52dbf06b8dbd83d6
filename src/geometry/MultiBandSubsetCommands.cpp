// Subset Utilities | Subset Images | "Subset Four Bands" and "Subset Five
// Bands": blue, green, red, pan (and NIR) loaded, band 1 shown, the others
// handed to the band window. Nothing is cut here: the subset dialog takes
// the box and the Save Subset Images items cut and write the bands.
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/DisplayCommandSteps.h"
#include "display/ImageForm.h"
#include "formats/l1g/L1gReader.h"
#include "geometry/AwaitSubsetBox.h"
#include "geometry/SubsetDataEntryForm.h"
#include "geometry/SubsetCoordinateReportForm.h"
#include "platform/Clock.h"
#include "raster/tiff/GeotiffFileController.h"
#include "session/AllocationManager.h"

namespace {

using Controller = GEOTIFF_FILE_CONTROLLER;

const char* const unknownType =
    "You have selected a file type that TESSAVIR does not recognize.  Please make sure you have "
    "selected the correct file type";
const char* const unexpectedSizes = "Unexpected row and column sizes.  Check your input files.";

// The sizes the classes compare: the multispectral bands (slots 1, 2, 3 and,
// for five bands, 5) and the pan band.
struct BandSizes {
  std::array<int, 4> rows{}, columns{};
  int count = 3;
  int panRows = 0, panColumns = 0;
  // Every multispectral band of one positive size.
  bool oneSize() const {
    for (int i = 0; i < count; ++i)
      if (rows[size_t(i)] != rows[0] || columns[size_t(i)] != columns[0] || rows[0] <= 0 ||
          columns[0] <= 0)
        return false;
    return true;
  }
  bool rowsAre(int k, int less) const { return panRows == k * rows[0] - less; }
  bool columnsAre(int k, int less) const { return panColumns == k * columns[0] - less; }
};

enum class Kind { none, pan, sameSize };

struct SizeClass {
  std::function<bool(const BandSizes&)> holds;
  Kind kind;
};

// Four bands: the first that holds decides. Every class asks the
// multispectral bands to be of one size, so that one box fits them all.
const std::vector<SizeClass>& fourBandClasses() {
  static const std::vector<SizeClass> classes = {
      {[](const BandSizes& s) { return s.columnsAre(2, 1); }, Kind::pan},
      {[](const BandSizes& s) { return s.rowsAre(2, 0); }, Kind::pan},
      {[](const BandSizes& s) { return s.rowsAre(3, 0); }, Kind::pan},
      {[](const BandSizes& s) { return s.rowsAre(3, 1); }, Kind::pan},
      {[](const BandSizes& s) { return s.rowsAre(3, 2); }, Kind::pan},
      {[](const BandSizes& s) { return s.columnsAre(4, 0) && s.rowsAre(4, 0); }, Kind::pan},
      {[](const BandSizes& s) { return s.columnsAre(1, 0) && s.rowsAre(1, 0); }, Kind::sameSize},
  };
  return classes;
}

// Five bands: a pan band, or five multispectral bands of one size.
const std::vector<SizeClass>& fiveBandClasses() {
  static const std::vector<SizeClass> classes = {
      {[](const BandSizes& s) { return s.columnsAre(2, 1); }, Kind::pan},
      {[](const BandSizes& s) { return s.rowsAre(2, 0); }, Kind::pan},
      {[](const BandSizes& s) { return s.columnsAre(3, 1); }, Kind::pan},
      {[](const BandSizes& s) { return s.rowsAre(3, 0); }, Kind::pan},
      {[](const BandSizes& s) { return s.columnsAre(4, 0) && s.rowsAre(4, 0); }, Kind::pan},
      {[](const BandSizes& s) { return s.columnsAre(1, 0); }, Kind::pan},
      {[](const BandSizes& s) { return s.rowsAre(1, 0); }, Kind::pan},
  };
  return classes;
}

// BMP and JPEG bands: a pan band of twice the columns less one, or of twice the rows.
const std::vector<SizeClass>& pictureClasses() {
  static const std::vector<SizeClass> classes(fourBandClasses().begin(),
                                              fourBandClasses().begin() + 2);
  return classes;
}

Kind classify(const BandSizes& sizes, const std::vector<SizeClass>& classes) {
  if (!sizes.oneSize()) return Kind::none;
  for (const SizeClass& c : classes)
    if (c.holds(sizes)) return c.kind;
  return Kind::none;
}

// The output-ratio flags the next GeoTIFF save scales the pan file's pixel by.
void setPanRatioFlags(TMainWindow& w, const BandSizes& s, bool tripled) {
  w.panResultDoubled = (s.columnsAre(2, 1) && s.rowsAre(2, 1)) || (s.columnsAre(2, 0) && s.rowsAre(2, 0));
  w.panResultTripled = tripled && ((s.columnsAre(3, 0) && s.rowsAre(3, 0)) ||
                                   (s.columnsAre(3, 1) && s.rowsAre(3, 1)) ||
                                   (s.columnsAre(3, 2) && s.rowsAre(3, 2)));
  w.panResultQuadrupled = s.columnsAre(4, 0);
}

struct MultiBandSubset {
  int bands;               // 4 or 5
  bool photometricThree;   // four bands also take palette files
};

BandSizes sessionSizes(const TMainWindow& w, int bands) {
  BandSizes s;
  s.count = bands == 5 ? 4 : 3;
  s.rows = {w.bandSlot1Rows, w.bandSlot2Rows, w.bandSlot3Rows, w.bandSlot5Rows};
  s.columns = {w.bandSlot1Columns, w.bandSlot2Columns, w.bandSlot3Columns, w.bandSlot5Columns};
  s.panRows = w.panRows;
  s.panColumns = w.panColumns;
  return s;
}

// The held bands go to the band window, which waits for the box with the dialog.
void handOver(TMainWindow& w, const MultiBandSubset& m, Kind kind) {
  ImageForm->setImageRows(w.bandSlot1Rows);
  ImageForm->setImageColumns(w.bandSlot1Columns);
  Form10->setImageHeight(w.bandSlot1Rows);
  Form10->setImageWidth(w.bandSlot1Columns);
  if (m.bands == 5) {
    w.fiveBandSubsetActive = true;
    ImageForm->setFiveBandSubsetInputs(w.bandSlot2Bytes, w.bandSlot3Bytes, w.bandSlot5Bytes,
                                       w.bandSlot4Bytes, w.bandSlot1Rows, w.bandSlot1Columns,
                                       w.panRows);
  } else if (kind == Kind::pan) {
    w.fourBandSubsetActive = true;
    ImageForm->setPanSubsetInputs(w.bandSlot2Bytes, w.bandSlot3Bytes, w.bandSlot4Bytes,
                                  w.bandSlot1Rows, w.bandSlot1Columns, w.panRows);
  } else {
    // The fourth band of one size is cut and saved as the fifth.
    w.fourBandSubsetLoaded = true;
    w.bandSlot5Bytes = w.bandSlot4Bytes;
    w.bandSlot4Bytes = nullptr;
    w.bandSlot5Rows = w.bandSlot1Rows;
    w.bandSlot5Columns = w.bandSlot1Columns;
    ImageForm->setFourBandSubsetInputs(w.bandSlot2Bytes, w.bandSlot3Bytes, w.bandSlot5Bytes,
                                       w.bandSlot1Rows, w.bandSlot1Columns);
  }
  ImageForm->setPanColumns(w.panColumns);
  ImageForm->Show();
  ImageForm->BringToFront();
  awaitSubsetBox();
  enableMenuItems(w, {"Close1", "jpg31", "bmp2", "GeoTiff3"});
  w.fileCounter = 0;
}

// Slot 1 is shown; its array is not kept.
void releaseSlot1(TMainWindow& w, unsigned char**& band, int rows) {
  AllocationManager().freeByteRows(band, rows);
  if (w.bandSlot1Bytes == band) w.bandSlot1Bytes = nullptr;
  band = nullptr;
}

// The GeoTIFF bands through the command's controller; true when they wait for the box.
bool subsetTiffBands(TMainWindow& w, const MultiBandSubset& m) {
  Controller& c = *geotiffFileController;
  if (m.bands == 4) {
    w.verifyFileSizes3(w.fileNameSlots[0], w.fileNameSlots[1], w.fileNameSlots[2]);
  } else if (!w.verifyLandsatFileSizes4(w.fileNameSlots[0], w.fileNameSlots[1],
                                        w.fileNameSlots[2], w.fileNameSlots[4])) {
    Refuse("File sizes are not consistent.  Did you input them in the correct order?.");
    return false;
  }
  if (!w.loadGeoTiffPanSlot4()) return false;
  const bool layout = (w.photometric == 1 || (m.photometricThree && w.photometric == 3)) &&
                      w.compression == 1 && (w.bitsPerSample == 8 || w.bitsPerSample == 16) &&
                      w.bitsPerSampleCount == 1 && w.planarConfiguration == 1;
  if (!layout) {
    Refuse("All three grayscale images are not acceptable TIF format! Check your input files.");
    return false;
  }
  w.grayscaleCheck->setChecked(true);
  const bool shown = w.loadGeoTiffSlot1();
  ImageForm->Show();
  ImageForm->BringToFront();
  releaseSlot1(w, c.band1Array, w.bandSlot1Rows);
  w.grayscaleCheck->setChecked(false);
  if (!shown || !w.loadGeoTiffSlot2() || !w.loadGeoTiffSlot3() ||
      (m.bands == 5 && !w.loadGeoTiffSlot5()))
    return false;
  // The session holds the bands from here; the controller gives them up.
  w.bandSlot2Bytes = std::exchange(c.band2Array, nullptr);
  w.bandSlot3Bytes = std::exchange(c.band3Array, nullptr);
  w.bandSlot4Bytes = std::exchange(c.band4Array, nullptr);
  if (m.bands == 5) w.bandSlot5Bytes = std::exchange(c.band5Array, nullptr);
  const BandSizes sizes = sessionSizes(w, m.bands);
  const Kind kind = classify(sizes, m.bands == 5 ? fiveBandClasses() : fourBandClasses());
  if (kind == Kind::none) {
    Refuse(unexpectedSizes);
    return false;
  }
  if (kind == Kind::pan) setPanRatioFlags(w, sizes, m.bands == 4);
  handOver(w, m, kind);
  return true;
}

// BMP and JPEG bands through the bitmap loaders; they carry no georeference,
// so the box is taken in pixels. True when they wait for the box.
bool subsetPictureBands(TMainWindow& w, const MultiBandSubset& m) {
  for (TEdit* edit : {Form10->UL_CORNER_MAPX_Data, Form10->UL_CORNER_MAPY_Data,
                      Form10->LR_CORNER_MAPX_Data, Form10->LR_CORNER_MAPY_Data})
    edit->setEnabled(false);
  w.loadBitmapPanSlot4();
  w.grayscaleCheck->setChecked(true);
  w.loadBitmapSlot1();
  ImageForm->Show();
  ImageForm->BringToFront();
  w.grayscaleCheck->setChecked(false);
  const bool shown = w.bandSlot1Bytes != nullptr;
  releaseSlot1(w, w.bandSlot1Bytes, w.bandSlot1Rows);
  w.loadBitmapSlot2();
  w.loadBitmapSlot3();
  if (m.bands == 5) w.loadBitmapSlot5();
  w.photometric = 1;
  // A picture that could not be loaded leaves its slot empty.
  if (!shown || !w.bandSlot2Bytes || !w.bandSlot3Bytes || !w.bandSlot4Bytes ||
      (m.bands == 5 && !w.bandSlot5Bytes))
    return false;
  w.bandSlot4Rows = w.panRows;
  w.bandSlot4Columns = w.panColumns;
  if (classify(sessionSizes(w, m.bands), pictureClasses()) == Kind::none) {
    Refuse(unexpectedSizes);
    return false;
  }
  handOver(w, m, Kind::pan);
  return true;
}

// Landsat L1G bands at the scene's sizes; true when they wait for the box.
bool subsetL1gBands(TMainWindow& w, const MultiBandSubset& m) {
  w.l1gMetadataOk = w.loadL1gMetadata();
  const int lines = w.l1gBandLines, samples = w.l1gBandSamples;
  // The four-band set wants a pan band of twice the size (or one less).
  if (m.bands == 4 && !((w.l1gPanLines == 2 * lines || w.l1gPanLines == 2 * lines - 1) &&
                        (w.l1gPanSamples == 2 * samples || w.l1gPanSamples == 2 * samples - 1))) {
    Refuse("Rows or columns are not acceptable multiples");
    return false;
  }
  std::vector<int> slots = {0, 1, 2};
  if (m.bands == 5) slots.push_back(4);
  bool sized = w.l1gMetadataOk &&
               l1gReader->hasBandSize(w.fileNameSlots[3], w.l1gPanLines, w.l1gPanSamples);
  for (int slot : slots)
    sized = sized && l1gReader->hasBandSize(w.fileNameSlots[size_t(slot)], lines, samples);
  // Bands short of the scene's sizes (the pan band of the pan size), or of
  // unequal lengths, cannot be cut by one box.
  const std::string* f = w.fileNameSlots;
  const bool sameBytes =
      sized && (m.bands == 4 ? l1gReader->checkBandFileSizes3(f[0], f[1], f[2])
                             : l1gReader->checkBandFileSizes4(f[0], f[1], f[2], f[4]));
  if (!sameBytes) {
    Refuse(unexpectedSizes);
    return false;
  }
  w.photometric = 1;
  if (!w.loadL1gPanSlot4()) return false;
  w.grayscaleCheck->setChecked(true);
  const bool shown = w.loadL1gSlot1();
  w.grayscaleCheck->setChecked(false);
  releaseSlot1(w, w.bandSlot1Bytes, lines);
  if (!shown || !w.loadL1gSlot2() || !w.loadL1gSlot3() || (m.bands == 5 && !w.loadL1gSlot5()))
    return false;
  w.bandSlot1Rows = w.bandSlot2Rows = w.bandSlot3Rows = w.bandSlot5Rows = lines;
  w.bandSlot1Columns = w.bandSlot2Columns = w.bandSlot3Columns = w.bandSlot5Columns = samples;
  w.bandSlot4Rows = w.panRows;
  w.bandSlot4Columns = w.panColumns;
  handOver(w, m, Kind::pan);
  return true;
}

// Arrays a refused or failed load left behind, in the controller or the session.
void releaseLeftovers(TMainWindow& w) {
  AllocationManager manager;
  if (geotiffFileController) {
    Controller& c = *geotiffFileController;
    for (unsigned char** Controller::*band :
         {&Controller::band1Array, &Controller::band2Array, &Controller::band3Array,
          &Controller::band4Array, &Controller::band5Array}) {
      manager.freeByteRows(c.*band, 0);
      c.*band = nullptr;
    }
  }
  for (unsigned char** Session::*band : {&Session::bandSlot2Bytes, &Session::bandSlot3Bytes,
                                         &Session::bandSlot4Bytes, &Session::bandSlot5Bytes}) {
    manager.freeByteRows(w.*band, 0);
    w.*band = nullptr;
  }
}

void subsetMultipleBands(TMainWindow& w, const MultiBandSubset& m) {
  const int64_t start = processorClock();
  w.resetSubsetCornersOnClose = false;
  w.imageProcessingCheck->setEnabled(false);
  w.imageProcessingCheck->setChecked(false);
  // The bands are cut at their loaded size: no loader may reduce them.
  w.resamplingCheckBox->setChecked(false);
  w.dataBitDepth = 8;
  enableMenuItems(w, {"fourFiles", "BroveyTransform"}, false);
  Form20->Show();
  Form20->BringToFront();
  w.showCoordinateReadouts();

  auto all = [&](std::initializer_list<const char*> accepted) {
    for (int slot : {0, 1, 2, 3, 4}) {
      if (slot == 4 && m.bands == 4) continue;
      if (!isOneOf(w.extensionSlots[size_t(slot)], accepted)) return false;
    }
    return true;
  };
  bool waiting = false;
  if (all({".tif", ".TIF"})) {
    geotiffFileController = new Controller;
    waiting = subsetTiffBands(w, m);
    if (!waiting) releaseLeftovers(w);
    delete geotiffFileController;
    geotiffFileController = nullptr;
  } else if (all({".bmp", ".jpg"})) {
    inputBmpImage = new CREATE_BMP_IMAGE;
    waiting = subsetPictureBands(w, m);
    if (!waiting) releaseLeftovers(w);
    delete inputBmpImage;
    inputBmpImage = nullptr;
  } else if (all({".L1G"})) {
    inputBmpImage = new CREATE_BMP_IMAGE;
    l1gReader = new L1G_READER;
    w.imageProcessingCheck->setChecked(false);
    waiting = subsetL1gBands(w, m);
    if (!waiting) releaseLeftovers(w);
    delete l1gReader;
    l1gReader = nullptr;
    delete inputBmpImage;
    inputBmpImage = nullptr;
  } else {
    Refuse(unknownType);
  }
  if (!waiting) {
    // Also bands that could not be read without a word: no box is waited for.
    EndCommandEarly();
  }
  w.grayscaleCheck->setChecked(false);
  if (m.bands == 4)
    for (int index : {TMainWindow::imageFormIndex, TMainWindow::imageForm2Index,
                      TMainWindow::imageForm3Index, TMainWindow::imageForm4Index})
      w.imageFormShown[index] = true;
  w.imageProcessingCheck->setVisible(false);
  w.resamplingCheckBox->setVisible(false);
  if (m.bands == 5) enableMenuItems(w, {"SubsetFourBands1"}, false);
  logElapsedTime(w, start);
}

}  // namespace

void TMainWindow::subsetFourBands() { subsetMultipleBands(*this, {4, true}); }

void TMainWindow::subsetFiveBands() {
  if (informationMessagesOn)
    ShowMessage("This utility wants input bands blue, green, red, panchromatic and NIR, in that "
                "order.  You can also input five multispectral bands.  Note: output will be 8-bit "
                "files. For 16-bit output use one file or three file method.");
  subsetMultipleBands(*this, {5, false});
}

void TMainWindow::SubsetFourBands1Click(TObject*) {
  Form20->startRun("Subsetting Bands ");
  enableMenuItems(*this, {"Open1"}, false);
  subsetFourBands();
  enableMenuItems(*this, {"bmp2"});
  disableFourBandMenus();
}

void TMainWindow::SubsetFiveBands1Click(TObject*) {
  const int64_t start = processorClock();
  disableFiveBandMenus();
  Form20->startRun("Subsetting Bands ");
  subsetFiveBands();
  logElapsedTime(*this, start);
}
