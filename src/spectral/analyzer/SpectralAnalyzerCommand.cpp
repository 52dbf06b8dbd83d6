// The multi-band spectral analyzer's run: set-up of the two forms for the
// mode, the form stage, the input checks and loading, the dispatch to the
// stage and the restore that ends every run.
#include "app/GapForm.h"
#include "app/MainWindow.h"
#include "spectral/analyzer/AnalyzerLoading.h"
#include "spectral/analyzer/AnalyzerModes.h"
#include "spectral/analyzer/AnalyzerRun.h"
#include "spectral/analyzer/SpectralAnalyzerForm.h"
#include "spectral/analyzer/SpectralCriteriaForm.h"

using analyzer::Loading;
using analyzer::RunData;
using analyzer::SpectralMode;

namespace {

bool isThermalGainMode(int t) { return t == 13 || t == 14 || t == 1400; }

void setUpForms(TMainWindow& w, const SpectralMode& m) {
  const int t = m.analysisType;
  if (t == 201) w.disableBandMenus(m.menuGroup);
  if (!gapForm->retainsSettings() && m.menuGroup) {
    if (t != 201) w.disableBandMenus(m.menuGroup);
    applyControlSettings(gapForm, m.parameterDefaults);
    if (isThermalGainMode(t)) gapForm->setThermalHighGain(true);
  }
  if (m.loading != Loading::modis) {
    gapForm->setSearchExtentsDivisor(1);
    gapForm->setThresholdDivisor(1);
  }
  applyControlSettings(gapForm, m.parameterLayout);
  if (m.worldView2Calibration) gapForm->takeWorldView2Calibration();
  if (m.storedPositions) {
    gapForm->gapSearchExtentsTrackBar->setPosition(gapForm->getSearchExtents());
    gapForm->gapThresholdTrackBar->setPosition(gapForm->getGapThreshold());
  }
  gapForm->refreshExtentsAndThresholdLabels();

  const bool retainCriteria = spectralCriteriaForm->CheckBox6->Checked();
  if (!retainCriteria) analyzer::refreshCriteriaLabels(m.labelBands);
  applyControlSettings(spectralCriteriaForm, m.criteria);
  if (!retainCriteria) applyControlSettings(spectralCriteriaForm, m.criteriaWhenClear);
  spectralCriteriaForm->createMaskCheckBox->setEnabled(true);
  spectralCriteriaForm->setAnalysisType(t);
  if (m.loading == Loading::rapidEye || m.loading == Loading::asterHdf || m.loading == Loading::modis)
    w.fileVerificationOff = true;
}

// Shows the forms of the mode; true when neither was cancelled. A Cancel
// ends the run there: nothing more is asked.
bool formStage(const SpectralMode& m, RunData& run) {
  const int t = m.analysisType;
  if (t != 200 && t != 201 && spectralCriteriaForm->ShowModal() != mrOk) return false;
  if (t != 200 && spectralCriteriaForm->TwoSpectraCheckBox->Checked())
    spectralCriteriaForm->TwoSpectraCheckBox->setEnabled(false);
  if (m.parameterFormShown && gapForm->ShowModal() != mrOk) return false;
  run.solarElevationAngle = float(gapForm->gapSearchExtentsTrackBar->Position());
  run.acquisitionDay = gapForm->gapThresholdTrackBar->Position();
  return gapForm->getAccepted() && spectralCriteriaForm->getAccepted();
}

void restoreForms(TMainWindow& w) {
  const bool retainCriteria = spectralCriteriaForm->CheckBox6->Checked();
  if (!retainCriteria) {
    restoreStartControls(spectralCriteriaForm, analyzer::criteriaRestoreControls());
    analyzer::refreshCriteriaLabels({1, 2, 3, 4, 5, 7, 8, 9});
  }
  restoreStartControls(spectralCriteriaForm, analyzer::criteriaAlwaysRestoreControls(), !retainCriteria);
  if (!gapForm->retainsSettings()) {
    restoreStartControls(gapForm, gapDataFormRestoreControls());
    gapForm->setAccepted(true);
    gapForm->refreshExtentsAndThresholdLabels();
  }
  w.turnFileVerificationOn();
}

const char* const bitDepthMessage =
    "Your input file format (i.e. 8-bit versus 16-bit) may be incompatible with your menu selection.  Please "
    "check your files.";

}  // namespace

void TMainWindow::spectralAnalyzer(int analysisType) {
  spectralResultShown = true;
  const SpectralMode* initial = analyzer::findSpectralMode(analysisType);
  // Seven files opened take the seven-file mode, whatever ran before.
  if (initial && initial->sevenFileMode && openedFiles == 7) analysisType = initial->sevenFileMode;
  const SpectralMode* mode = analyzer::findSpectralMode(analysisType);
  Form44->setImage2ColorBarHidden(false);
  analyzer::showReadouts(*this);
  // A Cancel ends only the run it was pressed in.
  gapForm->setAccepted(true);
  spectralCriteriaForm->setAccepted(true);
  // The 8-bit loading moves names up one slot.
  analyzer::SlotNamesKept names(*this);
  if (mode) setUpForms(*this, *mode);

  RunData run;
  run.analysisType = analysisType;
  if (mode && formStage(*mode, run) && analyzer::loadSpectralRun(*this, *mode, run)) {
    const SpectralMode* loaded = analyzer::findSpectralMode(run.analysisType);
    if (bitsPerSample == loaded->bits)
      analyzer::runSpectralStage(*this, *loaded, run);
    else
      Refuse(bitDepthMessage);
  } else if (!mode) {
    Refuse("Incompatible analysisType");
  }
  // A form cancelled anywhere in the run (the criteria form of a second
  // pass, a band's calibration form) stopped it there.
  if (!gapForm->getAccepted() || !spectralCriteriaForm->getAccepted()) EndCommandEarly();
  analyzer::releaseRun(*this, run);
  restoreForms(*this);
}
