// Gap Fill: the transfer, Hayes and TERAS fills of a gap band (slot 1) from a
// no-gap band (slot 2) of the same size, on a GeoTIFF, BMP/JPEG or L1G pair,
// and the two six-file batch items that hand over to the batch form.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "app/BandLoaderSteps.h"
#include "app/ControlSettings.h"
#include "app/GapForm.h"
#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/DisplayCommandSteps.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/ImageForm3.h"
#include "display/ImageForm4.h"
#include "display/RGBForm.h"
#include "formats/l1g/L1gReader.h"
#include "gapfill/GapProcessor.h"
#include "imageops/GraphicsProcessor.h"
#include "imageops/HistogramReport.h"
#include "batch/BatchForm.h"
#include "platform/Clock.h"
#include "raster/tiff/GeotiffFileController.h"
#include "session/AllocationManager.h"

namespace {

using W = TMainWindow;

// Selects the GAP_PROCESSOR method that fillAndDraw runs. The two-file commands use hayes and
// teras; transfer has its own menu command and never opens the gap form.
enum class Fill { transfer, hayes, teras };

// The order matters because slot 1 is the band that gets filled, while slot 2 supplies the values.
const char* const kInputOrderHint =
    "This utility wants bands input in this order: gap band; no-gap band";
const char* const kUnknownType =
    "You have selected a file type that TESSAVIR does not recognize.  Please make sure you have "
    "selected the correct file type";
// Shown when the loaded arrays differ in size, and on the L1G path also when the file size check
// fails before loading.
const char* const kSizeMessage = "Unexpected row and column sizes.  Check your input files.";

// Positions set here are what GAP_PROCESSOR reads from the gap form when a fill starts. Threshold
// 1 makes only pixels of value 0 count as gaps, since the test is "below the threshold". Extent 10
// gives a window of 20 x 20 pixels, from 10 before the pixel to 9 after it.
std::vector<ControlSetting> presets(Fill fill) {
  std::vector<ControlSetting> rows = {
      {.control = "gapSearchExtentsTrackBar", .max = 30, .position = 10},
      {.control = "gapThresholdTrackBar", .max = 255, .position = 1},
      {.control = "ScaleFactorTrackBar", .visible = false},
      {.control = "ScaleFactorLabel", .visible = false},
      {.control = "OutputFloatToFileCheckBox", .visible = false},
      {.control = "LandsatGroupBox", .visible = false},
      {.control = "colorImageCheckBox", .visible = false},
  };
  // For Hayes the track bar is a radius with both ends excluded: at 3, a gap pixel whose no-gap
  // value is 100 gathers window pixels whose no-gap values are 98 to 102.
  if (fill == Fill::hayes) {
    rows.push_back({.control = "comparisonRadiusTrackBar", .min = 0, .max = 255, .position = 3});
  } else {
    // The TERAS fill reads the same track bar as an upper cutoff, hence the new caption: at 150,
    // window positions whose no-gap value is above 150 stay out of the regression.
    rows.push_back({.control = "Label3", .caption = "Cloud Saturation Cutoff"});
    rows.push_back({.control = "comparisonRadiusTrackBar", .max = 255, .position = 150});
    rows.push_back({.control = "Label4", .visible = false});
  }
  return rows;
}

bool isTif(const std::string& e) { return e == ".tif" || e == ".TIF"; }
bool isBitmap(const std::string& e) { return e == ".bmp" || e == ".jpg"; }

// Reads slot 1 without the options dialog's chain and slot 2 with it when
// the main window asks for processing; stops at the first slot not loaded.
bool loadPair(W& w, const std::function<bool()>& load1, const std::function<bool()>& load2) {
  const bool processing = w.imageProcessingCheck->Checked();
  if (processing) w.imageProcessingCheck->setChecked(false);
  const bool first = load1();
  w.Memo1->Lines->Add(w.fileNameSlots[0]);
  if (processing) {
    // The check goes back on even when slot 1 failed, so the user's setting survives. The dialog
    // opens only if slot 1 loaded, because its choices are for the slot 2 load that follows.
    w.imageProcessingCheck->setChecked(true);
    if (first) imageProcessingInputBox->ShowModal();
  }
  if (!first) return false;
  const bool second = load2();
  w.Memo1->Lines->Add(w.fileNameSlots[1]);
  return second;
}

// Zero sizes fail too, so two slots that were both left empty do not pass as a matching pair.
bool sizesMatch(const W& w) {
  return w.bandSlot1Rows == w.bandSlot2Rows && w.bandSlot1Columns == w.bandSlot2Columns &&
         w.bandSlot1Rows > 0 && w.bandSlot1Columns > 0;
}

// The transfer fill first matches the no-gap band's histogram to the gap band's.
// Levels the match sends to 0 (those below the lower cutoff, or matched to the
// gap band's empty pixels) keep their own level: 0 would leave a gap unfilled
// where the no-gap band has data.
void matchNoGapBand(W& w, unsigned char** gap, unsigned char** fill, int rows, int columns) {
  if (!imageProcessingInputBox->nonlinearHistogramAdjustButton->Checked()) return;
  // A copy is needed because matchHistogram8 rewrites the no-gap band in place. The casts to
  // size_t come before the product, so a large image does not overflow int.
  std::vector<unsigned char> levels(size_t(rows) * size_t(columns));
  for (int r = 0; r < rows; ++r) std::copy_n(fill[r], columns, levels.begin() + ptrdiff_t(r) * columns);
  currentGraphicsProcessor = new graphicsProcessor;
  currentGraphicsProcessor->matchHistogram8(fill, gap, rows, columns, rows, columns);
  // A pixel of level 12 that the match turned into 0 gets its 12 back, while one that was 0 before
  // the match stays 0. transferFillGaps skips zeros in the no-gap band, so without this step such
  // a gap would stay open.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      if (fill[r][c] == 0) fill[r][c] = levels[size_t(r) * size_t(columns) + size_t(c)];
  w.setHistogramFormUsed(true);
  if (imageProcessingInputBox->showHistogramFormCheckBox->Checked()) imageops::showHistogramForm();
  delete currentGraphicsProcessor;
  currentGraphicsProcessor = nullptr;
}

// Fills gap from fill in place and draws the result into TImageForm.
void fillAndDraw(W& w, Fill fill, unsigned char** gap, unsigned char** noGap, int rows, int columns,
                 const std::function<void()>& releaseNoGap) {
  // Matching has to come first, so that the levels transferFillGaps copies into the gaps are
  // already the matched ones.
  if (fill == Fill::transfer) matchNoGapBand(w, gap, noGap, rows, columns);
  gapProcessor = new GAP_PROCESSOR;
  if (fill == Fill::transfer) gapProcessor->transferFillGaps(gap, noGap, rows, columns);
  if (fill == Fill::hayes) gapProcessor->scanAndFillGaps8(gap, noGap, rows, columns);
  if (fill == Fill::teras) gapProcessor->performLocalOptimization(gap, noGap, rows, columns);
  // The callback exists because the owners differ: the GeoTIFF path frees through its controller,
  // the other two through releaseRows. The band is freed before the bitmap is built, so nothing
  // after this call may read noGap.
  releaseNoGap();
  gapProcessor->displayInImageForm(gap, rows, columns);
  delete gapProcessor;
  gapProcessor = nullptr;
  ImageForm->Show();
  enableMenuItems(w, {"jpg1", "bmp3", "GeoTiff1", "Close1"});
  if (fill != Fill::transfer) enableMenuItems(w, {"png2"});
  w.imageFormShown[Session::imageFormIndex] = true;
  w.imageFormShown[Session::imageForm2Index] = true;
}

void geoTiffPath(W& w, Fill fill) {
  // Probing comes before the controller is created, so this early return has nothing to free.
  if (!w.probeGrayTiffs({1, 2}, ProbedDepth::eightOrSixteen)) {
    Refuse("The grayscale images are not acceptable TIF format! Check your input files.");
    return;
  }
  w.use8BitDisplayBitmaps = true;
  w.Memo1->Lines->Add(w.fileNameSlots[0]);
  // The controller must exist before loadPair runs, because the two slot loaders leave their
  // arrays in its band1Array and band2Array.
  geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
  GEOTIFF_FILE_CONTROLLER& controller = *geotiffFileController;
  const bool loaded = loadPair(
      w, [&] { return w.loadGeoTiffSlot1(); }, [&] { return w.loadGeoTiffSlot2(); });
  // The loaders' sizes are those of the arrays they left, reduced or not.
  w.currentRows = w.bandSlot1Rows;
  w.currentColumns = w.bandSlot1Columns;
  if (!loaded || !controller.band1Array || !controller.band2Array) {
    EndCommandEarly();
  } else if (!sizesMatch(w)) {
    Refuse(kSizeMessage);
  } else {
    Application->setCursor(crHourGlass);
    fillAndDraw(w, fill, controller.band1Array, controller.band2Array, w.bandSlot1Rows,
                w.bandSlot1Columns, [&] {
                  controller.releaseBandArray8(controller.band2Array, w.bandSlot2Rows);
                  // Clearing the pointer stops the cleanup after the branches from releasing the
                  // same array a second time.
                  controller.band2Array = nullptr;
                });
    w.fileCounter = 0;
    w.grayscaleCheck->setChecked(false);
    w.showCoordinateReadouts();
  }
  // Still set here when the run was refused or ended early, since the fill's callback did not run
  // then.
  if (controller.band2Array) controller.releaseBandArray8(controller.band2Array, w.bandSlot2Rows);
  controller.band2Array = nullptr;
  w.fileCounter = 0;
  w.findMenuItem("Close1")->setEnabled(true);
  // The gap band is freed only now because the display step draws from it. The release goes
  // through the controller, so it must come before the delete.
  if (controller.band1Array) controller.releaseBandArray8(controller.band1Array, w.bandSlot1Rows);
  controller.band1Array = nullptr;
  delete geotiffFileController;
  geotiffFileController = nullptr;
}

void bitmapPath(W& w, Fill fill) {
  inputBmpImage = new CREATE_BMP_IMAGE;
  // Success is judged by these pointers being non-null after loading, so a pointer left from an
  // earlier run would pass for a loaded band.
  w.bandSlot1Bytes = w.bandSlot2Bytes = nullptr;
  const bool loaded = loadPair(
      w, [&] { return w.loadBitmapSlot1(), w.bandSlot1Bytes != nullptr; },
      [&] { return w.loadBitmapSlot2(), w.bandSlot2Bytes != nullptr; });
  w.currentRows = w.bandSlot1Rows;
  w.currentColumns = w.bandSlot1Columns;
  if (!loaded) {
    EndCommandEarly();
  } else if (!sizesMatch(w)) {
    Refuse(kSizeMessage);
  } else {
    fillAndDraw(w, fill, w.bandSlot1Bytes, w.bandSlot2Bytes, w.bandSlot1Rows, w.bandSlot1Columns,
                [&] { releaseRows(w.bandSlot2Bytes, w.bandSlot2Rows); });
    showReadoutLabels(w);
  }
  // Refusals and early ends come through here as well, when one band or both may still be loaded.
  releaseRows(w.bandSlot2Bytes, w.bandSlot2Rows);
  releaseRows(w.bandSlot1Bytes, w.bandSlot1Rows);
  delete inputBmpImage;
  inputBmpImage = nullptr;
}

// The pair sized against the scene's metadata; each band is then as large
// as the array its loader left (both reduced alike when resampling is on).
void l1gPath(W& w, Fill fill) {
  inputBmpImage = new CREATE_BMP_IMAGE;
  l1gReader = new L1G_READER;
  w.bandSlot1Bytes = w.bandSlot2Bytes = nullptr;
  w.l1gMetadataOk = w.loadL1gMetadata();
  const int lines = w.l1gBandLines, samples = w.l1gBandSamples;
  w.currentRows = w.bandSlot1Rows = lines;
  w.currentColumns = w.bandSlot1Columns = samples;
  // Slot 2 has no size until its loader returns one; slot 1 starts with the size given by the
  // metadata.
  w.bandSlot2Rows = w.bandSlot2Columns = 0;
  const std::string* f = w.fileNameSlots;
  // Both files are checked against the metadata's lines and samples before either is read, and the
  // run goes on only if the metadata itself loaded.
  if (l1gReader->hasBandSize(f[0], lines, samples) && l1gReader->hasBandSize(f[1], lines, samples) &&
      w.l1gMetadataOk) {
    if (!l1gReader->checkBandFileSizes2(f[0], f[1])) {
      Refuse(kSizeMessage);
    } else {
      BandSize gap, noGap;
      // A slot counts as loaded when its loader returns more than 0 rows. The captured sizes then
      // replace the metadata's.
      const bool loaded = loadPair(
          w, [&] { return (gap = loadL1gSlotSized(w, 1)).rows > 0; },
          [&] { return (noGap = loadL1gSlotSized(w, 2)).rows > 0; });
      // From here the slot sizes describe the arrays in memory, so the size check, the fill and
      // the row releases at the end all work with the reduced size when resampling is on.
      w.bandSlot1Rows = gap.rows;
      w.bandSlot1Columns = gap.columns;
      w.bandSlot2Rows = noGap.rows;
      w.bandSlot2Columns = noGap.columns;
      if (!loaded) {
        EndCommandEarly();
      } else if (!sizesMatch(w)) {
        Refuse(kSizeMessage);
      } else {
        fillAndDraw(w, fill, w.bandSlot1Bytes, w.bandSlot2Bytes, gap.rows, gap.columns,
                    [&] { releaseRows(w.bandSlot2Bytes, noGap.rows); });
        imageProcessingInputBox->setGapFillChannelMode(false);
        w.showCoordinateReadouts();
      }
    }
  } else {
    // Files shorter than the metadata's size end the run without a word.
    EndCommandEarly();
  }
  releaseRows(w.bandSlot2Bytes, w.bandSlot2Rows);
  releaseRows(w.bandSlot1Bytes, w.bandSlot1Rows);
  delete l1gReader;
  l1gReader = nullptr;
  delete inputBmpImage;
  inputBmpImage = nullptr;
}

// Both files must belong to the same group: a .bmp goes with a .jpg, but a .tif with a .bmp is
// refused. The comparison is exact, letter case included.
void runPath(W& w, Fill fill) {
  const std::string& e1 = w.extensionSlots[0];
  const std::string& e2 = w.extensionSlots[1];
  if (isTif(e1) && isTif(e2)) {
    geoTiffPath(w, fill);
  } else if (isBitmap(e1) && isBitmap(e2)) {
    bitmapPath(w, fill);
  } else if (e1 == ".L1G" && e2 == ".L1G") {
    l1gPath(w, fill);
  } else {
    Refuse(kUnknownType);
  }
}

// Prepares the options dialog before runPath, because loadPair may open it between the two loads.
void startFill(W& w) {
  w.disableTwoBandMenus();
  imageProcessingInputBox->setGapFillChannelMode(true);
  imageProcessingInputBox->lowerCutoffTrackBar->setPosition(20);
}

// The pending reset is carried out once and its flag cleared. twoFileGapFill calls this only after
// the gap form is accepted, so a cancelled run leaves the reset pending.
void takeInputBoxReset(W& w) {
  if (w.inputBoxResetPending) imageProcessingInputBox->resetColorDefaults();
  w.inputBoxResetPending = false;
}

// Runs after a finished, refused or cancelled fill alike, so the hourglass cursor that geoTiffPath
// sets is put back here. ImageForm is left out of the windows closed because it shows the result.
void endSteps(W& w, int64_t start) {
  w.fileCounter = 0;
  Application->setCursor(crDefault);
  for (TForm* window : {static_cast<TForm*>(ImageForm2), static_cast<TForm*>(ImageForm3),
                        static_cast<TForm*>(ImageForm4), static_cast<TForm*>(RGBForm)})
    window->Close();
  // The reset has to wait until the fill is over: matchNoGapBand and transferFillGaps read their
  // settings from this dialog's controls.
  if (!imageProcessingInputBox->saveSettingsCheckbox->Checked())
    imageProcessingInputBox->resetAllDefaults();
  w.findMenuItem("ComputeRunningAverage1")->setEnabled(true);
  w.findMenuItem("Open1")->setEnabled(false);
  w.imageProcessingCheck->Hide();
  w.resamplingCheckBox->Hide();
  logElapsedTime(w, start);
}

}  // namespace

