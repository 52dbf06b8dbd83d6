// XIONG Algorithm (Two File Manual Method): a band spread to the pan size,
// filled, scaled and subtracted from the pan band; the corrected pan band is
// shown as a grayscale image.
#include <utility>

#include "app/CommandRun.h"
#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/DisplayCommandSteps.h"
#include "display/ImageForm4.h"
#include "pansharpen/PanSharpenForm.h"
#include "pansharpen/PanSharpenCommands.h"
#include "pansharpen/RatioRules.h"
#include "pansharpen/XiongCorrection.h"
#include "platform/Clock.h"
#include "raster/tiff/GeotiffFileController.h"
#include "session/AllocationManager.h"

namespace {

// Shared by the three file paths, so a pair of wrong size is refused in the same words whatever
// the format.
const char* const sizeMessage = "Unexpected row and column sizes.  Check your input files.";

// The ratio of one band and a pan band: 2, or 4 where wider ratios are taken.
int xiongRatio(int rows, int columns, int panRows, int panColumns, bool fourAccepted) {
  // 2 is tried before 4, and 0 means that neither fits. A 100 x 100 band with a 400 x 400 pan can
  // give 4 only where the caller passes fourAccepted; elsewhere it gives 0, which the callers turn
  // into a refusal.
  const BandSetSizes s = equalBands(rows, columns, panRows, panColumns);
  if (ratioMatches(s, 2, RatioRule::bitmap)) return 2;
  if (fourAccepted && ratioMatches(s, 4, RatioRule::bitmap)) return 4;
  return 0;
}

// The corrected pan band drawn into the pan window. Both bands are consumed.
void correctPan(unsigned char** band, int rows, int columns, unsigned char** pan, int panRows,
                int panColumns, int ratio, float factor) {
  // Any ratio but 2 is handled as 4 here, so a caller must have turned 0 away before. Ratio 2
  // copies samples into blocks and needs no passes; ratio 4 fills by neighbour means in 100
  // passes. After this call band and pan are used up and must not be released again.
  unsigned char** corrected =
      ratio == 2 ? xiongCorrectedPan(band, rows, columns, pan, panRows, panColumns, 2,
                                     XiongFill::replicate, 0, factor)
                 : xiongCorrectedPan(band, rows, columns, pan, panRows, panColumns, 4,
                                     XiongFill::laplacian, 100, factor);
  // The lambda reads the corrected rows by reference, so the drawing has to come before they are
  // released.
  withDisplayDrawer([&](CREATE_BMP_IMAGE& drawer) {
    return drawer.writeGray24ToImageForm4(corrected, panRows, panColumns);
  });
  // The result has the pan's row count, not the band's, and belongs to this function.
  releaseRows(corrected, panRows);
  ImageForm4->Show();
}

// The track bar counts in hundredths: position 25 gives 0.25. Position 0 gives a factor of 0,
// which leaves the coefficient to the subtraction.
float optionsFactor() { return float(imageProcessingInputBox->xiongTrackBar->Position()) * 0.01f; }

// Reads both bands through a controller that lives only for the reading, then corrects them or
// refuses. This is the one path that takes ratio 4, and the one that uses the form's factor.
void geoTiffPath(TMainWindow& w, float formFactor) {
  const bool accepted = w.grayBandProbed(ProbedDepth::eightBit, ProbedPlanes::chunkyOnly);
  if (!accepted) {
    Refuse("All three grayscale images are not acceptable TIF format! Check your input files.");
  } else {
    w.Memo1->Lines->Add(w.fileNameSlots[0]);
    geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
    // The pan is not loaded when the band fails, so one band may be held without the other.
    const bool read = w.loadGeoTiffSlot1() && w.loadGeoTiffPanSlot4();
    // Taking the pointers out leaves null in the controller, so its deletion below can't touch the
    // rows and this function owns them.
    unsigned char** band = std::exchange(geotiffFileController->band1Array, nullptr);
    unsigned char** pan = std::exchange(geotiffFileController->band4Array, nullptr);
    delete geotiffFileController;
    geotiffFileController = nullptr;
    // A failed read and a wrong size both end as 0; `read` then tells which message fits.
    const int ratio = read && band && pan ? xiongRatio(w.bandSlot1Rows, w.bandSlot1Columns,
                                                       w.bandSlot4Rows, w.bandSlot4Columns, true)
                                          : 0;
    if (ratio == 0) {
      // correctPan isn't reached on this branch, so each band that did arrive is released here,
      // with its own row count.
      if (band) releaseRows(band, w.bandSlot1Rows);
      if (pan) releaseRows(pan, w.bandSlot4Rows);
      Refuse(read ? sizeMessage : "A band file could not be read.  Check your input files.");
    } else {
      // The form's factor serves ratio 2 only; for ratio 4 the input box's track bar decides.
      const float factor = ratio == 2 ? formFactor : optionsFactor();
      correctPan(band, w.bandSlot1Rows, w.bandSlot1Columns, pan, w.bandSlot4Rows,
                 w.bandSlot4Columns, ratio, factor);
      w.grayscaleCheck->setChecked(false);
      w.currentRows = w.panRows;
      w.currentColumns = w.panColumns;
      recordPanRatio(w, ratio);
      enableMenuItems(w, {"jpg1", "bmp3", "GeoTiff1"});
    }
  }
  // Done after a refusal as well as after a result, so the next command starts counting files from
  // zero.
  w.fileCounter = 0;
  enableMenuItems(w, {"Close1"});
  showReadoutLabels(w);
}

// The bitmap loaders leave their rows in the window's slots, and a null slot is how a failed load
// is noticed. Clearing both first keeps pointers from an earlier command from passing as fresh
// bands.
void bitmapPath(TMainWindow& w) {
  w.bandSlot1Bytes = w.bandSlot4Bytes = nullptr;
  inputBmpImage = new CREATE_BMP_IMAGE;
  w.loadBitmapSlot1();
  w.loadBitmapPanSlot4();
  delete inputBmpImage;
  inputBmpImage = nullptr;
  // The slots are emptied as the rows are taken, since correctPan consumes them and the window
  // must not keep pointers to them.
  unsigned char** band = std::exchange(w.bandSlot1Bytes, nullptr);
  unsigned char** pan = std::exchange(w.bandSlot4Bytes, nullptr);
  const bool read = band && pan;
  // Ratio 4 is not accepted for bitmaps, so past the check below the ratio is 2.
  const int ratio = read ? xiongRatio(w.bandSlot1Rows, w.bandSlot1Columns, w.bandSlot4Rows,
                                      w.bandSlot4Columns, false)
                         : 0;
  if (ratio == 0) {
    if (band) releaseRows(band, w.bandSlot1Rows);
    if (pan) releaseRows(pan, w.bandSlot4Rows);
    // Leaves before the menus, the current sizes and the photometric value are touched.
    return Refuse(read ? sizeMessage : "A band file could not be read.  Check your input files.");
  }
  correctPan(band, w.bandSlot1Rows, w.bandSlot1Columns, pan, w.bandSlot4Rows, w.bandSlot4Columns,
             ratio, optionsFactor());
  w.currentRows = w.bandSlot4Rows;
  w.currentColumns = w.bandSlot4Columns;
  recordPanRatio(w, ratio);
  enableMenuItems(w, {"Close1", "jpg1", "bmp3", "GeoTiff1"});
  showReadoutLabels(w);
  w.photometric = 1;
}

// Sizes from the scene's metadata, the 2X rule checked before reading.
void l1gPath(TMainWindow& w) {
  L1gRun l1g(w);
  // The slot sizes are set from the metadata before the size check, and stay set if the pair is
  // refused.
  w.bandSlot1Rows = w.l1gBandLines;
  w.bandSlot1Columns = w.l1gBandSamples;
  w.bandSlot4Rows = w.l1gPanLines;
  w.bandSlot4Columns = w.l1gPanSamples;
  // Without good metadata the sizes mean nothing, so the size check is then not asked at all.
  if (!w.l1gMetadataOk || !l1g.panSizeAccepted(true)) {
    Refuse(sizeMessage);
  } else {
    using W = TMainWindow;
    unsigned char** band = nullptr;
    unsigned char** pan = nullptr;
    int rows = 0, columns = 0, panRows = 0, panColumns = 0;
    // Each take hands over the rows with their sizes, and these local sizes, not the slots, go to
    // the correction. The pan is taken only once the band is there.
    if (l1g.take(&W::loadL1gSlot1, &W::bandSlot1Bytes, false, band, rows, columns) &&
        l1g.take(&W::loadL1gPanSlot4, &W::bandSlot4Bytes, true, pan, panRows, panColumns)) {
      correctPan(band, rows, columns, pan, panRows, panColumns, 2, optionsFactor());
      w.currentRows = panRows;
      w.currentColumns = panColumns;
      recordPanRatio(w, 2);
      enableMenuItems(w, {"Close1", "jpg1", "bmp3", "GeoTiff1"});
      showReadoutLabels(w);
      w.photometric = 1;
    } else {
      // The band may be held already when the pan fails; correctPan did not run to consume it.
      if (band) releaseRows(band, rows);
      Refuse("A band file could not be read.  Check your input files.");
    }
  }
  // Reached from the refusals too, so the cursor goes back to normal whichever way the run went.
  w.fileCounter = 0;
  Application->setCursor(crDefault);
}

}  // namespace

