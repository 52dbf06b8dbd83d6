// One group of six bands (band 1, 2, 3 each with gaps, then without) filled
// pair by pair with the Hayes scan or the TERAS regression and written one
// file a band.
#include <memory>
#include <vector>

#include "app/ControlSettings.h"
#include "app/GapForm.h"
#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "batch/BatchGroup.h"
#include "batch/BatchLoaders.h"
#include "batch/BatchRunSteps.h"
#include "batch/BatchRunners.h"
#include "batch/BatchWriters.h"
#include "display/ImageForm.h"
#include "gapfill/GapProcessor.h"
#include "batch/BatchForm.h"
#include "platform/Clock.h"
#include "raster/tiff/GeotiffFileController.h"

namespace {

// One text serves for pairs that differ in size, bands that could not be loaded and groups that
// are not TIFF.
const char* const kSizeMessage = "Unexpected row and column sizes.  Check your input files.";

using Loader = bool (*)(TForm11&, const std::string&);

// A band pair: the gap band's and the reference band's slots and loaders, and
// the band number in the output name.
struct GapPair {
  // Slots count from 1 as in the form's arrays, so a slot's path is group.names[slot - 1].
  int gapSlot, referenceSlot;
  Loader loadGap, loadReference;
  int bandNumber;
};

// The pairs are worked in this order, band 3 first and band 1 last. The first row reads names[4]
// as the gap band and names[5] as its reference and writes band 3. writeFilledBand relies on band
// 1 being last.
const GapPair kPairs[] = {
    {5, 6, loadTiffSlot5, loadTiffSlot6, 3},
    {3, 4, loadTiffSlot3, loadTiffSlot4As8Bit, 2},
    {1, 2, loadTiffSlot1, loadTiffSlot2, 1},
};

// Both methods share one form, so each needs its own starting values: comparisonRadiusTrackBar
// starts at 3 for Hayes and at 150 for the regression, both within 0 to 255. The regression also
// relabels Label3 and hides two more controls.
std::vector<ControlSetting> gapFormPresets(bool hayes) {
  std::vector<ControlSetting> rows;
  if (hayes) {
    rows = {{.control = "gapSearchExtentsTrackBar", .position = 12},
            {.control = "gapThresholdTrackBar", .position = 1},
            {.control = "comparisonRadiusTrackBar", .min = 0, .max = 255, .position = 3},
            {.control = "ScaleFactorTrackBar", .visible = false},
            {.control = "ScaleFactorLabel", .visible = false}};
  } else {
    rows = {{.control = "Label3", .caption = "Cloud Saturation Cutoff"},
            {.control = "gapSearchExtentsTrackBar", .max = 63, .position = 3},
            {.control = "comparisonRadiusTrackBar", .min = 0, .max = 255, .position = 150},
            {.control = "gapThresholdTrackBar", .position = 1},
            {.control = "colorImageCheckBox", .visible = false},
            {.control = "ScaleFactorTrackBar", .visible = false},
            {.control = "Label4", .visible = false},
            {.control = "ScaleFactorLabel", .visible = false}};
  }
  rows.push_back({.control = "OutputFloatToFileCheckBox", .visible = false});
  rows.push_back({.control = "LandsatGroupBox", .visible = false});
  return rows;
}

// The filled band by the output suffix.
bool writeFilledBand(TForm11& form, const GapPair& pair, unsigned char** band, int rows,
                     int columns) {
  TMainWindow& w = *MainWindow;
  const std::string& suffix = form.outputSuffix;
  // Suffixes are compared exactly as typed. One that matches no branch is reported, and the pair
  // counts as not written.
  if (suffix == ".tif" || suffix == ".TIF") {
    // Every pair hands over its own size and the run's georeference.
    w.setSlot1Rows(rows);
    // The GeoTIFF save goes through the main window and is not handed band, rows or columns, so
    // these values must be set before saveBandGeoTiffRun is called.
    w.setSlot1Columns(columns);
    w.setUpperLeftX(form.upperLeftX);
    w.setUpperLeftY(form.upperLeftY);
    w.setPixelScaleX(form.pixelScaleX);
    w.setPixelScaleY(form.pixelScaleY);
    w.setBitsPerSample(form.bitsPerSample);
    // runBatchGapFill clears this flag before the first pair, and it is set only for band 1, the
    // last in kPairs. Reordering the pairs would set it while bands are still to be written.
    if (pair.bandNumber == 1) w.setFreeGeoKeysAfterWrite(true);
    form.Memo1->Lines->Add(" ");
    return saveBandGeoTiffRun(form);
  }
  if (suffix == ".jpg") return saveGrayJpegRun(form, band, rows, columns);
  if (suffix == ".png") return saveGrayPngRun(form, band, rows, columns);
  ShowMessage("Unexpected file suffix");
  return form.logGroupFailed("(unexpected output suffix " + suffix + ")");
}

// One pair loaded, filled, shown and written; false when it was refused or not written.
bool fillPair(TForm11& form, const BatchGroup& group, const GapPair& pair, bool hayes) {
  TMainWindow& w = *MainWindow;
  form.gapOutputBandNumber = pair.bandNumber;
  // Each pair gets a new controller, so nothing read for the previous pair's files carries over.
  batchGeotiffFileController = std::make_unique<GEOTIFF_FILE_CONTROLLER>();
  const std::string& gapPath = group.names[size_t(pair.gapSlot - 1)];
  const std::string& referencePath = group.names[size_t(pair.referenceSlot - 1)];
  // The reference is not loaded when the gap band fails. The slot sizes are then no guide, which
  // is why loaded is tested first below.
  const bool loaded = pair.loadGap(form, gapPath) && pair.loadReference(form, referencePath);
  const int rows = form.slotRows[size_t(pair.gapSlot)];
  const int columns = form.slotColumns[size_t(pair.gapSlot)];
  // Both bands must have the same rows and columns, because the fill gets a single size for the
  // two. A gap band of 7000 by 8000 with a reference of 7000 by 7990 is refused.
  if (!loaded || rows <= 0 || columns <= 0 || rows != form.slotRows[size_t(pair.referenceSlot)] ||
      columns != form.slotColumns[size_t(pair.referenceSlot)]) {
    ShowMessage(kSizeMessage);
    feedback().setMenuItemEnabled("Open1", false);
    feedback().setMenuItemEnabled("Close1", true);
    releaseBatchGroup(form);
    return form.logGroupFailed("(band " + std::to_string(pair.bandNumber) + ": " + gapPath +
                               " and " + referencePath + " differ in size or could not be read)");
  }
  unsigned char** gap = form.bandArrays[size_t(pair.gapSlot)];
  unsigned char** reference = form.bandArrays[size_t(pair.referenceSlot)];
  GAP_PROCESSOR processor;
  // The form's pointer refers to a local object, so it is set back to null below before the
  // processor goes out of scope.
  form.gapProcessorMember = &processor;
  unsigned char** filled = hayes ? processor.scanAndFillGaps8(gap, reference, rows, columns)
                                 : processor.performLocalOptimization(gap, reference, rows, columns);
  // The result takes the gap band's slot, so whatever reads bandArrays from here on finds the
  // filled band.
  form.bandArrays[size_t(pair.gapSlot)] = filled;
  processor.displayInImageForm(filled, rows, columns);
  form.gapProcessorMember = nullptr;
  feedback().setMenuItemEnabled("Close1", true);
  w.grayscaleCheck->setChecked(false);
  const bool written = writeFilledBand(form, pair, filled, rows, columns);
  // The release must follow the write, which still reads the filled rows; the result is kept in
  // written until then.
  releaseBatchGroup(form);
  return written;
}

// The end of every gap-fill run: one group only, the dialogs back to their defaults.
void finishGapFill(TForm11& form, const BatchGroup& group) {
  TMainWindow& w = *MainWindow;
  // A group that starts at entry 0 ends the batch at entry 6: with 12 files listed, entries 6 to
  // 11 are logged as not processed. With six, the call only zeroes fileCount.
  form.endBatch(group.firstIndex + group.size, "a gap fill batch fills one group of six");
  ImageForm->Close();
  if (!imageProcessingInputBox->saveSettingsCheckbox->Checked())
    imageProcessingInputBox->resetAllDefaults();
  feedback().setMenuItemEnabled("Open1", false);
  w.imageProcessingCheck->setVisible(false);
  w.resamplingCheckBox->setVisible(false);
  w.resetGapDataForm();
}

}  // namespace

