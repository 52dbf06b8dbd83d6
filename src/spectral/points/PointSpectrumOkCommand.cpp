// "OK" of the Point Spectrum Form: the picks become spectra and plots.
#include <map>
#include <vector>

#include "app/CommandRun.h"
#include "app/ControlSettings.h"
#include "app/GapForm.h"
#include "app/MainWindow.h"
#include "display/ImageForm2.h"
#include "display/ImageForm5.h"
#include "display/RGBForm.h"
#include "spectral/analyzer/SequoiaInputForm.h"
#include "spectral/points/PointReadoutCommands.h"
#include "spectral/points/SpectralForm.h"

namespace {

// Closes the window and shrinks its bitmap to 0 by 0, so the picture drawn for this run is not
// still there when the window is next shown.
void closeWithEmptyBitmap(TForm* window, TImage* image) {
  window->Close();
  image->Picture()->Bitmap()->setSize(0, 0);
}

using Rows = std::vector<ControlSetting>;

// The "TOA Reflectance Data Form" look of each mode that has one.
const Rows* gapFormSetUp(int mode) {
  // Every mode's table starts with these eight rows, and the mode's own rows follow. A control may
  // therefore appear twice: landsat adds a second writeBand1CheckBox1 row that gives the caption
  // and visibility, while the row here clears the tick.
  static const Rows common = {
      {.control = "", .caption = "TOA Reflectance Data Form"},
      {.control = "Label2", .caption = "Solar Elevation Angle"},
      {.control = "gapSearchExtentsTrackBar", .min = 0, .max = 90, .position = 45},
      {.control = "Label1", .caption = "Acquisition Date in Ordinal Days"},
      {.control = "gapThresholdTrackBar", .min = 1, .max = 365, .position = 175},
      {.control = "OutputFloatToFileCheckBox", .checked = false},
      {.control = "colorImageCheckBox", .checked = false},
      // Unless retained, a tick on the box is another command's.
      {.control = "writeBand1CheckBox1", .checked = false},
  };
  // Works on a copy, so the shared rows stay as they are for the next mode.
  auto with = [](Rows extra) {
    Rows rows = common;
    rows.insert(rows.end(), extra.begin(), extra.end());
    return rows;
  };
  // Kept apart from the common rows because only the landsat tables hide the scale controls. The
  // WorldView2 tables show the same three.
  const Rows hiddenScale = {{.control = "ScaleFactorTrackBar", .visible = false},
                            {.control = "ScaleFactorLabel", .visible = false},
                            {.control = "Label4", .visible = false}};
  // Order of the result: common rows, hidden scale, the four rows below, then extra. Mode 3 with
  // its one extra row gets 8 + 3 + 4 + 1 = 16 rows.
  auto landsat = [&](Rows extra) {
    Rows rows = hiddenScale;
    rows.insert(rows.end(), {{.control = "comparisonRadiusTrackBar", .visible = false},
                             {.control = "Label3", .visible = false},
                             {.control = "RenderImageCheckBox", .checked = false},
                             {.control = "writeBand1CheckBox1", .caption = "Retain Settings", .visible = true}});
    rows.insert(rows.end(), extra.begin(), extra.end());
    return with(rows);
  };
  // first is the lowest value of the band track bar, which ends at 9. Mode 22 passes 1 and starts
  // at 1; modes 2 and 222 pass 4 and give no position, so their row names none.
  auto aster = [&](int first, std::optional<int> position) {
    return with({{.control = "comparisonRadiusTrackBar", .min = first, .max = 9, .position = position,
                  .visible = false},
                 {.control = "Label3", .caption = "ASTER Band Number", .visible = false},
                 {.control = "comparisonRadiusLabel", .visible = false},
                 {.control = "ScaleFactorTrackBar", .position = 500, .visible = false},
                 {.control = "ScaleFactorLabel", .visible = false},
                 {.control = "Label4", .visible = true},
                 {.control = "ASTERGroupBox", .visible = true},
                 {.control = "LandsatGroupBox", .visible = false},
                 {.control = "writeBand1CheckBox1", .caption = "Retain Settings"},
                 {.control = "RenderImageCheckBox", .checked = true}});
  };
  // Shared by modes 6 and 61, which differ only in the extra rows: mode 6 captions and shows
  // Label5 and Label6, mode 61 only shows Label6.
  auto worldView = [&](Rows extra) {
    Rows rows = {{.control = "comparisonRadiusTrackBar", .min = 1, .max = 8, .position = 1, .visible = true},
                 {.control = "Label3", .caption = "WorldView2 Band Number", .visible = true},
                 {.control = "comparisonRadiusLabel", .visible = true},
                 {.control = "ScaleFactorTrackBar", .max = 1500, .position = 500, .visible = true},
                 {.control = "ScaleFactorLabel", .visible = true},
                 {.control = "Label4", .caption = "Effective Bandwidth", .visible = true},
                 {.control = "absoluteGainTrackBar", .max = 1000, .visible = true},
                 {.control = "absoluteGainLabel", .visible = true},
                 {.control = "absoluteCalibrationGainLabel", .caption = "Absolute Radiometric Calibration Factor",
                  .visible = true},
                 {.control = "LandsatGroupBox", .visible = false},
                 {.control = "RenderImageCheckBox", .checked = false}};
    rows.insert(rows.end(), extra.begin(), extra.end());
    return with(rows);
  };
  // Built once, on the first call, from the lambdas above. They capture locals by reference, but
  // only the rows they return are stored, so nothing in the map refers to those locals afterwards.
  static const std::map<int, Rows> setUps = {
      {1, landsat({})},
      {21, landsat({{.control = "ASTERGroupBox", .caption = "Landsat Thermal Gain Setting", .enabled = true,
                     .visible = true},
                    {.control = "lowGain1RadioButton", .visible = false},
                    {.control = "lowGain2RadioButton", .visible = false}})},
      {5, landsat({})},
      {3, landsat({{.control = "comparisonRadiusLabel", .visible = false}})},
      {224, landsat({{.control = "LandsatGroupBox", .visible = false}})},
      {2, aster(4, std::nullopt)},
      {222, aster(4, std::nullopt)},
      {22, aster(1, 1)},
      {4, with({{.control = "comparisonRadiusTrackBar", .min = 1, .max = 4, .position = 1, .visible = true},
                {.control = "Label3", .caption = "SPOT Band Number", .visible = false},
                {.control = "comparisonRadiusLabel", .enabled = false, .visible = true},
                {.control = "ScaleFactorTrackBar", .position = 500, .visible = false},
                {.control = "ScaleFactorLabel", .visible = false},
                {.control = "Label4", .visible = false},
                {.control = "absoluteGainTrackBar", .visible = true},
                {.control = "absoluteGainLabel", .visible = true},
                {.control = "absoluteCalibrationGainLabel", .visible = true},
                {.control = "LandsatGroupBox", .visible = false},
                {.control = "RenderImageCheckBox", .checked = false}})},
      {6, worldView({{.control = "Label5", .caption = "E-02", .visible = true},
                     {.control = "Label6", .caption = "E-02", .visible = true}})},
      {61, worldView({{.control = "Label6", .visible = true}})},
      {300, with({{.control = "Label1", .visible = true},
                  {.control = "comparisonRadiusTrackBar", .min = 1, .max = 8, .position = 1, .visible = false},
                  {.control = "Label3", .visible = false},
                  {.control = "comparisonRadiusLabel", .visible = false},
                  {.control = "ScaleFactorTrackBar", .position = 500, .visible = false},
                  {.control = "ScaleFactorLabel", .visible = false},
                  {.control = "Label4", .visible = false},
                  {.control = "LandsatGroupBox", .visible = false},
                  {.control = "RenderImageCheckBox", .checked = true},
                  {.control = "gapThresholdTrackBar", .visible = false},
                  {.control = "thresholdLabel", .visible = false},
                  {.control = "writeBand3CheckBox", .caption = "Write 16-Bit GeoTiff File"}})},
  };
  // A mode without a table, such as 301 or 2301, gives null, and runSpectra then leaves the form's
  // look alone. The pointer stays valid between calls because the map is static and never changed.
  const auto found = setUps.find(mode);
  return found == setUps.end() ? nullptr : &found->second;
}

// The modes for which runSpectra shows the parameter form and waits for it. Having a table is not
// enough: mode 3 has one but is not listed, so its controls are set without the form being shown
// there.
bool asksSunAndDay(int mode) {
  for (int m : {1, 2, 5, 21, 22, 224, 300})
    if (m == mode) return true;
  return false;
}

}  // namespace

