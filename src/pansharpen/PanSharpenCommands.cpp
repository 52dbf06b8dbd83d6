// The Pan Sharpening menu's commands, and the steps their frames share.
#include "pansharpen/PanSharpenCommands.h"

#include <utility>

#include "app/GapForm.h"
#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/DisplayCommandSteps.h"
#include "enhance/VegetationIndexInputForm.h"
#include "formats/l1g/L1gReader.h"
#include "gapfill/GapProcessor.h"
#include "imageops/GraphicsProcessor.h"
#include "batch/BatchForm.h"
#include "pansharpen/PanSharpen.h"
#include "pansharpen/PanSharpenForm.h"
#include "pansharpen/RatioRules.h"
#include "platform/Clock.h"
#include "session/AllocationManager.h"

// Each entry names one control and gives the state that suits it: a checked flag for a check box,
// a position for a track bar.
const std::vector<ControlSetting> processingDefaults = {
    {.control = "sharpnessCheckBox", .checked = false},
    {.control = "contrastAdjustCheckBox", .checked = false},
    {.control = "sharpnessTrackBar", .position = 150},
    {.control = "contrastAdjustTrackBar", .position = 980},
    {.control = "enablePostCheckBox", .checked = false},
    {.control = "postRedTrackBar", .position = 0},
    {.control = "postGreenTrackBar", .position = 0},
    {.control = "postBlueTrackBar", .position = 0},
};

// Handles byte and word planes alike and skips empty slots, so a partly loaded set can be
// released. The row count of a slot must be the one its plane was allocated with.
void BandSet::release() {
  for (int k = 0; k < 4; ++k) {
    if (bytes[k]) releaseRows(bytes[k], rows[k]);
    if (words[k]) releaseRows(words[k], rows[k]);
    bytes[k] = nullptr;
    words[k] = nullptr;
  }
}

// Slot 3 is the pan band, which is why its size is reported apart from the three colour sizes.
BandSetSizes sizesOf(const BandSet& b) {
  BandSetSizes s;
  for (int k = 0; k < 3; ++k) {
    s.rows[k] = b.rows[k];
    s.columns[k] = b.columns[k];
  }
  s.panRows = b.rows[3];
  s.panColumns = b.columns[3];
  return s;
}

// All four flags are rewritten on each call, so a ratio left by an earlier command cannot linger.
// A ratio of 2 sets only 2X; an unlisted one such as 5 leaves none set.
void recordPanRatio(TMainWindow& w, int ratio) {
  w.setPanRatio2X(ratio == 2);
  w.setPanRatio3X(ratio == 3);
  w.setPanRatio4X(ratio == 4);
  w.setPanRatio6X(ratio == 6);
}

// Works on the byte planes of the three colour slots and leaves the pan band alone. With the box
// unchecked the bands stay as loaded.
void stretchColourBands(BandSet& bands) {
  if (!imageProcessingInputBox->HistogramStretchCheckBox->Checked()) return;
  auto* processor = new graphicsProcessor;
  for (int k = 0; k < 3; ++k)
    bands.bytes[k] = processor->linearStretch8(bands.bytes[k], bands.rows[k], bands.columns[k]);
  delete processor;
}

// Sets the shared forms to a known state before an HSI run. The hint comes first, and the Pan
// Sharpen Form is shown last, once its check boxes have been set up.
void prepareHsiDialogs(TMainWindow& w, const char* hint, bool sixteenBit) {
  if (w.informationMessagesOn) ShowMessage(hint);
  gapForm->comparisonRadiusTrackBar->setMax(255);
  gapForm->comparisonRadiusTrackBar->setPosition(255);
  if (!sixteenBit) PanSharpenForm->localOptimizationCheckBox->setEnabled(true);
  w.disableFourBandMenus();
  w.showCoordinateReadouts();
  PanSharpenForm->LandsatEnhancementCheckBox->setVisible(true);
  TimageProcessingInputBox* box = imageProcessingInputBox;
  // The channel levels are reset only when a reset was requested, and clearing the flag keeps the
  // next run from repeating it. The full reset below depends instead on the image-processing check
  // box being off.
  if (w.inputBoxResetPending) box->resetChannelLevels();
  w.inputBoxResetPending = false;
  if (!w.imageProcessingCheck->Checked()) box->resetAllDefaults();
  if (w.informationMessagesOn && !sixteenBit)
    ShowMessage(
        "ELIN Local Optimization is not activated.  You can improve Landsat 7 results by "
        "checking the box on the Pan Sharpen Form.  ELIN processing should typically be "
        "un-checked for Landsat 8.");
  // The call is modal, so the user's choices on the form are settled when this function returns.
  if (w.dataBitDepth != 16) PanSharpenForm->ShowModal();
}

