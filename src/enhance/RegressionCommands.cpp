// Pre Process | X-Y Band  Scatter Plot and Linear Regression: band 1 against
// bands 2 (to 5), drawn on the scatter form and fitted by least squares; the
// coefficients go to the log and the Data Entry form.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandRun.h"
#include "app/ControlSettings.h"
#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "display/DisplayCommandSteps.h"
#include "enhance/DataEntryForm.h"
#include "enhance/EnhanceCommandFrame.h"
#include "enhance/XyScatterPlotForm.h"
#include "formats/l1g/L1gBandDigit.h"
#include "formats/l1g/L1gReader.h"
#include "gapfill/LsqrDrivers.h"
#include "imageops/GraphicsProcessor.h"
#include "platform/Clock.h"
#include "platform/TextConversions.h"
#include "platform/TypedWholeNumbers.h"
#include "raster/tiff/GeotiffFileController.h"
#include "session/AllocationManager.h"

using namespace enhance;

namespace {

const char* const sizesDiffer = "All three files must have the same row and column count";

// The order must match regressionCommands, which is indexed by int(fit): Fit::two is 2 and finds
// the three-file entry.
enum class Fit { scatter, one, two, three, four };

struct RegressionCommand {
  const char* hint;  // null: none
  void (TMainWindow::*disableGroup)();
  // The dependent band is counted too, so two independent variables make 3.
  int files;
};

const RegressionCommand regressionCommands[] = {
    {"This utility computes a scatter plot of the first input band (dependent variable - y-axis) "
     "against the second input band (independent variable - x-axis).  You will also be given "
     "the opportunity to compute regression coefficients.",
     &TMainWindow::disableTwoBandMenus, 2},
    {"This utility will regress the first input band (dependent variable - y-axis) against the "
     "second input band (independent variable - x-axis).  The regression coefficients are "
     "reported to the diagnostic screen.",
     &TMainWindow::disableOneBandMenus, 2},
    {"This utility will regresses the second and third input bands (indendent variable bands) "
     "against the first input band.  All three bands must be the same size.  The regression "
     "coefficients are reported to the diagnostic screen.",
     &TMainWindow::disableThreeBandMenus, 3},
    {nullptr, &TMainWindow::disableFourBandMenus, 4},
    {nullptr, &TMainWindow::disableFiveBandMenus, 5},
};

// The file-size check of the TIFF sets; false when it failed and counts.
bool fileSizesAccepted(TMainWindow& w, Fit fit) {
  // The scatter plot skips the check, as its two bands may differ in size. The one-variable fit
  // repeats its second name to fill the three-name check.
  const std::string* f = w.fileNameSlots;
  bool same = true;
  switch (fit) {
    case Fit::scatter:
      return true;
    case Fit::one:
      same = w.verifyFileSizes3(f[0], f[1], f[1]);
      break;
    case Fit::two:
      same = w.verifyFileSizes3(f[0], f[1], f[2]);
      break;
    case Fit::three:
      same = w.verifyFileSizes4(f[0], f[1], f[2], f[3]);
      break;
    case Fit::four:
      same = w.verifyFileSizes5(f[0], f[1], f[2], f[3], f[4]);
      break;
  }
  // With verification off a mismatch here is let through, but regressOn still compares the sizes
  // of the loaded bands for the fits.
  if (same || w.fileVerificationOff) return true;
  Refuse(sizesDiffer);
  return false;
}

// The fourth and fifth files are read through slots 5 and 6.
std::vector<int> slotsRead(TMainWindow& w, Fit fit) {
  // The fifth entry has to move before the fourth is copied over it. Names A B C D E at indices 0
  // to 4 become A B C D D E, so slot 5 reads D and slot 6 reads E.
  if (fit == Fit::four) {
    w.fileNameSlots[5] = w.fileNameSlots[4];
    w.extensionSlots[5] = w.extensionSlots[4];
  }
  if (fit == Fit::three || fit == Fit::four) {
    w.fileNameSlots[4] = w.fileNameSlots[3];
    w.extensionSlots[4] = w.extensionSlots[3];
  }
  // Slot 4 is left out of the lists. The solver counts the loaded bands without a gap, so slot 5
  // is its band 3 and slot 6 its band 4.
  switch (fit) {
    case Fit::scatter:
    case Fit::one:
      return {1, 2};
    case Fit::two:
      return {1, 2, 3};
    case Fit::three:
      return {1, 2, 3, 5};
    case Fit::four:
      return {1, 2, 3, 5, 6};
  }
  return {};
}

// Every sampling-th row and column of a band: a new band; the source is released.
template <class Sample>
Sample** sampled(Sample**& source, int rows, int step, int sampledRows, int sampledColumns) {
  // The reduced size must be the rounded-up quotient of size and step, which keeps i * step and j
  // * step inside the source. The caller stores the returned array in place of the source pointer,
  // which is freed here.
  AllocationManager manager;
  Sample** out;
  if constexpr (sizeof(Sample) == 1)
    out = manager.allocateByteRows(nullptr, sampledRows, sampledColumns);
  else
    out = manager.allocateUInt16Rows(nullptr, sampledRows, sampledColumns);
  for (int i = 0; i < sampledRows; ++i)
    for (int j = 0; j < sampledColumns; ++j) out[i][j] = source[i * step][j * step];
  if constexpr (sizeof(Sample) == 1)
    freeBytes(source, rows);
  else
    freeWords(source, rows);
  return out;
}

// The sampling interval and the solver's iteration limit as their boxes
// show them, read once the dialog that shows them is answered.
struct Sampling {
  int step = 1;
  int limit = 0;  // the fits of three and four variables only
};

// Must run after ShowModal has returned, or it would pick up the values from before the user's
// answer. Text that is not a number can raise EConvertError, which regressOn handles when bands
// are already loaded.
Sampling typedSampling(Fit fit) {
  Sampling s;
  s.step = DataEntryForm->samplingInterval();
  if (fit == Fit::three || fit == Fit::four)
    s.limit = typedWholeNumber(imageProcessingInputBox->LSQRComboBox->Text(), 1);
  return s;
}

// Thins the bands in place and hands them to the LSQR solver, with band 0 as the dependent
// variable and the later bands as the independent ones.
void solveSampled(Bands& bands, Fit fit, bool sixteenBit, const Sampling& sampling) {
  const int rows = bands.rows[0], columns = bands.columns[0];
  const int step = sampling.step, limit = sampling.limit;
  // Rounded up, so that a last partial step still gives a sample: 10 rows at step 3 give (10 + 2)
  // / 3 = 4, namely rows 0, 3, 6 and 9. The step must be at least 1, because it divides here.
  const int sampledRows = (rows + step - 1) / step, sampledColumns = (columns + step - 1) / step;
  // The dependent band is included in the count.
  const int n = fit == Fit::three ? 4 : 5;
  for (int k = 0; k < n; ++k) {
    if (sixteenBit)
      bands.words[k] = sampled(bands.words[k], rows, step, sampledRows, sampledColumns);
    else
      bands.bytes[k] = sampled(bands.bytes[k], rows, step, sampledRows, sampledColumns);
    // The new size is recorded with the new array, so that bands describes what it now holds when
    // the caller releases it.
    bands.rows[k] = sampledRows;
    bands.columns[k] = sampledColumns;
  }
  // The 16-bit call passes null for the fourth variable because regressOn loads bytes for
  // Fit::four, so only three variables can arrive here as words. A null result is taken as
  // failure.
  const bool solved =
      sixteenBit
          ? runLsqrRegression16(sampledRows, sampledColumns, limit, 0, 0, bands.words[1],
                                bands.words[2], bands.words[3], nullptr, bands.words[0],
                                2) != nullptr
          : runLsqrSolver(sampledRows, sampledColumns, limit, 0, 0, bands.bytes[1], bands.bytes[2],
                          bands.bytes[3], fit == Fit::four ? bands.bytes[4] : nullptr,
                          bands.bytes[0], fit == Fit::three ? 2 : 3) != nullptr;
  if (!solved) Refuse("Processing error.  Memory resources may have been exceeded.");
}

// Sends the loaded bands to the routine for the fit. Band 0 is the dependent variable throughout,
// but the argument order varies: the single regressions take the independent band first, the
// multiple ones take the dependent band first.
void compute(Bands& bands, Fit fit, bool sixteenBit, const Sampling& sampling) {
  graphicsProcessor processor;
  // This step serves the plot and the fits of one and two variables, which receive full-size
  // bands. The larger fits thin their bands in solveSampled instead.
  processor.setRegressionSamplingStep(sampling.step);
  const int rows = bands.rows[0], columns = bands.columns[0];
  switch (fit) {
    case Fit::scatter:
      // The box is read after the dialog, so it carries the user's choice whether to fit a line to
      // the plot.
      processor.setRegressionEnabled(DataEntryForm->linearRegressionCheckBox->Checked());
      // Each band is passed with its own size, since nothing earlier requires the two to match.
      processor.drawScatterPlot(bands.bytes[0], bands.bytes[1], bands.rows[0], bands.columns[0],
                                bands.rows[1], bands.columns[1]);
      xyScatterPlotForm->Show();
      break;
    case Fit::one:
      if (sixteenBit)
        processor.singleRegression16(bands.words[1], bands.words[0], rows, columns);
      else
        processor.singleRegression8(bands.bytes[1], bands.bytes[0], rows, columns);
      break;
    case Fit::two:
      if (sixteenBit)
        processor.multipleRegression16(bands.words[0], bands.words[1], bands.words[2], rows,
                                       columns);
      else
        processor.multipleRegression8(bands.bytes[0], bands.bytes[1], bands.bytes[2], rows,
                                      columns);
      break;
    case Fit::three:
    case Fit::four:
      solveSampled(bands, fit, sixteenBit, sampling);
      break;
  }
}

// Whether slot's L1G file holds rows x columns bytes.
bool l1gFileCovers(const TMainWindow& w, int slot, int rows, int columns) {
  // slot counts from 1, the name array from 0.
  return l1gReader->hasBandSize(w.fileNameSlots[slot - 1], rows, columns);
}

// An L1G scatter plot: each band file read at the size its band digit gives
// its slot, so a band may be plotted against the pan band.
void scatterL1g(TMainWindow& w) {
  L1gSet set(w, false);
  // The message does not end the command; the size test below decides whether the files can be
  // read.
  if (!applyL1gTwoFileRule(w)) ShowMessage("Unexpected band files.  Check your input files.");
  const int rows[] = {w.bandSlot1Rows, w.bandSlot2Rows};
  const int columns[] = {w.bandSlot1Columns, w.bandSlot2Columns};
  // Tested before the dialog, so the user is not asked for a sampling interval when the files
  // cannot be used.
  if (!l1gFileCovers(w, 1, rows[0], columns[0]) || !l1gFileCovers(w, 2, rows[1], columns[1]))
    return Refuse(unexpectedSizes);
  DataEntryForm->ShowModal();
  const Sampling sampling = typedSampling(Fit::scatter);
  Bands bands{.path = Path::l1g};
  // Member pointers let one loop read both slots: entry k names the reader and entry k of arrays
  // the field it fills.
  bool (TMainWindow::*const reads[])(int, int) = {&TMainWindow::readL1gSlot1,
                                                  &TMainWindow::readL1gSlot2};
  unsigned char** TMainWindow::*const arrays[] = {&TMainWindow::bandSlot1Bytes,
                                                  &TMainWindow::bandSlot2Bytes};
  bool read = true;
  for (int k = 0; k < 2 && read; ++k) {
    // Cleared first, so that after a failed read the exchange below cannot pick up an array left
    // from an earlier command.
    w.*arrays[k] = nullptr;
    read = (w.*reads[k])(rows[k], columns[k]);
    // Ownership moves from the window to bands whether or not the read succeeded, leaving null in
    // the slot. The single releaseBands at the end then covers a partly read set as well.
    bands.bytes[k] = std::exchange(w.*arrays[k], nullptr);
    bands.rows[k] = rows[k];
    bands.columns[k] = columns[k];
    bands.count = k + 1;
    if (read) log(w, w.fileNameSlots[k]);
  }
  if (read) {
    compute(bands, Fit::scatter, false, sampling);
    enableMenuItems(w, {"Close1", "jpg2"});
  } else {
    Refuse(unexpectedSizes);
  }
  releaseBands(bands);
}

// The files of slots 1 to tested.size() are of the path's kind.
void regressOn(TMainWindow& w, Fit fit, Path path, const std::vector<int>& tested) {
  // Checks the files, asks for the sampling interval, loads the bands and computes. The scatter
  // plot and the fits of one and two variables show the dialog before loading, the LSQR fits after
  // it.
  const int files = regressionCommands[int(fit)].files;
  const bool lsqr = fit == Fit::three || fit == Fit::four;
  // Held in an optional because only some runs need it; once created, it lives until this function
  // returns.
  std::optional<L1gSet> l1g;
  if (path == Path::l1g && !lsqr) {
    l1g.emplace(w, true);
    const bool covered = std::all_of(tested.begin(), tested.end(), [&](int slot) {
      return l1gFileCovers(w, slot, w.l1gBandLines, w.l1gBandSamples);
    });
    if (!covered) return Refuse(unexpectedSizes);
  }
  if (path == Path::tiff) {
    if (!isGrayTiff(w)) return Refuse(incorrectTiff);
    if (!lsqr) log(w, w.fileNameSlots[0]);
    // Deleted in the closing step of regressionCommand, so the returns below leave it alone.
    geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
    if (!fileSizesAccepted(w, fit)) return;
    if (lsqr) log(w, w.fileNameSlots[0]);
    if (fit != Fit::scatter) DataEntryForm->Label6->Show();
  } else {
    w.photometric = 1;
  }
  Sampling sampling;
  if (!lsqr) {
    DataEntryForm->ShowModal();
    sampling = typedSampling(fit);
  }
  // Four variables read 8-bit samples at any depth.
  const bool sixteenBit =
      path == Path::tiff && w.bitsPerSample == 16 && fit != Fit::scatter && fit != Fit::four;
  // The scatter plot never gets here, as drawScatterPlot takes byte arrays.
  if (sixteenBit) w.dataBitDepth = 12;
  Bands bands{.l1gBandDigitRule = true};
  // slotsRead also shifts the fourth and fifth names, so it has to run after the size check, which
  // reads them at their original indices.
  const bool loaded = loadSlots(w, path, slotsRead(w, fit), bands);
  if (lsqr) {
    DataEntryForm->ShowModal();
    // The bands are already in memory at this point. A bad entry in the dialog must release them
    // before the exception goes on, because the release at the end is then skipped.
    try {
      sampling = typedSampling(fit);
    } catch (const EConvertError&) {
      releaseBands(bands);
      throw;
    }
  }
  const int n = fit == Fit::scatter ? 2 : files;
  // Every band read must be there; the fits also need one size.
  if (!loaded || !bands.filled(n, sixteenBit) || (fit != Fit::scatter && !bands.sameSize(n))) {
    // Also reached when loading stopped partway; the common release below frees whatever was read.
    Refuse(path == Path::l1g ? unexpectedSizes : sizesDiffer);
  } else {
    compute(bands, fit, sixteenBit, sampling);
    enableMenuItems(w, {"Close1"});
    // The jpg save writes the plot: only the scatter plot draws one.
    if (fit == Fit::scatter) enableMenuItems(w, {"jpg2"});
  }
  releaseBands(bands);
}

// Finds the common file type of the input slots and picks the route. An L1G scatter plot has its
// own, because its two bands may be of different sizes; the rest share regressOn.
void regress(TMainWindow& w, Fit fit) {
  const int files = regressionCommands[int(fit)].files;
  const std::vector<int> tested = fit == Fit::scatter ? std::vector<int>{1, 2} : [&] {
    std::vector<int> all;
    for (int k = 1; k <= files; ++k) all.push_back(k);
    return all;
  }();
  const Path path = choosePath(w, tested, grayPaths);
  if (path == Path::none) return Refuse(unrecognizedType);
  if (path == Path::l1g && fit == Fit::scatter)
    scatterL1g(w);
  else
    regressOn(w, fit, path, tested);
}

// Switches the input box to LSQR and shows its group, so the iteration limit can be set while the
// dialog is open.
const std::vector<ControlSetting> lsqrSetUp = {
    {.control = "LSQR", .checked = true},
    {.control = "LSQRCheckBox", .checked = true},
    {.control = "laplacianCheckBox", .checked = false},
    {.control = "GroupBox3", .visible = true},
};

// Common run of the five menu commands: show the hint, prepare the shared forms for the kind of
// fit, run regress, then put the forms back. What is changed on a form here needs its counterpart
// in the closing step.
void regressionCommand(TMainWindow& w, Fit fit) {
  const RegressionCommand& command = regressionCommands[int(fit)];
  const int64_t start = processorClock();
  const bool lsqr = fit == Fit::three || fit == Fit::four;
  // The fits of three and four variables have no hint.
  if (command.hint && w.informationMessagesOn) ShowMessage(command.hint);
  (w.*command.disableGroup)();
  w.plotWindowShown = true;
  TDataEntryForm* form = DataEntryForm;
  TimageProcessingInputBox* box = imageProcessingInputBox;
  if (fit == Fit::scatter) {
    TxyScatterPlotForm* plot = xyScatterPlotForm;
    for (TControl* c : std::initializer_list<TControl*>{plot->Image2, plot->Label1, plot->Label2,
                                                        plot->Label3, plot->Label4, plot->Label5,
                                                        plot->Label6a, plot->Label7, plot->Label8})
      c->Show();
  } else if (lsqr) {
    applyControlSettings(box, lsqrSetUp);
    // The starting iteration limit; typedSampling reads the box again after the dialog, so a
    // changed value counts.
    box->LSQRComboBox->setText("200");
    form->linearRegressionCheckBox->setChecked(true);
    form->computeResidualCheckBox->Show();
    form->Label6->Show();
    w.imageProcessingCheck->setChecked(true);
  } else {
    // For one and two variables the check box serves as the sampling prompt. The closing step
    // gives it back the caption the scatter plot needs.
    form->linearRegressionCheckBox->setCaption("Select Sample Interval");
    form->linearRegressionCheckBox->setChecked(true);
  }
  if (w.inputBoxResetPending) box->resetGrayscaleDefaults();
  w.inputBoxResetPending = false;
  guarded([&] { regress(w, fit); },
          [&] {
            // The controller exists only if a TIFF run got as far as creating it; deleting null is
            // harmless.
            delete geotiffFileController;
            geotiffFileController = nullptr;
            closeTwoFileCommand(w);
            logElapsedTime(w, start);
            if (lsqr) {
              restoreInterpolationChoice();
              w.imageProcessingCheck->setChecked(false);
            } else {
              form->linearRegressionCheckBox->setCaption("Compute Linear Regression");
            }
            if (fit == Fit::two || lsqr) {
              form->computeResidualCheckBox->setChecked(false);
              form->computeResidualCheckBox->Hide();
            }
          });
}

}  // namespace

void TMainWindow::XYScatterPlotClick(TObject*) { regressionCommand(*this, Fit::scatter); }
void TMainWindow::OneIndependentVariable1Click(TObject*) { regressionCommand(*this, Fit::one); }
void TMainWindow::TwoIndependentVariables1Click(TObject*) { regressionCommand(*this, Fit::two); }
void TMainWindow::ThreeIndependentVariables1Click(TObject*) {
  regressionCommand(*this, Fit::three);
}
void TMainWindow::FourIndependentVariables1Click(TObject*) { regressionCommand(*this, Fit::four); }
