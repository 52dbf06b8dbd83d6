// The Pan Sharpening menu's commands.
#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "display/DisplayCommandSteps.h"
#include "pansharpen/Form11.h"
#include "pansharpen/PanSharpenForm.h"
#include "pansharpen/PanSharpenCommandFrame.h"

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
