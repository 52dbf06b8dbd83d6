// Pre Process | Band Math | Band Linear Combination: a + b1 x1 + ... + bn xn
// of the first n band slots, coefficients from the Data Entry form.
#include <utility>

#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "display/DisplayCommandSteps.h"
#include "enhance/DataEntryForm.h"
#include "enhance/EnhanceCommandFrame.h"
#include "imageops/GraphicsProcessor.h"
#include "platform/Clock.h"
#include "raster/tiff/GeotiffFileController.h"

using namespace enhance;

namespace {

const char* const sizesDiffer = "All three files must have the same row and column count";

// The constant term and the multipliers; b[k] belongs to band slot k + 1.
struct Coefficients {
  double a, b[4];
};

// Lays the shared Data Entry form out for n coefficients and a constant, hiding the regression
// controls. restoreRegressionLayout undoes this when the command ends.
void showCoefficientEdits(int n) {
  TDataEntryForm* f = DataEntryForm;
  f->linearRegressionCheckBox->Hide();
  f->linearRegressionComboBox->Hide();
  TLabel* const labels[] = {f->Label1, f->Label2, f->Label3, f->Label4, f->Label5};
  TEdit* const edits[] = {f->Edit1, f->Edit2, f->Edit3, f->Edit4, f->Edit5};
  for (int k = 0; k < 5; ++k) {
    // Index 0 is the constant, hence <= rather than <: n = 2 leaves the first three pairs visible
    // and hides the last two.
    labels[k]->setVisible(k <= n);
    edits[k]->setVisible(k <= n);
  }
}

// The regression commands use the same form, so the sampling controls must come back and the
// coefficient pairs must go, or the next regression dialog would show the wrong fields.
void restoreRegressionLayout() {
  TDataEntryForm* f = DataEntryForm;
  f->linearRegressionCheckBox->Show();
  f->linearRegressionComboBox->Show();
  for (TControl* c :
       std::initializer_list<TControl*>{f->Edit1, f->Edit2, f->Edit3, f->Edit4, f->Edit5, f->Label1,
                                        f->Label2, f->Label3, f->Label4, f->Label5})
    c->Hide();
}

// The TIFF byte-size check of n bands; false only for four bands of
// different byte counts while File Verification is on.
bool byteSizesAccepted(TMainWindow& w, int n) {
  // The three-name check is also used for two bands, with the second name given twice. A single
  // band has nothing to be compared with.
  const std::string* f = w.fileNameSlots;
  if (n == 2) w.verifyFileSizes3(f[0], f[1], f[1]);
  if (n == 3) w.verifyFileSizes3(f[0], f[1], f[2]);
  if (n == 4 && !w.verifyFileSizes4(f[0], f[1], f[2], f[3]) && !w.fileVerificationOff) {
    Refuse("All three files do not have the same byte count");
    return false;
  }
  return true;
}

// Picks the reading path from the file types, loads the n bands, combines them and shows the
// result as 8-bit grey. Refusals return early; the controller and the form are put right by the
// closing step in combineBandsLinearly.
void combine(TMainWindow& w, int n, const Coefficients& c) {
  std::vector<int> slots;
  // Slots count from 1, while the arrays in bands count from 0.
  for (int k = 1; k <= n; ++k) slots.push_back(k);
  const Path path = choosePath(w, slots, grayPaths);
  if (path == Path::none) return Refuse(unrecognizedType);
  if (path == Path::tiff) {
    if (!isGrayTiff(w)) return Refuse(incorrectTiff);
    log(w, w.fileNameSlots[0]);
    geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
    if (!byteSizesAccepted(w, n)) return;
    if (w.bitsPerSample == 16) w.dataBitDepth = 12;
  } else {
    w.photometric = 1;
  }
  // Only TIFF input can take the 16-bit branch; the other paths are combined as bytes.
  const bool sixteenBit = path == Path::tiff && w.bitsPerSample == 16;
  Bands bands{.l1gBandDigitRule = true};
  // These tests must precede the arithmetic, which applies the size of band 0 to all the bands.
  if (!loadBands(w, path, n, bands) || !bands.filled(n, sixteenBit) || !bands.sameSize(n)) {
    releaseBands(bands);
    return Refuse(sizesDiffer);
  }
  const int rows = bands.rows[0], columns = bands.columns[0];
  graphicsProcessor processor;
  unsigned char** shown;
  if (sixteenBit) {
    uint16_t** const* x = bands.words;
    // The full-depth result must be stored first, because the 8-bit picture for the screen is
    // stretched from bandSlot1Words.
    keepSlot1Words(w, processor.linearCombination16(x[0], x[1], x[2], x[3], rows, columns, c.a,
                                                    c.b[0], c.b[1], c.b[2], c.b[3], n));
    shown = processor.stretch16To8(w.bandSlot1Words, rows, columns);
  } else {
    unsigned char** const* x = bands.bytes;
    // The routine for up to three bands has no fourth argument, so n = 4 goes to the clipping one.
    shown = n < 4 ? processor.linearCombination8(x[0], x[1], x[2], rows, columns, c.a, c.b[0],
                                                 c.b[1], c.b[2], n)
                  : processor.linearCombinationClipped8(x[0], x[1], x[2], x[3], rows, columns, c.a,
                                                        c.b[0], c.b[1], c.b[2], c.b[3], 4);
  }
  // The inputs are no longer needed once shown holds the result.
  releaseBands(bands);
  const bool drawn = showGrayResult(w, shown, rows, columns);
  // Freed before drawn is tested, so that a failed display releases the picture too.
  freeBytes(shown, rows);
  if (!drawn) return;
  if (!sixteenBit || n == 1) enableMenuItems(w, {"Close1"});
  if (sixteenBit)
    enableMenuItems(w, {"GeoTiff1"});
  else
    enableMenuItems(w, {"jpg1", "bmp3", "png2", "GeoTiff1"});
}

}  // namespace

