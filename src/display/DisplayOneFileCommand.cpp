// Display Files | "Display Single Grayscal Band Image": the file of band slot
// 1 as one gray picture in the band window, read by its extension as a TIFF
// band, a BMP or JPEG picture, or a PNG picture.
#include <algorithm>

#include "session/AllocationManager.h"
#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/DisplayCommandSteps.h"
#include "display/ImageForm.h"
#include "formats/hdf/HdfDisplayCommand.h"
#include "geometry/SubsetDataEntryForm.h"
#include "platform/Clock.h"
#include "raster/tiff/GeotiffFileController.h"
#include "session/Feedback.h"

namespace {

using Box = TimageProcessingInputBox;

void log(TMainWindow& w, const std::string& line) { w.Memo1->Lines->Add(line); }

TBitmap* bandPicture() { return ImageForm->Image1->Picture()->Bitmap(); }

// Whether the band window's picture is one of this size: what the controller
// drew when it read the file.
bool pictureHolds(int rows, int columns) {
  const TBitmap* picture = bandPicture();
  return !picture->Empty() && picture->Height() == rows && picture->Width() == columns;
}

bool acceptedGrayTiff(const TMainWindow& w) {
  return (w.photometric == 1 || w.photometric == 3) && w.compression == 1 &&
         (w.bitsPerSample == 8 || w.bitsPerSample == 16) && w.bitsPerSampleCount == 1 &&
         (w.planarConfiguration == 1 || (w.planarConfiguration == 2 && w.samplesPerPixel == 1));
}

void displayTiffBand(TMainWindow& w) {
  geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
  GEOTIFF_FILE_CONTROLLER& controller = *geotiffFileController;
  controller.setUse8BitDisplayBitmaps(1);
  if (!acceptedGrayTiff(w)) {
    Refuse(
        "Incorrect .tiff file type.  Possibly incompatible bit depth or did you mean to select "
        "'Display One Color Composite Image?'");
  } else {
    const bool processing = w.imageProcessingCheck->Checked();
    const bool resampling = w.resamplingCheckBox->Checked();
    if (processing) imageProcessingInputBox->ShowModal();
    // Without processing or resampling the controller draws the band itself,
    // into a picture emptied first so that what it drew can be told.
    if (!processing && !resampling) bandPicture()->setSize(0, 0);
    controller.openTiffFile(w.lastFileName.c_str(), processing || resampling ? 1 : 0);
    w.currentColumns = w.bandSlot1Columns = controller.getColumns();
    w.currentRows = w.bandSlot1Rows = controller.getRows();
    unsigned char**& band = controller.imageArray;
    if (band && processing) band = processDisplayedBand(w, band, w.currentRows, w.currentColumns);
    if (band && resampling) {
      const ControllerBand bands[] = {&GEOTIFF_FILE_CONTROLLER::imageArray};
      const int factor = resampleDisplayedBands(w, controller, bands);
      w.pixelScaleX *= factor;
      w.pixelScaleY *= factor;
    }
    // A file the controller could not read has had its message; nothing is
    // shown, so the window and the save items are not offered.
    bool drawn = !processing && !resampling && pictureHolds(w.currentRows, w.currentColumns);
    if (band) {
      drawn = withDisplayDrawer([&](CREATE_BMP_IMAGE& drawer) {
        return drawer.writeGray24ToImageForm(band, w.currentRows, w.currentColumns);
      });
      // The flag tells the flip and rotation which picture the window holds.
      if (drawn) w.use8BitDisplayBitmaps = false;
      controller.releaseBandArray8(band, w.currentRows);
      band = nullptr;
    }
    if (drawn)
      finishBandWindow(w);
    else
      EndCommandEarly();
  }
  w.fileCounter = 0;
  imageProcessingInputBox->resetAllDefaults();
  Form10->setImageHeight(w.currentRows);
  Form10->setImageWidth(w.currentColumns);
  delete geotiffFileController;
  geotiffFileController = nullptr;
}

void displayBmpJpegBand(TMainWindow& w) {
  inputBmpImage = new CREATE_BMP_IMAGE;
  CREATE_BMP_IMAGE& drawer = *inputBmpImage;
  if (drawer.loadBmpJpegIntoImageForm(ImageForm, w.fileNameSlots[0], w.extensionSlots[0])) {
    unsigned char** extracted = drawer.extractBandFromImageForm();
    w.currentColumns = w.bandSlot1Columns = drawer.getWidth();
    w.currentRows = w.bandSlot1Rows = drawer.getHeight();
    unsigned char** band = w.transposeByteArray(extracted, w.currentRows, w.currentColumns);
    if (w.imageProcessingCheck->Checked()) {
      imageProcessingInputBox->ShowModal();
      band = processDisplayedBand(w, band, w.currentRows, w.currentColumns);
    }
    drawer.writeGray8ToBitmapForImageForm(band, w.currentRows, w.currentColumns, bandPicture());
    w.use8BitDisplayBitmaps = true;
    w.imageFormShown[TMainWindow::imageFormIndex] = true;
    w.generateBandImages->Hide();
    auto* manager = new AllocationManager;
    manager->freeByteRows(band, w.currentRows);
    delete manager;
    w.photometric = 1;
    finishBandWindow(w);
  }
  delete inputBmpImage;
  inputBmpImage = nullptr;
}

// Gray files go into an 8-bit gray-palette picture, RGB files into the
// 24-bit one; other colour types are refused and no row is read.
void displayPngPicture(TMainWindow& w) {
  PngRowReader png;
  if (!startPngPicture(png, w.fileNameSlots[0], PngRowReader::Conversion::grayOrRgb)) return;
  const int width = png.width(), height = png.height();
  w.bandSlot1Rows = height;
  w.bandSlot1Columns = width;
  TBitmap* picture = bandPicture();
  if (!withDisplayDrawer([&](CREATE_BMP_IMAGE& drawer) {
        return drawer.prepareImageFormBitmap(picture, width, height);
      }))
    return;
  w.use8BitDisplayBitmaps = false;

  showPngReadingProgress(w, height);
  bool read = true;
  if (!png.readable()) {
    // Nothing is read of it: the empty picture is no result to show.
    Refuse("Incompatible PNG file type.");
    read = false;
  } else {
    const bool gray = png.pixelBytes() == 1;
    if (gray) {
      picture->setSize(0, 0);
      picture->setPixelFormat(pf8bit);
      picture->setGrayPalette();
      picture->setSize(width, height);
      w.use8BitDisplayBitmaps = true;
    }
    read = png.readRows([&](int row, const uint8_t* data) {
      uint8_t* line = picture->ScanLine(row);
      if (gray)
        std::copy(data, data + width, line);
      else
        rgbRowToPicture(data, line, width);
      w.ProgressBar1->StepBy(1);
      feedback().pump();
    });
    picture->Modified();
    if (read) {
      if (gray) showReadoutLabels(w);
      w.showGrayThumbnail();
    }
  }
  w.ProgressBar1->Hide();
  if (!read) return;
  log(w, "Done reading .png file.");
  w.imageFormShown[TMainWindow::imageFormIndex] = true;
  w.fileCounter = 0;
  imageProcessingInputBox->resetAllDefaults();
  imageProcessingInputBox->resetChannelLevels();
  finishBandWindow(w, {.readouts = false, .thumbnail = false});
}

}  // namespace

