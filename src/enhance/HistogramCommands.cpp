// Pre Process | Histogram Equalize, Histogram Match, Compute Single
// Histogram, Compare Two Histograms and Compute Pearson's Correlation
// Coefficient on band slots 1 and 2.
#include <string>

#include "app/CommandRun.h"
#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "display/DisplayCommandSteps.h"
#include "enhance/EnhanceCommandFrame.h"
#include "enhance/HistogramForm.h"
#include "imageops/GraphicsProcessor.h"
#include "platform/Clock.h"
#include "platform/TextConversions.h"
#include "raster/tiff/GeotiffFileController.h"

using namespace enhance;

namespace {

// Used as an index into steps, so the enumerators and the table rows must keep the same order.
enum class Command { equalize, match, single, compare, pearson };

// Which of the shared opening and closing steps a command runs.
struct Steps {
  // The rows of steps fill these flags by position; a flag added or moved here has to be added or
  // moved in every row.
  bool elapsedTime, groupBox6, disableTwoBandMenus, uncheckHighlights, disableIntensityArray,
      fullCutoffs;
  bool closeWindows, resetDefaults, runningAverage, hideChecks;
};

// The compare row, for instance, logs the elapsed time, disables the two-band menus, unchecks the
// highlights box, disables the intensity array combo box and hides the check boxes at the end.
const Steps steps[] = {
    /* equalize */ {true, false, false, true, false, false, false, true, false, false},
    /* match */ {false, true, true, true, false, false, true, true, true, true},
    /* single */ {false, false, false, false, false, true, false, true, false, false},
    /* compare */ {true, false, true, true, true, false, false, false, false, true},
    /* pearson */ {false, false, true, true, false, false, false, false, false, true},
};

void opening(TMainWindow& w, const Steps& s) {
  TimageProcessingInputBox* box = imageProcessingInputBox;
  if (s.groupBox6) box->GroupBox6->setVisible(true);
  if (s.disableTwoBandMenus) w.disableTwoBandMenus();
  if (s.uncheckHighlights) box->removeHighlightsCheckBox->setChecked(false);
  if (s.disableIntensityArray) box->intensityArrayComboBox->setEnabled(false);
  // A pending reset is carried out once: the flag is cleared here, so the next command does not
  // reset the colours unless the flag is set again.
  if (w.inputBoxResetPending) box->resetColorDefaults();
  w.inputBoxResetPending = false;
  // Comes after the colour reset, so the range 0 to 255 stands whatever that reset sets.
  if (s.fullCutoffs) {
    box->upperCutoffTrackBar->setPosition(255);
    box->lowerCutoffTrackBar->setPosition(0);
  }
}

// Runs after the body, also when the body stopped early, so it cannot assume that a controller was
// made or a result shown.
void closing(TMainWindow& w, const Steps& s, int64_t start) {
  TimageProcessingInputBox* box = imageProcessingInputBox;
  // Null unless a TIFF got as far as its controller; deleting null does nothing. Clearing the
  // global keeps later code from using a deleted object.
  delete geotiffFileController;
  geotiffFileController = nullptr;
  // With closeWindows the ending is left to closeTwoFileCommand, so resetDefaults and hideChecks
  // count only in the other branch.
  if (s.closeWindows) {
    closeTwoFileCommand(w);
  } else {
    w.fileCounter = 0;
    defaultCursor();
    if (s.resetDefaults && !box->saveSettingsCheckbox->Checked()) box->resetAllDefaults();
    enableMenuItems(w, {"Open1"}, false);
    if (s.hideChecks) {
      w.imageProcessingCheck->Hide();
      w.resamplingCheckBox->Hide();
      box->setGapFillChannelMode(false);
      // Undoes the unchecking in opening for compare and pearson, the two commands that get here.
      box->removeHighlightsCheckBox->setChecked(true);
    }
  }
  // Logged last, so the time also covers releasing the bands and the closing steps.
  if (s.elapsedTime) logElapsedTime(w, start);
}

// Slot 1 read for the one-band commands; false when the command ended early.
bool readOneBand(TMainWindow& w, Command command, Bands& bands) {
  const Path path = choosePath(w, {1}, grayPaths);
  if (path == Path::none) {
    Refuse(unrecognizedType);
    return false;
  }
  if (path == Path::tiff) {
    log(w, w.fileNameSlots[0]);
    if (!isGrayTiff(w)) {
      Refuse(command == Command::equalize
                 ? "This does not appear to be an acceptable grayscale image"
                 : "This does not appear to be a grayscale image");
      return false;
    }
    // Made only after the grayscale test, so a refused TIFF leaves no new controller behind.
    // closing deletes it.
    geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
  } else if (command == Command::equalize) {
    // Set only for equalize, which goes on to show a result picture; single just measures the
    // band.
    w.photometric = 1;
  }
  // filled is asked only once the load has succeeded.
  const bool read = loadBands(w, path, 1, bands, path != Path::tiff) && bands.filled(1, false);
  hourglass();
  if (!read) EndCommandEarly();
  return read;
}

// Slots 1 and 2; Histogram Match reads the reference without the processing
// chain and shows the options dialog before the band it adjusts.
bool readTwoBands(TMainWindow& w, Command command, Bands& bands) {
  const Path path = choosePath(w, {1, 2}, grayPaths);
  if (path == Path::none) {
    Refuse(unrecognizedType);
    return false;
  }
  if (path == Path::tiff) {
    if (!isGrayTiff(w)) {
      Refuse(incorrectTiff);
      return false;
    }
    log(w, w.fileNameSlots[0]);
    geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
  } else if (command == Command::match) {
    w.photometric = 1;
  }
  bool read;
  // Two one-slot loads replace loadBands here, so that the check box can be off for the reference
  // and on again for the adjusted band.
  if (command == Command::match && w.imageProcessingCheck->Checked()) {
    w.imageProcessingCheck->setChecked(false);
    Bands reference;
    read = loadSlots(w, path, {1}, reference);
    w.imageProcessingCheck->setChecked(true);
    imageProcessingInputBox->ShowModal();
    Bands adjusted;
    // After a failed reference the second load is skipped and read stays false.
    read = read && loadSlots(w, path, {2}, adjusted);
    // Each one-slot load fills index 0, so the adjusted band is moved to index 1: reference at 0,
    // adjusted at 1, as the bodies expect. This happens after a failed read too, so that the
    // caller's bands holds whatever was loaded and histogramCommand can release it.
    bands = reference;
    bands.bytes[1] = adjusted.bytes[0];
    bands.words[1] = adjusted.words[0];
    bands.rows[1] = adjusted.rows[0];
    bands.columns[1] = adjusted.columns[0];
    bands.count = 2;
  } else {
    read = loadBands(w, path, 2, bands);
  }
  // A failed load and a missing band end in the same refusal below.
  if (read && bands.filled(2, false)) return true;
  Refuse(unexpectedSizes);
  return false;
}

// The ending for commands that measure and show no result picture; the two resets apply to TIFF
// input only.
void afterMeasured(TMainWindow& w, const Bands& bands) {
  if (bands.path == Path::tiff) {
    w.fileCounter = 0;
    w.grayscaleCheck->setChecked(false);
  }
  enableMenuItems(w, {"Close1"});
}

void equalize(TMainWindow& w, Bands& bands) {
  if (!readOneBand(w, Command::equalize, bands)) return;
  graphicsProcessor processor;
  // Works in place: the buffer handed in is the one shown next.
  processor.equalizeHistogram8(bands.bytes[0], bands.rows[0], bands.columns[0]);
  if (showGrayResult(w, bands.bytes[0], bands.rows[0], bands.columns[0]))
    finishGrayResult(w, bands.path);
}

void single(TMainWindow& w, Bands& bands) {
  if (!readOneBand(w, Command::single, bands)) return;
  graphicsProcessor processor;
  processor.computeHistogram8(bands.bytes[0], bands.rows[0], bands.columns[0]);
  w.histogramInputShown = true;
  if (bands.path == Path::tiff) afterMeasured(w, bands);
}

void match(TMainWindow& w, Bands& bands) {
  if (!readTwoBands(w, Command::match, bands)) return;
  hourglass();
  TimageProcessingInputBox* box = imageProcessingInputBox;
  graphicsProcessor processor;
  const bool nonlinear = box->nonlinearHistogramAdjustButton->Checked();
  const bool linear = box->linearHistogramAdjustButton->Checked();
  // The band to change is passed first and the reference second, each with its own size, so the
  // two may differ. With neither button checked the band is shown as it was loaded.
  if (nonlinear)
    processor.matchHistogram8(bands.bytes[1], bands.bytes[0], bands.rows[1], bands.columns[1],
                              bands.rows[0], bands.columns[0]);
  if (linear)
    processor.matchMeanAndSigma8(bands.bytes[1], bands.bytes[0], bands.rows[1], bands.columns[1],
                                 bands.rows[0], bands.columns[0]);
  // The output flag and the histogram window depend on an adjustment having run.
  if (nonlinear || linear) {
    w.histogramOutputShown = true;
    if (box->showHistogramFormCheckBox->Checked()) histogramForm->Show();
  }
  if (showGrayResult(w, bands.bytes[1], bands.rows[1], bands.columns[1]))
    finishGrayResult(w, bands.path);
}

void compare(TMainWindow& w, Bands& bands) {
  if (!readTwoBands(w, Command::compare, bands)) return;
  hourglass();
  graphicsProcessor processor;
  // Slot 2 goes first and slot 1 second, the same order as in match.
  processor.compareHistograms8(bands.bytes[1], bands.bytes[0], bands.rows[1], bands.columns[1],
                               bands.rows[0], bands.columns[0]);
  w.histogramReferenceShown = true;
  afterMeasured(w, bands);
}

void pearson(TMainWindow& w, Bands& bands) {
  if (!readTwoBands(w, Command::pearson, bands)) return;
  // The coefficient pairs pixels at the same row and column; bands of 100 x 100 and 100 x 120
  // would leave pixels without a partner.
  if (!bands.sameSize(2))
    return Refuse("Pearson's coefficient only makes sense for images that are the same size.");
  hourglass();
  const int rows = bands.rows[0], columns = bands.columns[0];
  graphicsProcessor processor;
  log(w, "  ");
  // A band of one level has no deviation, and so no coefficient.
  const bool flat = processor.minValue8(bands.bytes[0], rows, columns) ==
                        processor.maxValue8(bands.bytes[0], rows, columns) ||
                    processor.minValue8(bands.bytes[1], rows, columns) ==
                        processor.maxValue8(bands.bytes[1], rows, columns);
  // If a band is 7 throughout, its minimum and maximum are both 7 and its deviation is 0, by which
  // the formula would have to divide.
  if (flat) {
    log(w, "Pearson's coefficient is undefined: a band has only one level.");
  } else {
    const double r = processor.correlation8(bands.bytes[1], bands.bytes[0], rows, columns);
    log(w, "Pearson's coefficient is:  " + FloatToStr(r));
  }
  log(w, "  ");
  afterMeasured(w, bands);
}

// The frame shared by the five commands: it looks up the flags, starts the clock, runs opening and
// the body, then releases the bands and runs closing. A body may therefore return at any point
// without cleaning up, as long as what it loaded is in bands.
void histogramCommand(TMainWindow& w, Command command, void (*body)(TMainWindow&, Bands&)) {
  const Steps& s = steps[int(command)];
  const int64_t start = processorClock();
  opening(w, s);
  // Kept outside both functions, since the body fills it and the clean-up releases it.
  Bands bands;
  guarded([&] { body(w, bands); },
          [&] {
            releaseBands(bands);
            closing(w, s, start);
          });
}

}  // namespace

// Despite its name, this item runs the equalize command.
void TMainWindow::HistogramStretch1Click(TObject*) {
  histogramCommand(*this, Command::equalize, equalize);
}
void TMainWindow::HistogramMatch1Click(TObject*) { histogramCommand(*this, Command::match, match); }
void TMainWindow::ComputeSingleHistogram1Click(TObject*) {
  histogramCommand(*this, Command::single, single);
}
void TMainWindow::CompareTwoHistograms1Click(TObject*) {
  histogramCommand(*this, Command::compare, compare);
}
void TMainWindow::ComputePearsonsCorrelationCoefficient1Click(TObject*) {
  histogramCommand(*this, Command::pearson, pearson);
}