// Asks for the coefficients first, then runs combine, and finally restores the shared forms and
// menus.
void TMainWindow::combineBandsLinearly(int n) {
  const int64_t start = processorClock();
  showCoordinateReadouts();
  showCoefficientEdits(n);
  DataEntryForm->ShowModal();
  const Coefficients c{DataEntryForm->getA(),
                       {DataEntryForm->getB1(), DataEntryForm->getB2(), DataEntryForm->getB3(),
                        DataEntryForm->getB4()}};
  if (inputBoxResetPending) imageProcessingInputBox->resetGrayscaleDefaults();
  inputBoxResetPending = false;
  // This adds to the group combinationCommand has already disabled: n = 1 ends with both the
  // two-band and the one-band group disabled. Three and four bands add nothing here.
  if (n == 1) disableOneBandMenus();
  if (n == 2) disableTwoBandMenus();
  guarded([&] { combine(*this, n, c); },
          [&] {
            // Only the TIFF path creates a controller; otherwise this deletes null, which does
            // nothing. Resetting the pointer keeps a later command from deleting the same object
            // again.
            delete geotiffFileController;
            geotiffFileController = nullptr;
            fileCounter = 0;
            defaultCursor();
            TimageProcessingInputBox* box = imageProcessingInputBox;
            if (!box->saveSettingsCheckbox->Checked()) box->resetAllDefaults();
            enableMenuItems(*this, {"Open1"}, false);
            imageProcessingCheck->Hide();
            resamplingCheckBox->Hide();
            box->setGapFillChannelMode(false);
            box->removeHighlightsCheckBox->setChecked(true);
            // The clock was read before the dialog opened, so the time spent typing coefficients
            // is included.
            logElapsedTime(*this, start);
            restoreRegressionLayout();
          });
}

namespace {

// One entry per band count; the entry for n bands is at index n - 1.
struct CombinationCommand {
  const char* hint;
  void (TMainWindow::*disableGroup)();
};

const CombinationCommand combinationCommands[4] = {
    {"This utility will linearly transform a single band file with user-supplied coefficients",
     &TMainWindow::disableTwoBandMenus},
    {"This utility will linearly transform two band files with user-supplied coefficients",
     &TMainWindow::disableThreeBandMenus},
    {"This utility will linearly transform three band files with user-supplied coefficients",
     &TMainWindow::disableThreeBandMenus},
    {"This utility will linearly transform four band files with user-supplied coefficients",
     &TMainWindow::disableFourBandMenus},
};

// n must be 1 to 4, since it indexes the table without a check; the four handlers below pass just
// those values.
void combinationCommand(TMainWindow& w, int n) {
  const CombinationCommand& command = combinationCommands[n - 1];
  if (w.informationMessagesOn) ShowMessage(command.hint);
  (w.*command.disableGroup)();
  w.combineBandsLinearly(n);
}

}  // namespace

void TMainWindow::OneBandClick(TObject*) { combinationCommand(*this, 1); }
void TMainWindow::twoBandsClick(TObject*) { combinationCommand(*this, 2); }
void TMainWindow::ThreeBands1Click(TObject*) { combinationCommand(*this, 3); }
void TMainWindow::FourBands1Click(TObject*) { combinationCommand(*this, 4); }
