// Subset Utilities | Subset Images, one and three bands of 8-bit output:
// the bands are loaded, band 1 shown in the band window and the others
// handed to it, and the subset dialog waits for the box. Its Enter cuts
// them.
#include "app/BandLoaderSteps.h"
#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/DisplayCommandSteps.h"
#include "display/ImageForm.h"
#include "geometry/AwaitSubsetBox.h"
#include "formats/l1g/L1gReader.h"
#include "geometry/SubsetDataEntryForm.h"
#include "geometry/SubsetCoordinateReportForm.h"
#include "raster/tiff/GeotiffFileController.h"
#include "session/AllocationManager.h"

namespace {

const char* const unknownType =
    "You have selected a file type that TESSAVIR does not recognize.  Please make sure you have "
    "selected the correct file type";
const char* const unexpectedSizes = "Unexpected row and column sizes.  Check your input files.";

void showReadoutsAndReport(TMainWindow& w, const char* reportLine) {
  Form20->startRun(reportLine);
  w.resetSubsetCornersOnClose = false;
  w.imageProcessingCheck->setEnabled(false);
  w.imageProcessingCheck->setChecked(false);
  enableMenuItems(w, {"fourFiles", "BroveyTransform"}, false);
  Form20->Show();
  Form20->BringToFront();
  for (TLabel* label : {w.xPositionCaption, w.yPositionCaption, w.xPositionLabel, w.yPositionLabel,
                        w.latitudeCaption, w.longitudeCaption, w.latitudeDataLabel,
                        w.longitudeDataLabel, w.coordinateLabel, w.redPixelValueLabel,
                        w.greenPixelValueLabel, w.bluePixelValueLabel, w.redPixelValue,
                        w.greenPixelValue, w.bluePixelValue})
    label->setVisible(true);
}

// A run that does not come to wait for its box (refused, or its band could
// not be read, with or without a word) ends early.
struct ReportedRun {
  const bool& waits;
  ~ReportedRun() {
    if (!waits) EndCommandEarly();
  }
};

// The band window takes the shown band's size; the dialog waits for the box.
void awaitBox(TMainWindow& w, int rows, int columns) {
  w.bandSlot1Rows = rows;
  w.bandSlot1Columns = columns;
  ImageForm->setImageRows(rows);
  ImageForm->setImageColumns(columns);
  ImageForm->Show();
  ImageForm->BringToFront();
  awaitSubsetBox();
}

// The 16-bit band of a slot the controller filled, kept for the subset when
// 16-bit output is asked for and released otherwise.
uint16_t** takeWords(TMainWindow& w, uint16_t**& words, int rows) {
  uint16_t** kept = w.dataBitDepth > 8 ? words : nullptr;
  if (kept == nullptr && words != nullptr) geotiffFileController->releaseBandArray16(words, rows);
  words = nullptr;
  return kept;
}

// A slot read by its loader, its 16-bit band reduced as the loader reduced
// the 8-bit one ("Resample Grayscale Image"), so that one box cuts both.
bool loadSlotAlike(TMainWindow& w, bool (TMainWindow::*load)(),
                   uint16_t** GEOTIFF_FILE_CONTROLLER::*words, int Session::*rows,
                   int Session::*columns) {
  if (!(w.*load)()) return false;
  GEOTIFF_FILE_CONTROLLER& c = *geotiffFileController;
  c.*words = reduceWordsAlike(c.*words, c.getRows(), c.getColumns(), w.*rows, w.*columns);
  return true;
}

// The drawer and the reader an L1G path loads with, for that path only.
// The bands are cut at the scene's size, so no loader may reduce them.
struct L1gLoading {
  explicit L1gLoading(TMainWindow& w) {
    inputBmpImage = new CREATE_BMP_IMAGE;
    l1gReader = new L1G_READER;
    w.resamplingCheckBox->setChecked(false);
    w.dataBitDepth = 8;  // L1G bands are 8-bit whatever the item asked
  }
  ~L1gLoading() {
    delete l1gReader;
    l1gReader = nullptr;
    delete inputBmpImage;
    inputBmpImage = nullptr;
  }
  L1gLoading(const L1gLoading&) = delete;
  L1gLoading& operator=(const L1gLoading&) = delete;
};

// Slot 1 drawn into the band window and its array released; false when the
// file could not be read.
bool showL1gSlot1(TMainWindow& w) {
  w.grayscaleCheck->setChecked(true);
  const bool loaded = w.loadL1gSlot1();
  w.grayscaleCheck->setChecked(false);
  AllocationManager().freeByteRows(w.bandSlot1Bytes, w.l1gBandLines);
  w.bandSlot1Bytes = nullptr;
  w.photometric = 1;
  return loaded;
}

// One L1G band at the size its band digit names; true when it waits for the box.
bool subsetOneL1gBand(TMainWindow& w) {
  L1gLoading loading(w);
  readL1gSlot1Size(w);
  if (!w.l1gMetadataOk ||
      !l1gReader->hasBandSize(w.fileNameSlots[0], w.l1gBandLines, w.l1gBandSamples)) {
    Refuse(unexpectedSizes);
    return false;
  }
  if (!showL1gSlot1(w)) return false;
  awaitBox(w, w.l1gBandLines, w.l1gBandSamples);
  enableMenuItems(w, {"Close1", "GeoTiff1", "jpg1", "bmp3", "png2"});
  return true;
}

// Three L1G bands of the scene's reflective size; true when they wait for the box.
bool subsetThreeL1gBands(TMainWindow& w) {
  L1gLoading loading(w);
  w.l1gMetadataOk = w.loadL1gMetadata();
  bool sized = w.l1gMetadataOk;
  for (int k = 0; k < 3 && sized; ++k)
    sized = l1gReader->hasBandSize(w.fileNameSlots[k], w.l1gBandLines, w.l1gBandSamples);
  if (!sized || !l1gReader->checkBandFileSizes3(w.fileNameSlots[0], w.fileNameSlots[1],
                                                w.fileNameSlots[2])) {
    Refuse(unexpectedSizes);
    return false;
  }
  if (!showL1gSlot1(w) || !w.loadL1gSlot2() || !w.loadL1gSlot3()) return false;
  awaitBox(w, w.l1gBandLines, w.l1gBandSamples);
  ImageForm->setThreeBandSubsetInputs(w.bandSlot2Bytes, w.bandSlot3Bytes, w.l1gBandLines,
                                      w.l1gBandSamples);
  enableMenuItems(w, {"Close1", "jpg31", "bmp2", "GeoTiff3"});
  return true;
}

// Slots 1 to 3 of one positive size.
bool threeOfOneSize(const TMainWindow& w) {
  return w.bandSlot1Rows == w.bandSlot2Rows && w.bandSlot2Rows == w.bandSlot3Rows &&
         w.bandSlot1Columns == w.bandSlot2Columns && w.bandSlot2Columns == w.bandSlot3Columns &&
         w.bandSlot1Rows > 0 && w.bandSlot1Columns > 0;
}

// BMP and JPEG bands carry no georeference: the box is taken in pixels.
void picturesWithoutCorners(TMainWindow& w) {
  w.imageProcessingCheck->setEnabled(false);
  w.imageProcessingCheck->setChecked(false);
  for (TEdit* edit : {Form10->UL_CORNER_MAPX_Data, Form10->UL_CORNER_MAPY_Data,
                      Form10->LR_CORNER_MAPX_Data, Form10->LR_CORNER_MAPY_Data})
    edit->setEnabled(false);
}

// Slot 1's picture drawn into the band window, its array released; false
// when it could not be loaded.
bool showPictureSlot1(TMainWindow& w) {
  w.grayscaleCheck->setChecked(true);
  w.loadBitmapSlot1();
  w.grayscaleCheck->setChecked(false);
  const bool loaded = w.bandSlot1Bytes != nullptr;
  AllocationManager().freeByteRows(w.bandSlot1Bytes, w.bandSlot1Rows);
  w.bandSlot1Bytes = nullptr;
  w.photometric = 1;
  return loaded;
}

// The drawer the picture paths load with, for that path only.
struct PictureLoading {
  explicit PictureLoading(TMainWindow& w) {
    inputBmpImage = new CREATE_BMP_IMAGE;
    w.resamplingCheckBox->setChecked(false);
    w.dataBitDepth = 8;
  }
  ~PictureLoading() {
    delete inputBmpImage;
    inputBmpImage = nullptr;
  }
  PictureLoading(const PictureLoading&) = delete;
  PictureLoading& operator=(const PictureLoading&) = delete;
};

bool subsetOnePicture(TMainWindow& w) {
  PictureLoading loading(w);
  picturesWithoutCorners(w);
  if (!showPictureSlot1(w)) return false;
  awaitBox(w, w.bandSlot1Rows, w.bandSlot1Columns);
  enableMenuItems(w, {"Close1", "GeoTiff1", "jpg1", "bmp3"});
  return true;
}

bool subsetThreePictures(TMainWindow& w) {
  PictureLoading loading(w);
  picturesWithoutCorners(w);
  if (!showPictureSlot1(w)) return false;
  w.loadBitmapSlot2();
  w.loadBitmapSlot3();
  if (!w.bandSlot2Bytes || !w.bandSlot3Bytes || !threeOfOneSize(w)) {
    Refuse(unexpectedSizes);
    for (unsigned char** Session::*band : {&Session::bandSlot2Bytes, &Session::bandSlot3Bytes}) {
      AllocationManager().freeByteRows(w.*band, 0);
      w.*band = nullptr;
    }
    return false;
  }
  awaitBox(w, w.bandSlot1Rows, w.bandSlot1Columns);
  ImageForm->setThreeBandSubsetInputs(w.bandSlot2Bytes, w.bandSlot3Bytes, w.bandSlot1Rows,
                                      w.bandSlot1Columns);
  enableMenuItems(w, {"Close1", "jpg31", "bmp2", "GeoTiff3"});
  return true;
}

void subsetOneBand(TMainWindow& w) {
  w.disableOneBandMenus();
  showReadoutsAndReport(w, "Subsetting Band ");
  Form10->setUse8BitDisplayBitmaps(w.use8BitDisplayBitmaps);
  enableMenuItems(w, {"DisplayOneFile", "ResizeOneImage1"}, false);
  w.oneBandSubsetActive = true;
  const ReportedRun run{w.oneBandSubsetActive};
  if (isOneOf(w.extensionSlots[0], {".L1G"})) {
    w.oneBandSubsetActive = subsetOneL1gBand(w);
  } else if (isOneOf(w.extensionSlots[0], {".bmp", ".jpg"})) {
    w.oneBandSubsetActive = subsetOnePicture(w);
  } else if (!isOneOf(w.extensionSlots[0], {".tif", ".TIF"})) {
    Refuse(unknownType);
    w.oneBandSubsetActive = false;
  } else if (!w.grayBandProbed(ProbedDepth::eightOrSixteen, ProbedPlanes::chunkyOnly)) {
    Refuse("Grayscale image is not acceptable TIF format! Check your input files.");
    w.oneBandSubsetActive = false;
  } else {
    geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
    GEOTIFF_FILE_CONTROLLER& c = *geotiffFileController;
    c.setUse8BitDisplayBitmaps(w.use8BitDisplayBitmaps);
    w.grayscaleCheck->setChecked(true);
    bool loaded = true;
    int rows = 0, columns = 0;
    // 16-bit output needs the 16-bit band, which only the slot loader reads.
    if (w.use8BitDisplayBitmaps && w.dataBitDepth <= 8) {
      c.openTiffFile(w.lastFileName.c_str(), 0);
      rows = c.getRows();
      columns = c.getColumns();
    } else {
      loaded = loadSlotAlike(w, &TMainWindow::loadGeoTiffSlot1,
                             &GEOTIFF_FILE_CONTROLLER::band1Array16, &Session::bandSlot1Rows,
                             &Session::bandSlot1Columns);
      // The band as the loader left it, reduced when resampling is ticked.
      rows = w.bandSlot1Rows;
      columns = w.bandSlot1Columns;
      c.releaseBandArray8(c.band1Array, rows);
      c.band1Array = nullptr;
      w.bandSlot1Words = takeWords(w, c.band1Array16, rows);
      ImageForm->setBand16Array(w.bandSlot1Words);
    }
    w.grayscaleCheck->setChecked(false);
    // A band that could not be read is not offered for a subset.
    if (!loaded || rows <= 0 || columns <= 0) {
      w.oneBandSubsetActive = false;
    } else {
      awaitBox(w, rows, columns);
      enableMenuItems(w, {"Close1", "GeoTiff1", "jpg1", "bmp3"});
    }
    w.fileCounter = 0;
    delete geotiffFileController;
    geotiffFileController = nullptr;
  }
  w.grayscaleCheck->setChecked(false);
  w.imageProcessingCheck->setVisible(false);
  w.resamplingCheckBox->setVisible(false);
  enableMenuItems(w, {"Open1"}, false);
}

void subsetThreeBands(TMainWindow& w) {
  w.disableThreeBandMenus();
  showReadoutsAndReport(w, "Subsetting Bands ");
  w.threeBandSubsetShown = true;
  w.threeBandSubsetPending = true;
  const ReportedRun run{w.threeBandSubsetShown};
  auto all = [&](std::initializer_list<const char*> accepted) {
    return isOneOf(w.extensionSlots[0], accepted) && isOneOf(w.extensionSlots[1], accepted) &&
           isOneOf(w.extensionSlots[2], accepted);
  };
  if (all({".L1G"})) {
    w.threeBandSubsetShown = w.threeBandSubsetPending = subsetThreeL1gBands(w);
    return;
  }
  if (all({".bmp", ".jpg"})) {
    w.threeBandSubsetShown = w.threeBandSubsetPending = subsetThreePictures(w);
    return;
  }
  if (!all({".tif", ".TIF"})) {
    Refuse(unknownType);
    w.threeBandSubsetShown = false;
    return;
  }
  geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
  GEOTIFF_FILE_CONTROLLER& c = *geotiffFileController;
  w.verifyFileSizes3(w.fileNameSlots[0], w.fileNameSlots[1], w.fileNameSlots[2]);
  w.use8BitDisplayBitmaps = false;
  w.grayscaleCheck->setChecked(true);
  bool loaded = loadSlotAlike(w, &TMainWindow::loadGeoTiffSlot1,
                              &GEOTIFF_FILE_CONTROLLER::band1Array16, &Session::bandSlot1Rows,
                              &Session::bandSlot1Columns);
  c.releaseBandArray8(c.band1Array, w.bandSlot1Rows);
  c.band1Array = nullptr;
  w.grayscaleCheck->setChecked(false);
  const bool layout = (w.photometric == 1 || w.photometric == 3) && w.compression == 1 &&
                      (w.bitsPerSample == 8 || w.bitsPerSample == 16) && w.bitsPerSampleCount == 1;
  if (!layout) {
    Refuse("All three grayscale images are not acceptable TIF format! Check your input files.");
    w.threeBandSubsetShown = false;
  } else if (loaded &&
             loadSlotAlike(w, &TMainWindow::loadGeoTiffSlot2,
                           &GEOTIFF_FILE_CONTROLLER::band2Array16, &Session::bandSlot2Rows,
                           &Session::bandSlot2Columns) &&
             loadSlotAlike(w, &TMainWindow::loadGeoTiffSlot3,
                           &GEOTIFF_FILE_CONTROLLER::band3Array16, &Session::bandSlot3Rows,
                           &Session::bandSlot3Columns)) {
    w.bandSlot2Bytes = c.band2Array;
    w.bandSlot3Bytes = c.band3Array;
    c.band2Array = c.band3Array = nullptr;
    w.bandSlot1Words = takeWords(w, c.band1Array16, w.bandSlot1Rows);
    w.bandSlot2Words = takeWords(w, c.band2Array16, w.bandSlot2Rows);
    w.bandSlot3Words = takeWords(w, c.band3Array16, w.bandSlot3Rows);
    ImageForm->setSubsetInputs16(w.bandSlot1Words, w.bandSlot2Words, w.bandSlot3Words);
    if (!threeOfOneSize(w)) {
      Refuse(unexpectedSizes);
      w.threeBandSubsetShown = false;
    } else {
      awaitBox(w, w.bandSlot1Rows, w.bandSlot1Columns);
      ImageForm->setThreeBandSubsetInputs(w.bandSlot2Bytes, w.bandSlot3Bytes, w.bandSlot1Rows,
                                          w.bandSlot1Columns);
      enableMenuItems(w, {"Close1", "jpg31", "bmp2", "GeoTiff3"});
    }
  } else {
    w.threeBandSubsetShown = false;
  }
  // What a refused or failed load left in the controller.
  c.releaseBandArray8(c.band2Array, w.bandSlot2Rows);
  c.releaseBandArray8(c.band3Array, w.bandSlot3Rows);
  for (uint16_t** words : {c.band1Array16, c.band2Array16, c.band3Array16})
    c.releaseBandArray16(words, w.bandSlot1Rows);
  delete geotiffFileController;
  geotiffFileController = nullptr;
}

}  // namespace

void TMainWindow::N16Bitto16BitBandFileClick(TObject*) {
  dataBitDepth = 12;
  keepBoth8And16Bit = true;
  if (informationMessagesOn)
    ShowMessage("This utility wants one 16-bit and will save the subset file in 16-bit format");
  subsetOneBand(*this);
}

void TMainWindow::SubsetThreeBands2Click(TObject*) {
  dataBitDepth = 12;
  keepBoth8And16Bit = true;
  if (informationMessagesOn)
    ShowMessage("This utility wants three 16-bit or three 16-bit input files and will save the "
                "subset files in 16-bit format");
  subsetThreeBands(*this);
}

void TMainWindow::N8Bitor16Bitto8BitClick(TObject*) {
  dataBitDepth = 8;
  if (informationMessagesOn)
    ShowMessage("This utility wants one 8-bit or one 16-bit input file and will save the subset "
                "file in 8-bit format");
  subsetOneBand(*this);
}

void TMainWindow::SubsetThreeBands1Click(TObject*) {
  dataBitDepth = 8;
  if (informationMessagesOn)
    ShowMessage("This utility wants three 8-bit or three 16-bit input files and will save the "
                "subset files in 8-bit format");
  subsetThreeBands(*this);
}