// Sets up the parameter form, asks what the mode needs, then computes and plots. Each early return
// skips awaitedStepDone, while the caller still restores the form, clears the picks and closes.
void TspectralForm::runSpectra() {
  // Kept settings keep the values of the last run, not its look.
  if (const Rows* rows = gapFormSetUp(spectrumMode))
    applyControlSettings(gapForm, gapForm->retainsSettings() ? withoutValues(*rows) : *rows);
  // Must follow the table, since it overrides it: mode 300 makes Label1 visible and this loop
  // hides it again. The casts give the list a single element type.
  for (TControl* hidden : {static_cast<TControl*>(gapForm->OutputFloatToFileCheckBox),
                           static_cast<TControl*>(gapForm->colorImageCheckBox),
                           static_cast<TControl*>(gapForm->writeBand3CheckBox),
                           static_cast<TControl*>(gapForm->Label1),
                           static_cast<TControl*>(gapForm->RenderImageCheckBox)})
    hidden->setVisible(false);
  // Only mode 6 has a row that shows Label5, so the other modes hide what an earlier mode 6 run
  // may have left visible.
  if (spectrumMode != 6) gapForm->Label5->setVisible(false);
  if (spectrumMode == 6 || spectrumMode == 61) gapForm->takeWorldView2Calibration();
  // Set before any dialog because modes outside asksSunAndDay do not show this form here.
  gapForm->setAccepted(true);
  // A form cancelled ends the run there: nothing more is asked or drawn.
  if (asksSunAndDay(spectrumMode)) {
    if (gapForm->ShowModal() != mrOk) return;
    // Read only after OK, so it is the person's final choice. For mode 21 the generator ticked
    // high gain beforehand.
    gapForm->setThermalHighGain(gapForm->highGainRadioButton->Checked());
  }
  if (spectrumMode == 301 || spectrumMode == 2301) {
    // The type has to be set before the form is shown.
    Form52->setAnalysisType(spectrumMode);
    if (Form52->ShowModal() != mrOk) return;
    const std::array<float, 5> factors = Form52->cameraCoefficients();
    // Mode 301 starts at index 1 and sets factors 1 to 4, leaving factor 0 untouched; mode 2301
    // sets all five, 0 to 4.
    for (int k = spectrumMode == 301 ? 1 : 0; k < 5; ++k) setCameraFactor(k, factors[size_t(k)]);
  }
  if (!computePointSpectra()) return;
  plotSpectra();
  // Reached only after spectra were computed and plotted, and before Button1Click closes the form.
  awaitedStepDone();
}

