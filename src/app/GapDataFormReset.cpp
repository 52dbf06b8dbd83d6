// Puts the borrowed gap data form back into its gap-fill layout, and returns
// the few controls of the spectral criteria form and two image windows that
// the borrowing commands change to their start-up values.
#include <string>
#include <vector>

#include "app/ControlSettings.h"
#include "app/GapForm.h"
#include "app/MainWindow.h"

namespace {

// Boxes first: unchecking "Render Grayscale Image" hides the scale-factor
// pair, which later rows show or hide as the layout wants. Ranges come
// before positions, so a narrowed range cannot clamp the restored position.
std::vector<ControlSetting> gapFormRows() {
  return {
      {.control = "", .caption = "Gap Data Form"},
      {.control = "OutputFloatToFileCheckBox", .checked = false, .visible = false},
      {.control = "RenderImageCheckBox", .checked = false, .visible = false},
      {.control = "colorImageCheckBox", .checked = false, .visible = true},
      {.control = "highGainRadioButton", .checked = true},
      {.control = "Label2", .caption = "Search Extents", .visible = true},
      {.control = "gapSearchExtentsTrackBar", .min = 0, .max = 90, .position = 8, .visible = true},
      {.control = "extentsLabel", .visible = true},
      {.control = "thresholdLabel", .visible = true},
      {.control = "Label1", .caption = "Gap Threshold", .visible = true},
      {.control = "gapThresholdTrackBar", .min = 1, .max = 255, .position = 4, .visible = true},
      {.control = "Label3", .caption = "Comparison Radius", .visible = true},
      {.control = "comparisonRadiusTrackBar", .min = 0, .max = 255, .position = 4, .enabled = true,
       .visible = true},
      {.control = "comparisonRadiusLabel", .enabled = true, .visible = true},
      {.control = "ScaleFactorTrackBar", .min = 0, .max = 1000, .position = 500, .visible = false},
      {.control = "ScaleFactorLabel", .visible = false},
      {.control = "Label4", .caption = "Graphics Image Scale Factor", .visible = false},
      {.control = "Label5", .visible = false},
      {.control = "Label6", .visible = false},
      {.control = "absoluteGainTrackBar", .max = 2000, .visible = false},
      {.control = "absoluteGainLabel", .visible = false},
      {.control = "absoluteCalibrationGainLabel", .caption = "Absolute Calibration Gain", .visible = false},
      {.control = "writeBand1CheckBox1", .caption = "Write Float Band 1", .visible = false},
      {.control = "writeBand2CheckBox", .visible = false},
      {.control = "writeBand3CheckBox", .visible = false},
      {.control = "LandsatGroupBox", .visible = true},
      {.control = "LandsatETMRadioButton1", .visible = true},
      {.control = "LandsatTMRadioButton1", .visible = true},
      {.control = "ASTERGroupBox", .caption = "ASTER Gain", .enabled = true, .visible = false},
      {.control = "lowGain1RadioButton", .visible = true},
      {.control = "lowGain2RadioButton", .visible = true},
  };
}

std::vector<ControlSetting> restoreTable() {
  std::vector<ControlSetting> rows = gapDataFormRestoreSettings();
  rows.insert(rows.end(), {
      {.form = "spectralCriteriaForm", .control = "GroupBox8", .enabled = false},
      {.form = "spectralCriteriaForm", .control = "GroupBox9", .enabled = false},
      {.form = "spectralCriteriaForm", .control = "GroupBox10", .enabled = false},
      {.form = "spectralCriteriaForm", .control = "euclideanCutoffGroupBox", .visible = false},
      {.form = "spectralCriteriaForm", .control = "createMaskCheckBox", .checked = false, .enabled = false},
      {.form = "spectralCriteriaForm", .control = "positiveMaskRadioButton", .checked = true, .enabled = false},
      {.form = "spectralCriteriaForm", .control = "negativeMaskRadioButton", .enabled = false},
      {.form = "ImageForm", .control = "", .caption = "Blue Band"},
  });
  static const char* const bandCaptions[] = {"Band 1 Reflectance", "Band 2 Reflectance", "Band 3 Reflectance",
                                             "Band 4 Reflectance", "Band 5 Reflectance"};
  for (int i = 1; i <= 5; ++i)
    rows.push_back({.form = "spectralCriteriaForm", .control = "GroupBox" + std::to_string(i),
                    .caption = bandCaptions[i - 1]});
  for (int i = 1; i <= 18; ++i)
    rows.push_back({.form = "spectralCriteriaForm", .control = "RadioButton" + std::to_string(i), .enabled = true});
  for (int i = 1; i <= 9; ++i)
    rows.push_back({.form = "RGBForm", .control = "Label" + std::to_string(i), .visible = false});
  return rows;
}

}  // namespace

const std::vector<ControlSetting>& gapDataFormRestoreSettings() {
  static const std::vector<ControlSetting> rows = gapFormRows();
  return rows;
}

void TMainWindow::resetGapDataForm() {
  static const std::vector<ControlSetting> table = restoreTable();
  applyControlSettings(gapForm, table);
  gapForm->endRetain();
  gapForm->accepted = true;
  gapForm->followLandsatType = false;
  // The comparison-radius and scale-factor labels stay empty; these two show
  // the restored positions under the current divisors.
  gapForm->refreshExtentsAndThresholdLabels();
}