// Replaces the pan band with a locally optimized one. An intensity plane is computed from the
// colour bands, spread to the pan size and given to the gap processor together with the pan band.
// It reads byte planes only and takes the colour size from slot 0, so slots 1 and 2 must match it.
// The new plane keeps the pan row count, so BandSet::release still works.
void runElin(BandSet& b, bool controllerPath) {
  if (!PanSharpenForm->localOptimizationCheckBox->Checked()) return;
  const int rows = b.rows[0], columns = b.columns[0], panRows = b.rows[3],
            panColumns = b.columns[3];
  unsigned char** intensity = AllocationManager().allocateByteRows(nullptr, rows, columns);
  auto* engine = new PAN_SHARPEN;
  // The colour bands are passed in reverse slot order: 2, 1, then 0.
  engine->computeIntensityInto(intensity, b.bytes[2], b.bytes[1], b.bytes[0], rows, columns);
  // From here on intensity has panRows rows instead of rows, and any later release has to use that
  // count.
  intensity = engine->expandClientArray(intensity, rows, columns, panRows, panColumns);
  delete engine;
  // The gap form's track bars are set before the processor is built, replacing whatever positions
  // the user or an earlier command left there.
  gapForm->comparisonRadiusTrackBar->setPosition(255);
  gapForm->gapSearchExtentsTrackBar->setPosition(4);
  gapForm->gapSearchExtentsTrackBar->setMax(63);
  gapForm->gapThresholdTrackBar->setPosition(1);
  gapProcessor = new GAP_PROCESSOR;
  unsigned char** optimized =
      gapProcessor->performLocalOptimization(intensity, b.bytes[3], panRows, panColumns);
  // The processor lives in a global pointer, which is cleared so that nothing reaches the deleted
  // object through it.
  delete gapProcessor;
  gapProcessor = nullptr;
  // The optimization may return the spread intensity itself, filled in place.
  if (optimized != intensity) releaseRows(intensity, panRows);
  // The old pan rows are an input to the optimization, so they can go only after it has returned.
  releaseRows(b.bytes[3], panRows);
  b.bytes[3] = optimized;
  TimageProcessingInputBox* box = imageProcessingInputBox;
  box->nonlinearHistogramAdjustButton->setChecked(false);
  // Both paths turn the nonlinear histogram adjustment off; only the controller path goes on to
  // select no adjustment at all.
  if (!controllerPath) return;
  box->linearHistogramAdjustButton->setChecked(false);
  box->noHistogramAdjustButton->setChecked(true);
}

// Runs the loads with the resampling box unchecked, then restores the user's setting. The loads
// finish before this returns, so a lambda may capture the caller's locals by reference, as take
// does.
void withL1gResamplingOff(TMainWindow& w, const std::function<void()>& loads) {
  const bool resampling = w.resamplingCheckBox->Checked();
  w.resamplingCheckBox->setChecked(false);
  loads();
  w.resamplingCheckBox->setChecked(resampling);
}

void showXiongControls(bool shown) {
  TimageProcessingInputBox* box = imageProcessingInputBox;
  for (TControl* control : {static_cast<TControl*>(box->xiongTrackBar),
                            static_cast<TControl*>(box->xiongScaleFactorLabel),
                            static_cast<TControl*>(box->xiongScaleFactorValue)})
    control->setVisible(shown);
}

// The divisor drives the label and the scale drives the result, so the two must describe the same
// factor. With a scale of 0.01, position 50 returns 0.5.
float askXiongFactor(float scale, float divisor) {
  const std::string caption = Form43->Caption();
  Form43->setCaption("XIONG Input Form");
  // The value label shows the factor the command will use.
  Form43->askFactor("XIONG Scale Factor", divisor);
  Form43->setCaption(caption);
  return float(Form43->VITrackBar->Position()) * scale;
}

// The reader and the image are globals that live exactly as long as this object, so only one run
// may exist at a time. A metadata failure does not stop construction; it is kept in l1gMetadataOk,
// which bandFilesSized returns later.
L1gRun::L1gRun(TMainWindow& w) : w_(w) {
  w.l1gMetadataOk = w.loadL1gMetadata();
  l1gReader = new L1G_READER;
  inputBmpImage = new CREATE_BMP_IMAGE;
}