void TspectralForm::Button1Click(TObject*) {
  GroupBox1->setEnabled(true);
  // Only the first group's picks are tested. With none, the form stays open and armed, so picking
  // can go on.
  if (group1PickIndex_ < 1) {
    ShowMessage("You have not selected any data points! Make sure that 'Zoom Enabled' is unselected.");
    return;
  }
  TMainWindow& w = *MainWindow;
  w.hideImageForm();
  Hide();
  closeWithEmptyBitmap(ImageForm2, ImageForm2->Image1);
  closeWithEmptyBitmap(ImageForm5, ImageForm5->Image1);
  closeWithEmptyBitmap(RGBForm, RGBForm->Image1);
  // The generator sets this flag when it arms the form. Without it no spectra are run, but the
  // readouts, picks and form are still cleaned up below.
  if (accepted_) {
    runSpectra();
    // Runs even when runSpectra stopped at a cancelled dialog, so the changed look does not stay
    // on the shared form.
    restoreGapDataForm();
  }
  // Undoes the showing of the readouts done when the form was armed.
  setPointReadoutsVisible(w, false);
  // As the person left the box in this run's form.
  if (!gapForm->retainsSettings()) w.resetGapDataForm();
  // The picks of a run are used once.
  clearPicks();
  Close();
}
