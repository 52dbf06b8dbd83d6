#include "spectral/analyzer/SpectralCriteriaForm.h"

TspectralCriteriaForm* spectralCriteriaForm = nullptr;

TspectralCriteriaForm::TspectralCriteriaForm(TComponent* owner) : TForm(owner, "spectralCriteriaForm") {
  setCaption("Spectral Criteria Form");
  TwoSpectraCheckBox = new TCheckBox(this, "TwoSpectraCheckBox");
  TwoSpectraCheckBox->setCaption("Input Two Spectra");
  TwoSpectraCheckBox->setBounds(16, 16, 150, 17);
}

void TspectralCriteriaForm::resetForNewSession() {
  setAccepted(true);
  TwoSpectraCheckBox->setEnabled(true);
  TwoSpectraCheckBox->setChecked(false);
}
