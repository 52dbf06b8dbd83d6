// Puts the borrowed gap data form back as a fresh start shows it (its
// gap-fill layout), with the few controls of the spectral criteria form and
// two image windows that the borrowing commands change.
#include <string>
#include <vector>

#include "app/ControlSettings.h"
#include "app/GapForm.h"
#include "app/MainWindow.h"

namespace {

// The controls the commands that borrow the form change: each goes back as
// a fresh start shows it.
StartControls gapFormControls() {
  StartControls controls = {{.control = ""}};
  for (const char* name :
       {"OutputFloatToFileCheckBox", "RenderImageCheckBox", "colorImageCheckBox", "highGainRadioButton",
        "normalGainRadioButton", "Label2", "gapSearchExtentsTrackBar", "extentsLabel", "thresholdLabel", "Label1",
        "gapThresholdTrackBar", "Label3", "comparisonRadiusTrackBar", "comparisonRadiusLabel", "ScaleFactorTrackBar",
        "ScaleFactorLabel", "Label4", "Label5", "Label6", "absoluteGainTrackBar", "absoluteGainLabel",
        "absoluteCalibrationGainLabel", "writeBand1CheckBox1", "writeBand2CheckBox", "writeBand3CheckBox",
        "LandsatGroupBox", "LandsatETMRadioButton1", "LandsatTMRadioButton1", "Landsat8RadioButton10",
        "Landsat8RadioButton11", "ASTERGroupBox",
        "lowGain1RadioButton", "lowGain2RadioButton"})
    controls.push_back({.control = name});
  return controls;
}

StartControls restoreList() {
  StartControls controls = gapDataFormRestoreControls();
  for (const char* name : {"GroupBox8", "GroupBox9", "GroupBox10", "euclideanCutoffGroupBox", "createMaskCheckBox",
                           "positiveMaskRadioButton", "negativeMaskRadioButton"})
    controls.push_back({.form = "spectralCriteriaForm", .control = name});
  controls.push_back({.form = "ImageForm", .control = ""});
  for (int i = 1; i <= 5; ++i) controls.push_back({.form = "spectralCriteriaForm", .control = "GroupBox" + std::to_string(i)});
  // The criteria's own choices stay: only their looks go back.
  for (int i = 1; i <= 18; ++i)
    controls.push_back({.form = "spectralCriteriaForm", .control = "RadioButton" + std::to_string(i), .valueKept = true});
  for (int i = 1; i <= 9; ++i) controls.push_back({.form = "RGBForm", .control = "Label" + std::to_string(i)});
  return controls;
}

}  // namespace

const StartControls& gapDataFormRestoreControls() {
  static const StartControls controls = gapFormControls();
  return controls;
}

void TMainWindow::resetGapDataForm() {
  static const StartControls controls = restoreList();
  restoreStartControls(gapForm, controls);
  gapForm->endRetain();
  gapForm->accepted = true;
  gapForm->followLandsatType = false;
  // The comparison-radius and scale-factor labels stay empty; these two show
  // the restored positions under the current divisors.
  gapForm->refreshExtentsAndThresholdLabels();
}
