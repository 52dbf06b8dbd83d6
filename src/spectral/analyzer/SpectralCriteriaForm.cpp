#include "spectral/analyzer/SpectralCriteriaForm.h"

#include "platform/TextConversions.h"

TspectralCriteriaForm* spectralCriteriaForm = nullptr;

TspectralCriteriaForm::TspectralCriteriaForm(TComponent* owner) : TForm(owner, "spectralCriteriaForm") {
  setCaption("Spectral Criteria Form");
  const int bands[9] = {1, 2, 3, 4, 5, 7, 8, 9, 10};
  for (int i = 0; i < 9; ++i) {
    const std::string band = std::to_string(bands[i]);
    bandGroups[i] = new TGroupBox(this, "GroupBox" + band);
    bandGroups[i]->setCaption("Band " + band + " Reflectance");
    bandGroups[i]->setBounds(16 + 200 * (i % 3), 16 + 90 * (i / 3), 190, 80);
    bandGroups[i]->setEnabled(bands[i] < 8);
    const std::string exceed = "RadioButton" + std::to_string(2 * i + 1);
    const std::string lessThan = "RadioButton" + std::to_string(2 * i + 2);
    exceedRadioButtons[i] = new TRadioButton(bandGroups[i], exceed);
    exceedRadioButtons[i]->setCaption("Must Exceed");
    exceedRadioButtons[i]->setBounds(8, 48, 90, 17);
    exceedRadioButtons[i]->setChecked(true);
    lessThanRadioButtons[i] = new TRadioButton(bandGroups[i], lessThan);
    lessThanRadioButtons[i]->setCaption("Less Than");
    lessThanRadioButtons[i]->setBounds(100, 48, 80, 17);
    bandTrackBars[i] = new TTrackBar(bandGroups[i], "TrackBar" + band);
    bandTrackBars[i]->setRange(-5, 20000);
    bandTrackBars[i]->setBounds(8, 16, 130, 28);
    bandTrackBars[i]->OnChange = [this, i](TObject*) { bandTrackBarChange(i); };
    bandTrackBars[i]->OnEnter = [this, i](TObject*) { bandTrackBarEnter(i); };
    bandValueLabels[i] = new TLabel(bandGroups[i], "Label" + band);
    bandValueLabels[i]->setBounds(142, 22, 44, 16);
  }
  CheckBox8 = new TCheckBox(this, "CheckBox8");
  CheckBox8->setCaption("Lock Track Bars");
  CheckBox8->setBounds(416, 320, 150, 17);

  euclideanCutoffGroupBox = new TGroupBox(this, "euclideanCutoffGroupBox");
  euclideanCutoffGroupBox->setCaption("Distance Fraction Level");
  euclideanCutoffGroupBox->setBounds(16, 296, 190, 80);
  euclideanCutoffGroupBox->setVisible(false);

  maskGroupBox = new TGroupBox(this, "maskGroupBox");
  maskGroupBox->setCaption("Mask Group");
  maskGroupBox->setBounds(216, 296, 190, 80);
  createMaskCheckBox = new TCheckBox(maskGroupBox, "createMaskCheckBox");
  createMaskCheckBox->setCaption("Create Mask");
  createMaskCheckBox->setBounds(8, 20, 120, 17);
  positiveMaskRadioButton = new TRadioButton(maskGroupBox, "positiveMaskRadioButton");
  positiveMaskRadioButton->setCaption("Positive Mask");
  positiveMaskRadioButton->setBounds(8, 40, 110, 17);
  positiveMaskRadioButton->setChecked(true);
  negativeMaskRadioButton = new TRadioButton(maskGroupBox, "negativeMaskRadioButton");
  negativeMaskRadioButton->setCaption("Negative Mask");
  negativeMaskRadioButton->setBounds(8, 58, 110, 17);
  createMaskCheckBox->setEnabled(false);
  positiveMaskRadioButton->setEnabled(false);
  negativeMaskRadioButton->setEnabled(false);

  TwoSpectraCheckBox = new TCheckBox(this, "TwoSpectraCheckBox");
  TwoSpectraCheckBox->setCaption("Input Two Spectra");
  TwoSpectraCheckBox->setBounds(416, 296, 150, 17);
  TwoSpectraCheckBox->setEnabled(false);
}

void TspectralCriteriaForm::resetForNewSession() {
  setAccepted(true);
  TwoSpectraCheckBox->setEnabled(true);
  TwoSpectraCheckBox->setChecked(false);
}

TTrackBar* TspectralCriteriaForm::trackBar(int number) const {
  const int position = number <= 5 ? number - 1 : number - 2;
  return number >= 1 && number <= 10 && number != 6 ? bandTrackBars[position] : nullptr;
}

void TspectralCriteriaForm::bandTrackBarChange(int position) {
  const int value = bandTrackBars[position]->Position();
  bandValueLabels[position]->setCaption(FloatToStr(value * 0.0001));
  if (!CheckBox8->Checked() || !enteredTrackBar_[position]) return;
  // The others' change handlers only relabel: they are not the entered bar.
  for (int other = 0; other < 9; ++other)
    if (other != position)
      bandTrackBars[other]->setPosition(value + lockOffset_[position][other]);
}

void TspectralCriteriaForm::bandTrackBarEnter(int position) {
  for (int other = 0; other < 9; ++other) {
    enteredTrackBar_[other] = other == position;
    lockOffset_[position][other] =
        bandTrackBars[other]->Position() - bandTrackBars[position]->Position();
  }
}
