#include "spectral/points/SpectralForm.h"

#include <string>

#include "session/Feedback.h"

TspectralForm* spectralForm = nullptr;

TspectralForm::TspectralForm(TComponent* owner) : TForm(owner, "spectralForm") {
  setCaption("Spectral Form");
  pickCountValue = new TLabel(this, "pickCountValue");
  pickCountValue->setCaption("0");
  pickCountValue->setBounds(96, 40, 40, 16);
  spectralXTextBox = new TEdit(this, "spectralXTextBox");
  spectralYTextBox = new TEdit(this, "spectralYTextBox");
  for (TEdit* box : {spectralXTextBox, spectralYTextBox}) {
    box->setText("0");
    box->setReadOnly(true);
  }
  spectralXTextBox->setBounds(40, 72, 60, 21);
  spectralYTextBox->setBounds(40, 100, 60, 21);

  zoomEnabledRadioButton = new TRadioButton(this, "zoomEnabledRadioButton");
  zoomEnabledRadioButton->setCaption("Zoom Enabled");
  zoomEnabledRadioButton->setBounds(160, 72, 110, 17);
  zoomDisabledRadioButton = new TRadioButton(this, "zoomDisabledRadioButton");
  zoomDisabledRadioButton->setCaption("Zoom Disabled");
  zoomDisabledRadioButton->setBounds(160, 96, 110, 17);
  zoomDisabledRadioButton->setChecked(true);

  GroupBox1 = new TGroupBox(this, "GroupBox1");
  GroupBox1->setCaption("Select Group");
  GroupBox1->setBounds(16, 136, 160, 70);
  group1RadioButton = new TRadioButton(GroupBox1, "group1RadioButton");
  group1RadioButton->setCaption("Group 1");
  group1RadioButton->setBounds(12, 20, 80, 17);
  group1RadioButton->setChecked(true);
  group2RadioButton = new TRadioButton(GroupBox1, "group2RadioButton");
  group2RadioButton->setCaption("Group 2");
  group2RadioButton->setBounds(12, 44, 80, 17);
}

void TspectralForm::resetForNewSession() {
  setAccepted(true);
  Hide();
  spectralXTextBox->setText("0");
  spectralYTextBox->setText("0");
  zoomDisabledRadioButton->setChecked(true);
  group1RadioButton->setChecked(true);
  pickCountValue->setCaption("0");
  setGroup1PickIndex(0);
}

namespace {

void storePick(std::optional<TspectralForm::PickedPixel>* group, int x, int y, int index) {
  if (index < 0 || index >= TspectralForm::picksPerGroup) return;
  group[index] = TspectralForm::PickedPixel{x, y, index};
  feedback().log(std::to_string(x) + "  " + std::to_string(y) + "  " + std::to_string(index));
}

}  // namespace

void TspectralForm::addGroup1Pick(int x, int y, int index) { storePick(group1Picks, x, y, index); }

void TspectralForm::addGroup2Pick(int x, int y, int index) { storePick(group2Picks, x, y, index); }