void TMainWindow::DisplayOneFileClick(TObject*) {
  Box* box = imageProcessingInputBox;
  box->GroupBox1->Show();
  box->GroupBox2->Show();
  box->GroupBox4->Show();
  if (informationMessagesOn) ShowMessage("This utility wants a single grayscale or color input file");
  use8BitDisplayBitmaps = true;
  disableOneBandMenus();
  const int64_t start = processorClock();
  if (inputBoxResetPending) box->resetGrayscaleDefaults();
  inputBoxResetPending = false;

  const std::string& extension = extensionSlots[0];
  if (isOneOf(extension, {".tif", ".TIF", ".tiff"})) {
    displayTiffBand(*this);
  } else if (isOneOf(extension, {".hdf", ".HDF"})) {
    displayHdfBand(*this);
  } else if (extension == ".L1G") {
    displayL1gBand(*this);
  } else if (isOneOf(extension, {".bmp", ".jpg"})) {
    displayBmpJpegBand(*this);
  } else if (isOneOf(extension, {".png", ".PNG"})) {
    displayPngPicture(*this);
  } else {
    Refuse(
        "You have selected a file type that TESSAVIR does not recognize.  Please make sure you "
        "have selected the correct file type");
  }

  resamplingCheckBox->setEnabled(false);
  enableMenuItems(*this, {"Close1", "ComputeRunningAverage1"});
  setCursor(crDefault);
  enableMenuItems(*this, {"Open1"}, false);
  imageProcessingCheck->Hide();
  resamplingCheckBox->Hide();
  logElapsedTime(*this, start);
}