// Mode 1 runs Hayes and mode 2 TERAS; another value returns before menus or forms are touched.
void TMainWindow::twoFileGapFill(int mode) {
  if (mode != 1 && mode != 2) return;
  const Fill fill = mode == 1 ? Fill::hayes : Fill::teras;
  if (informationMessagesOn) ShowMessage(kInputOrderHint);
  const int64_t start = processorClock();
  startFill(*this);
  // Applied before the form opens, so the user starts from the presets and the fill reads whatever
  // positions the user leaves.
  applyControlSettings(gapForm, presets(fill));
  gapForm->ShowModal();
  if (gapForm->getAccepted()) {
    takeInputBoxReset(*this);
    runPath(*this, fill);
  } else {
    EndCommandEarly();
  }
  endSteps(*this, start);
  // Comes last because the fill reads the gap form's track bars; resetting before runPath returns
  // could lose the user's positions.
  resetGapDataForm();
}

// The transfer fill takes its threshold from the options dialog, not from the gap form, so no form
// is shown first and there is no accept step.
void TMainWindow::GapFillETM1Click(TObject*) {
  if (informationMessagesOn) ShowMessage(kInputOrderHint);
  resetGapDataForm();
  const int64_t start = processorClock();
  startFill(*this);
  // The user cannot toggle the check during the run, but loadPair still reads and switches its
  // checked state.
  imageProcessingCheck->setEnabled(false);
  takeInputBoxReset(*this);
  runPath(*this, Fill::transfer);
  endSteps(*this, start);
}

