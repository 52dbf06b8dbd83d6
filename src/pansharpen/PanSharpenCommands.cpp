// The Pan Sharpening menu's commands, and the steps their frames share.
#include "pansharpen/PanSharpenCommands.h"

#include "app/GapForm.h"
#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "display/DisplayCommandSteps.h"
#include "enhance/Form43.h"
#include "imageops/GraphicsProcessor.h"
#include "pansharpen/Form11.h"
#include "pansharpen/PanSharpenForm.h"
#include "pansharpen/RatioRules.h"
#include "session/AllocationManager.h"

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

void BandSet::release() {
  for (int k = 0; k < 4; ++k) {
    if (bytes[k]) releaseRows(bytes[k], rows[k]);
    if (words[k]) releaseRows(words[k], rows[k]);
    bytes[k] = nullptr;
    words[k] = nullptr;
  }
}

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

void recordPanRatio(TMainWindow& w, int ratio) {
  w.setPanRatio2X(ratio == 2);
  w.setPanRatio3X(ratio == 3);
  w.setPanRatio4X(ratio == 4);
  w.setPanRatio6X(ratio == 6);
}

void stretchColourBands(BandSet& bands) {
  if (!imageProcessingInputBox->HistogramStretchCheckBox->Checked()) return;
  auto* processor = new graphicsProcessor;
  for (int k = 0; k < 3; ++k)
    bands.bytes[k] = processor->linearStretch8(bands.bytes[k], bands.rows[k], bands.columns[k]);
  delete processor;
}

void prepareHsiDialogs(TMainWindow& w, const char* hint, bool sixteenBit) {
  if (w.informationMessagesOn) ShowMessage(hint);
  gapForm->comparisonRadiusTrackBar->setMax(255);
  gapForm->comparisonRadiusTrackBar->setPosition(255);
  if (!sixteenBit) PanSharpenForm->localOptimizationCheckBox->setEnabled(true);
  w.disableFourBandMenus();
  w.showCoordinateReadouts();
  PanSharpenForm->LandsatEnhancementCheckBox->setVisible(true);
  TimageProcessingInputBox* box = imageProcessingInputBox;
  if (w.inputBoxResetPending) box->resetChannelLevels();
  w.inputBoxResetPending = false;
  if (!w.imageProcessingCheck->Checked()) box->resetAllDefaults();
  if (w.informationMessagesOn && !sixteenBit)
    ShowMessage(
        "ELIN Local Optimization is not activated.  You can improve Landsat 7 results by "
        "checking the box on the Pan Sharpen Form.  ELIN processing should typically be "
        "un-checked for Landsat 8.");
  if (w.dataBitDepth != 16) PanSharpenForm->ShowModal();
}

bool elinRefused(BandSet& bands) {
  if (!PanSharpenForm->localOptimizationCheckBox->Checked()) return false;
  bands.release();
  ShowMessage("ELIN Local Optimization is not available in this version.  Uncheck it on the Pan "
              "Sharpen Form and run the command again.");
  return true;
}

void showXiongControls(bool shown) {
  TimageProcessingInputBox* box = imageProcessingInputBox;
  for (TControl* control : {static_cast<TControl*>(box->xiongTrackBar),
                            static_cast<TControl*>(box->xiongScaleFactorLabel),
                            static_cast<TControl*>(box->xiongScaleFactorValue)})
    control->setVisible(shown);
}

float askXiongFactor(float scale) {
  const std::string caption = Form43->Caption();
  Form43->setCaption("XIONG Input Form");
  Form43->ShowModal();
  Form43->setCaption(caption);
  return float(Form43->VITrackBar->Position()) * scale;
}

namespace {

const char* const fourFileHint =
    "This utility wants bands input in this order: blue, green, red, panchromatic.  Check the box "
    "on the Pan Sharpen Form for Landsat Color Enhancement.";

// Zoom Out on, and the options dialog's groups the pan-sharpening runs use.
void showPanSharpenGroups(TMainWindow& w, bool glareGroup) {
  enableMenuItems(w, {"ZoomOut"});
  TimageProcessingInputBox* box = imageProcessingInputBox;
  if (glareGroup) box->GroupBox1->setVisible(true);
  for (TGroupBox* group : {box->GroupBox2, box->GroupBox3, box->GroupBox4, box->GroupBox6})
    group->setVisible(true);
}

// A batch entry: the dispatcher runs the first mode set, so each entry
// clears the modes tried before its own; then the batch form, whose runners
// keep their result planes instead of drawing them.
struct BatchEntry {
  void (*modes)();
  bool disableFourFiles;
  bool landsatEnhancementShown;
};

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
  PanSharpenForm->panImageCheckBox->setChecked(false);
  PanSharpenForm->panImageCheckBox->setEnabled(false);
  if (beforeForm) beforeForm(w);
  Form11->ShowModal();
}

}  // namespace

void TMainWindow::fourFilesClick(TObject*) {
  showPanSharpenGroups(*this, true);
  PanSharpenForm->localOptimizationCheckBox->setEnabled(true);
  runFourFileCommand(*this, {FourFileCommand::Method::standardHsi, fourFileHint});
}

void TMainWindow::FastHSI1Click(TObject*) {
  showPanSharpenGroups(*this, true);
  runFourFileCommand(*this, {FourFileCommand::Method::fastHsi, fourFileHint});
}

void TMainWindow::N16BitFourFile1Click(TObject*) {
  showPanSharpenGroups(*this, true);
  dataBitDepth = 16;
  PanSharpenForm->localOptimizationCheckBox->setChecked(false);
  PanSharpenForm->localOptimizationCheckBox->setEnabled(false);
  if (bitsPerSample == 16)
    runFourFileCommand(*this, {FourFileCommand::Method::hsi16, fourFileHint});
  else
    ShowMessage("This menu selection requires 16-bit input data.  Please check your input files.");
}

void TMainWindow::BroveyTransformClick(TObject*) {
  showPanSharpenGroups(*this, false);
  runFourFileCommand(*this,
                     {FourFileCommand::Method::brovey,
                      "This utility wants bands input in this order: blue, green, red, "
                      "panchromatic. Note: Brovey typically needs a lot of image processing."});
}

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
  PanSharpenForm->localOptimizationCheckBox->setEnabled(false);
}

void TMainWindow::BatchProcessFiveFiles1Click(TObject*) {
  runBatchEntry(*this,
                {[] {
                   Form11->setStandardFourFileMode(false);
                   Form11->setXiongFiveFileMode(true);
                 },
                 true, false},
                nullptr);
}

void TMainWindow::BatchProcessFiveFilesAJISANEAlgorithm1Click(TObject*) {
  runBatchEntry(*this,
                {[] {
                   Form11->setStandardFourFileMode(false);
                   Form11->setAjisaneFiveFileMode(true);
                   Form11->setXiongFiveFileMode(false);
                 },
                 true, true},
                nullptr);
}

// SPECTRAL fills the band's new cells with the gap-fill scan, which this
// version does not have: the command says so instead of doing nothing.
void TMainWindow::LandsatClick(TObject*) {
  ShowMessage("SPECTRAL pan sharpening is not available in this version.  Use the HSI Based "
              "Transforms instead.");
}

void TMainWindow::SingleSPOTMultispectralBand1Click(TObject* sender) { LandsatClick(sender); }