// Asks for the factor, brings the input box and file slots in order, then lets the extensions of
// the two files choose the path. The controls and menus are put back at the end whether a path
// ran, refused or was skipped.
void TMainWindow::XIONGAlgorithmClick(TObject*) {
  // Taken before the form is asked, so the logged time covers the whole command except what a
  // ClockPause holds back.
  const int64_t start = processorClock();
  disableTwoBandMenus();
  showXiongControls(true);
  grayscaleResultWindow = 4;
  photometric = 1;
  showCoordinateReadouts();
  // The form's track bar runs 0 to 200 for factors 0 to 0.5.
  const float formFactor = askXiongFactor(0.0025f, 400.0f);
  TimageProcessingInputBox* box = imageProcessingInputBox;
  // A pending reset is carried out once and its flag cleared. This and the defaults below come
  // before the paths, which read the input box's track bar only when they need a factor.
  if (inputBoxResetPending) box->resetChannelLevels();
  inputBoxResetPending = false;
  if (!imageProcessingCheck->Checked()) box->resetAllDefaults();
  // The second file chosen is the pan, and the paths look for the pan in the fourth slot (index
  // 3).
  fileNameSlots[3] = fileNameSlots[1];
  extensionSlots[3] = extensionSlots[1];
  if (PanSharpenForm->getProceedFlag()) {
    // Both files must fit the same list: a .bmp band with a .jpg pan goes to the bitmap path,
    // while a .tif with a .bmp fits none and is refused.
    auto both = [&](std::initializer_list<const char*> accepted) {
      return isOneOf(extensionSlots[0], accepted) && isOneOf(extensionSlots[3], accepted);
    };
    if (both({".tif", ".TIF"})) {
      geoTiffPath(*this, formFactor);
    } else if (both({".bmp", ".jpg"})) {
      bitmapPath(*this);
    } else if (both({".L1G"})) {
      l1gPath(*this);
    } else {
      Refuse(notAcceptableFileType);
    }
    imageProcessingCheck->Hide();
  } else {
    // Left cleared by a pan-sharpening command's Cancel: nothing is read.
    EndCommandEarly();
  }
  // Raised again after each run, so a Cancel holds back one command and not the ones after it.
  PanSharpenForm->setProceedFlag(true);
  enableMenuItems(*this, {"Open1"}, false);
  resamplingCheckBox->Hide();
  showXiongControls(false);
  logElapsedTime(*this, start);
}