L1gRun::~L1gRun() {
  delete inputBmpImage;
  inputBmpImage = nullptr;
  delete l1gReader;
  l1gReader = nullptr;
}

// Slots count from 1, so slot 1 checks fileNameSlots[0]. The first file that does not have the
// band size ends the check; if all pass, the answer still depends on the metadata having loaded.
bool L1gRun::bandFilesSized(std::initializer_list<int> slots) const {
  for (int slot : slots)
    if (!l1gReader->hasBandSize(w_.fileNameSlots[size_t(slot - 1)], w_.l1gBandLines,
                                w_.l1gBandSamples))
      return false;
  return w_.l1gMetadataOk;
}

// One band size from the metadata stands for all three colour bands. Both rules are asked for a
// ratio of 2; the flag only chooses which rule judges it.
bool L1gRun::panSizeAccepted(bool exactOneWay) const {
  return ratioMatches(
      equalBands(w_.l1gBandLines, w_.l1gBandSamples, w_.l1gPanLines, w_.l1gPanSamples), 2,
      exactOneWay ? RatioRule::bitmap : RatioRule::geotiff);
}

// Runs one window loader and moves the plane it leaves in a window member over to the caller. True
// means that the read succeeded and a plane was produced; the caller then owns the rows.
bool L1gRun::take(bool (TMainWindow::*load)(), unsigned char** TMainWindow::*slot, bool pan,
                  unsigned char**& band, int& rows, int& columns) {
  // Clearing the member first means that a plane found there afterwards came from this load and
  // not from an earlier one.
  w_.*slot = nullptr;
  bool read = false;
  withL1gResamplingOff(w_, [&] { read = (w_.*load)(); });
  // The exchange empties the window's member, so the rows have a single owner.
  band = std::exchange(w_.*slot, nullptr);
  rows = pan ? w_.l1gPanLines : w_.l1gBandLines;
  columns = pan ? w_.l1gPanSamples : w_.l1gBandSamples;
  // A loader can fail after allocating, so its rows are returned here. The sizes are assigned
  // above because the release needs the row count.
  if (!read && band) releaseRows(band, rows);
  return read && band;
}

namespace {

const char* const fourFileHint =
    "This utility wants bands input in this order: blue, green, red, panchromatic.  Check the box "
    "on the Pan Sharpen Form for Landsat Color Enhancement.";

// Zoom Out on, and the options dialog's groups the pan-sharpening runs use.
void showPanSharpenGroups(TMainWindow& w, bool glareGroup) {
  enableMenuItems(w, {"ZoomOut"});
  TimageProcessingInputBox* box = imageProcessingInputBox;
  // Passing false leaves GroupBox1 as it was; it does not hide it.
  if (glareGroup) box->GroupBox1->setVisible(true);
  for (TGroupBox* group : {box->GroupBox2, box->GroupBox3, box->GroupBox4, box->GroupBox6})
    group->setVisible(true);
}

// A batch entry: the dispatcher runs the first mode set, so each entry
// clears the modes tried before its own; then the batch form, whose runners
// keep their result planes instead of drawing them.
struct BatchEntry {
  // A plain function pointer, so the lambdas given here cannot capture anything; they reach the
  // batch form through its global.
  void (*modes)();
  bool disableFourFiles;
  bool landsatEnhancementShown;
};

// Prepares the options dialog, the menus and the batch form, then blocks until the batch form
// closes. The optional beforeForm step runs last before the form opens, so it sees all the modes
// and controls already set.
void runBatchEntry(TMainWindow& w, const BatchEntry& entry, void (*beforeForm)(TMainWindow&)) {
  TimageProcessingInputBox* box = imageProcessingInputBox;
  for (TGroupBox* group : {box->GroupBox2, box->GroupBox3, box->GroupBox4, box->GroupBox6})
    group->setVisible(true);
  Form11->setRgbCompositeMode(false);
  entry.modes();
  enableMenuItems(w, {"BatchProcessRGBTrueColorCompositeETM1"}, false);
  if (entry.disableFourFiles) enableMenuItems(w, {"fourFiles"}, false);
  Form11->AddFileButton->setEnabled(true);
  enableMenuItems(w, {"Open1"}, false);
  if (entry.landsatEnhancementShown) PanSharpenForm->LandsatEnhancementCheckBox->setVisible(true);
  // The pan image box is both cleared and disabled, so it stays off while the batch form is up.
  PanSharpenForm->panImageCheckBox->setChecked(false);
  PanSharpenForm->panImageCheckBox->setEnabled(false);
  if (beforeForm) beforeForm(w);
  Form11->ShowModal();
}

}  // namespace

