// Pan Sharpen from RGB Composite: the three colours of one GeoTIFF and a
// pan band of twice its resolution, by the standard HSI transform.
#include <utility>

#include "app/CommandRun.h"
#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "display/DisplayCommandSteps.h"
#include "pansharpen/HsiProcessor.h"
#include "pansharpen/PanSharpenForm.h"
#include "pansharpen/PanSharpenCommands.h"
#include "pansharpen/RatioRules.h"
#include "raster/tiff/GeotiffFileController.h"

namespace {

const char* const wrongType = "You may have input the wrong type of input files";

// In TIFF terms: RGB or gray with black as zero, uncompressed, samples interleaved. A
// single-sample file passes here, so it is readComposite's test for missing colour bands that
// turns a gray one away.
bool compositeValuesAccepted(const TMainWindow& w) {
  return (w.photometric == 2 || w.photometric == 1) && w.compression == 1 &&
         (w.bitsPerSample == 8 || w.bitsPerSample == 16) &&
         (w.bitsPerSampleCount == 3 || w.bitsPerSampleCount == 1) && w.planarConfiguration == 1;
}

// The box is modal, so the sliders are read after the user closes it. Slots 0, 1 and 2 take the
// blue, green and red sliders, and each slot's array is replaced by the one the processing
// returns. Contrast and sharpness positions are hundredths: 50 passes 0.5.
void processColours(TMainWindow& w, BandSet& b) {
  TimageProcessingInputBox* box = imageProcessingInputBox;
  box->ShowModal();
  TTrackBar* const channels[3] = {box->blueChannelTrackBar, box->greenChannelTrackBar,
                                  box->redChannelTrackBar};
  for (int k = 0; k < 3; ++k)
    b.bytes[k] = w.applyInputBoxProcessing(
        b.bytes[k], b.rows[k], b.columns[k], float(channels[k]->Position()),
        float(box->contrastAdjustTrackBar->Position()) * 0.01f,
        float(box->sharpnessTrackBar->Position()) * 0.01f,
        box->clippingLevelTrackBar2->Position(), box->desaturationTrackBar->Position());
}

// Composite and pan read and checked; false (after the messages) when refused.
bool readComposite(TMainWindow& w, GEOTIFF_FILE_CONTROLLER& c, BandSet& b) {
  // Set before the open, whatever the field held; compositeValuesAccepted reads it afterwards.
  if (w.bitsPerSampleCount == 3) w.photometric = 2;
  c.openTiffFile(w.fileNameSlots[0].c_str(), 1);
  // A gray file fills the image array instead of the colour bands.
  if (c.imageArray) c.releaseBandArray8(std::exchange(c.imageArray, nullptr), c.getRows());
  // Pointers to members let the loop below take the controller's three bands by index.
  unsigned char** GEOTIFF_FILE_CONTROLLER::* const colours[3] = {
      &GEOTIFF_FILE_CONTROLLER::band1Array, &GEOTIFF_FILE_CONTROLLER::band2Array,
      &GEOTIFF_FILE_CONTROLLER::band3Array};
  // The composite's own size before anything works on its bands.
  w.currentColumns = w.bandSlot1Columns = c.getColumns();
  w.currentRows = w.bandSlot1Rows = c.getRows();
  for (int k = 0; k < 3; ++k) {
    // The array moves to the BandSet and the controller's pointer becomes null. This comes before
    // the checks, so that after a refusal the caller's release covers whatever was read.
    b.bytes[k] = std::exchange(c.*colours[k], nullptr);
    b.rows[k] = w.bandSlot1Rows;
    b.columns[k] = w.bandSlot1Columns;
  }
  if (!compositeValuesAccepted(w) || !b.bytes[0] || !b.bytes[1] || !b.bytes[2]) {
    Refuse(wrongType);
    return false;
  }
  if (w.imageProcessingCheck->Checked()) processColours(w, b);
  // The caller set this check for reading the composite; it is cleared before the pan is loaded.
  w.grayscaleCheck->setChecked(false);
  // The result is kept, not tested at once, so that a band left by a failed load still reaches the
  // BandSet and is released with the others.
  const bool panRead = w.loadGeoTiffPanSlot4();
  b.bytes[3] = std::exchange(c.band4Array, nullptr);
  b.rows[3] = w.panRows;
  b.columns[3] = w.panColumns;
  if (!panRead || !b.bytes[3]) {
    Refuse(wrongType);
    return false;
  }
  // The three colours come from one file, so slots 2 and 3 share the size of slot 1.
  w.bandSlot2Rows = w.bandSlot3Rows = w.bandSlot1Rows;
  w.bandSlot2Columns = w.bandSlot3Columns = w.bandSlot1Columns;
  // A composite 1000 pixels wide calls for a pan nominally 2000 wide.
  if (!ratioMatches(sizesOf(b), 2, RatioRule::geotiff)) {
    ShowMessage("This utility only handles Landsat data where the panchromatic band is 2X the "
                "multispectral band resolution");
    Refuse(wrongType);
    return false;
  }
  return true;
}

}  // namespace