// Shows the gap form, prepares the main window and fills the three pairs. Mode 1 selects the Hayes
// scan, any other value the regression. Refused and cancelled runs also reach finishGapFill, and
// the result is true only when all three bands were written.
bool runBatchGapFill(TForm11& form, const BatchGroup& group, int mode) {
  TMainWindow& w = *MainWindow;
  const bool hayes = mode == 1;
  form.gapOutputBandNumber = 3;
  imageProcessingInputBox->setGapFillChannelMode(true);
  imageProcessingInputBox->lowerCutoffTrackBar->setPosition(20);
  applyControlSettings(gapForm, gapFormPresets(hayes));
  const bool accepted = gapForm->ShowModal() == mrOk && gapForm->getAccepted();
  bool written = false;
  if (!accepted) {
    form.logGroupFailed("(the gap data form was cancelled)");
  } else {
    // Cleared before the input box can open, so the test below does not act on a request left from
    // earlier.
    w.setInputBoxResetPending(false);
    w.setFreeGeoKeysAfterWrite(false);
    if (w.imageProcessingCheck->Checked()) {
      w.imageProcessingCheck->setChecked(false);
      imageProcessingInputBox->ShowModal();
    }
    if (w.getInputBoxResetPending() != 0) imageProcessingInputBox->resetColorDefaults();
    // The clock is read after the dialogs have closed, so the logged time leaves out the time
    // spent in them.
    const int64_t start = processorClock();
    if (!groupIsTiff(group)) {
      // Headerless L1G pairs have nothing to fill from here.
      const bool l1g = group.extensions[0] == ".L1G" && group.extensions[1] == ".L1G";
      if (l1g)
        EndCommandEarly();
      else
        Refuse(kSizeMessage);
      form.logGroupFailed("(gap fill takes six GeoTIFF bands)");
    } else if (!probeFirstBand(form, group)) {
      Refuse("The grayscale images are not acceptable TIF format! Check your input files.");
      feedback().setMenuItemEnabled("Open1", false);
      feedback().setMenuItemEnabled("Close1", true);
      form.logGroupFailed("(" + group.names[0] + " is no 8- or 16-bit gray TIFF band)");
    } else {
      // The flag is on only while the pairs are worked and is cleared again after the loop.
      w.setUse8BitDisplayBitmaps(true);
      written = true;
      // fillPair stands left of the &&, so the remaining pairs are still tried after one fails. If
      // only band 2 fails, bands 3 and 1 are still written and the result is false.
      for (const GapPair& pair : kPairs) written = fillPair(form, group, pair, hayes) && written;
      form.Memo1->Lines->Add(elapsedTimeLine(start));
      form.Memo1->Lines->Add(" ");
      feedback().setMenuItemEnabled("Close1", true);
      w.setUse8BitDisplayBitmaps(false);
    }
  }
  finishGapFill(form, group);
  return written;
}