void TMainWindow::fourFilesClick(TObject*) {
  showPanSharpenGroups(*this, true);
  // The 16-bit command disables this box, so it has to be enabled again here.
  PanSharpenForm->localOptimizationCheckBox->setEnabled(true);
  runFourFileCommand(*this, {FourFileCommand::Method::standardHsi, fourFileHint});
}

void TMainWindow::FastHSI1Click(TObject*) {
  showPanSharpenGroups(*this, true);
  runFourFileCommand(*this, {FourFileCommand::Method::fastHsi, fourFileHint});
}

void TMainWindow::N16BitFourFile1Click(TObject*) {
  showPanSharpenGroups(*this, true);
  // prepareHsiDialogs does not open the Pan Sharpen Form while the depth is 16.
  dataBitDepth = 16;
  // runElin works on byte planes and acts only when this box is checked. Unchecking it makes that
  // step return at once, and disabling it keeps the user from checking it again.
  PanSharpenForm->localOptimizationCheckBox->setChecked(false);
  PanSharpenForm->localOptimizationCheckBox->setEnabled(false);
  if (bitsPerSample == 16)
    runFourFileCommand(*this, {FourFileCommand::Method::hsi16, fourFileHint});
  else
    Refuse("This menu selection requires 16-bit input data.  Please check your input files.");
}

void TMainWindow::BroveyTransformClick(TObject*) {
  // Brovey does not ask for GroupBox1, unlike the HSI commands above.
  showPanSharpenGroups(*this, false);
  runFourFileCommand(*this,
                     {FourFileCommand::Method::brovey,
                      "This utility wants bands input in this order: blue, green, red, "
                      "panchromatic. Note: Brovey typically needs a lot of image processing."});
}

// Starts from an RGB composite, so it goes to panSharpenFromRgbComposite and not through the
// four-file frame.
void TMainWindow::PanSharpenfromRGBComposite1Click(TObject*) {
  disableTwoBandMenus();
  TimageProcessingInputBox* box = imageProcessingInputBox;
  for (TGroupBox* group :
       {box->GroupBox1, box->GroupBox2, box->GroupBox3, box->GroupBox4, box->GroupBox6})
    group->setVisible(true);
  PanSharpenForm->localOptimizationCheckBox->setEnabled(true);
  panSharpenFromRgbComposite(*this);
}

void TMainWindow::BatchProcessPanSharpenFiles1Click(TObject*) {
  runBatchEntry(*this,
                {[] {
                   PanSharpenForm->localOptimizationCheckBox->setEnabled(true);
                   Form11->setStandardFourFileMode(true);
                 },
                 false, false},
                [](TMainWindow& w) {
                  if (w.informationMessagesOn)
                    ShowMessage("ELIN Local Optimization is activated.  You can decrease "
                                "processing time by un-checking the box on the Pan Sharpen Form");
                });
  // Reached only after the modal batch form has closed, so the box is available during the batch
  // and disabled again afterwards.
  PanSharpenForm->localOptimizationCheckBox->setEnabled(false);
}

void TMainWindow::BatchProcessFiveFiles1Click(TObject*) {
  runBatchEntry(*this,
                {[] {
                   // Standard mode is tried before the Xiong mode, so leaving it set would run the
                   // wrong method.
                   Form11->setStandardFourFileMode(false);
                   Form11->setXiongFiveFileMode(true);
                 },
                 true, false},
                nullptr);
}

void TMainWindow::BatchProcessFiveFilesAJISANEAlgorithm1Click(TObject*) {
  runBatchEntry(*this,
                {[] {
                   // Both the standard and the Xiong modes are cleared, since either one left over
                   // from an earlier batch would be chosen before this one.
                   Form11->setStandardFourFileMode(false);
                   Form11->setAjisaneFiveFileMode(true);
                   Form11->setXiongFiveFileMode(false);
                 },
                 true, true},
                nullptr);
}

// ENHG on three bands without a pan band: the vegetation-index engine's
// ENHG mode, timed once more around it.
void TMainWindow::computeNDVIClick(TObject*) {
  if (informationMessagesOn)
    ShowMessage("This utility wants the bands input in this order: NIR, green, red");
  // The clock is read after the message box closes, so the time the user takes to dismiss it is
  // not counted.
  const int64_t start = processorClock();
  computeEnhg();
  logElapsedTime(*this, start);
}