void TMainWindow::TwoFilesClick(TObject*) {
  resetGapDataForm();
  twoFileGapFill(1);
}

void TMainWindow::TwoFile1Click(TObject*) {
  resetGapDataForm();
  twoFileGapFill(2);
}

namespace {

// No band is filled here: the function sets the batch form's mode, shows it, and updates the menus
// once it closes. The item name is that of the calling menu entry, which is disabled first.
void batchGapFill(W& w, const char* item, bool teras) {
  w.findMenuItem(item)->setEnabled(false);
  if (w.informationMessagesOn)
    ShowMessage(std::string(teras ? "IMPORTANT - " : "") +
                "This utility wants bands input in this order: band1 gap, band1 no gap; band2 "
                "gap, band2 no gap; band3 gap, band3 no gap");
  w.resetGapDataForm();
  const int64_t start = processorClock();
  w.disableThreeBandMenus();
  // Form11 is a shared form that keeps its modes between uses, so these are switched off before a
  // gap-fill mode is set.
  Form11->setRgbCompositeMode(false);
  Form11->setStandardFourFileMode(false);
  if (teras) {
    Form11->setHayesGapFillMode(false);
    Form11->setTerasGapFillMode(true);
  } else {
    Form11->setHayesGapFillMode(true);
  }
  // The call blocks until the form closes, so the menu changes below take effect only after the
  // batch dialog is done.
  Form11->ShowModal();
  enableMenuItems(w, {"BatchProcessRGBTrueColorCompositeETM1", "BatchProcessPanSharpenFiles1"},
                  false);
  Form11->AddFileButton->setEnabled(true);
  enableMenuItems(w,
                  {"Open1", "LandsatBandCombination", "SPOTBandCombination", "ASTERBandCombination",
                   "NAPPBandCombination", "SubsetThreeBands1", "ResizeThreeImages1"},
                  false);
  logElapsedTime(w, start);
}

}  // namespace

void TMainWindow::BatchProcess1Click(TObject*) { batchGapFill(*this, "BatchProcess1", false); }

void TMainWindow::BatchProcess2Click(TObject*) { batchGapFill(*this, "BatchProcess2", true); }