// The early returns come before the controller is created, so each path that creates it runs on to
// the delete at the end. readComposite fills the bands, they are adjusted in place of the
// originals, and the transform then writes the result.
void panSharpenFromRgbComposite(TMainWindow& w) {
  prepareHsiDialogs(w,
                    "This utility wants bands input in this order: RGB composite, panchromatic "
                    "band.  Check the box on the Pan Sharpen Form for Landsat Color Enhancement.",
                    false);
  // The next command starts with the flag set.
  if (!PanSharpenForm->getProceedFlag()) {
    PanSharpenForm->setProceedFlag(true);
    return EndCommandEarly();
  }
  if (!isOneOf(w.extensionSlots[0], {".tif", ".TIF"}) ||
      !isOneOf(w.extensionSlots[1], {".tif", ".TIF"}))
    return Refuse(onlyTiffInput);

  w.Memo1->Lines->Add(w.fileNameSlots[0]);
  // The pan was chosen second; its name goes to index 3, the index the pan also has in the
  // BandSet.
  w.fileNameSlots[3] = w.fileNameSlots[1];
  w.grayscaleCheck->setChecked(true);
  geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
  BandSet bands;
  if (!readComposite(w, *geotiffFileController, bands)) {
    // readComposite has already shown its message, so only the arrays remain to be dealt with.
    bands.release();
  } else {
    stretchColourBands(bands);
    runElin(bands, true);
    hsiProcessor = new HSI_PROCESSOR;
    // The pan's size goes first and the composite's later; rows[0] and columns[0] stand for all
    // three colours.
    hsiProcessor->standardHsiTransform(bands.rows[3], bands.columns[3], w.inMemoryPixelLimit,
                                       bands.bytes[0], bands.bytes[1], bands.bytes[2],
                                       bands.bytes[3], bands.rows[0], bands.columns[0], 2,
                                       imageProcessingInputBox->rowOffset,
                                       imageProcessingInputBox->columnOffset);
    // Copied out because the processor is deleted before the outcome is acted on.
    const bool written = hsiProcessor->resultWritten;
    delete hsiProcessor;
    hsiProcessor = nullptr;
    if (written) {
      enableMenuItems(w, {"Close1"});
      w.fileCounter = 0;
      w.grayscaleCheck->setChecked(false);
      // readComposite left the composite's size here; from now on the window works at the pan's
      // size.
      w.currentRows = w.panRows;
      w.currentColumns = w.panColumns;
      recordPanRatio(w, 2);
      if (PanSharpenForm->panImageCheckBox->Checked()) w.showRgbThumbnail();
    } else {
      // The transform said why; the batch runs go on after it, this command not.
      EndCommandEarly();
    }
  }
  // Reached after a refusal or a failed transform too. The bands moved out earlier are no longer
  // among its members, and the null keeps the global from pointing at a deleted object.
  delete geotiffFileController;
  geotiffFileController = nullptr;
}
