#include "enhance/DataEntryForm.h"

TDataEntryForm* DataEntryForm = nullptr;

TDataEntryForm::TDataEntryForm(TComponent* owner) : TForm(owner, "DataEntryForm") {
  setCaption("Data Entry");
  Label6 = new TLabel(this, "Label6");
  Label6->setCaption("Sampling Interval");
  Label6->setBounds(48, 8, 120, 16);
  linearRegressionComboBox = new TComboBox(this, "linearRegressionComboBox");
  linearRegressionComboBox->setBounds(24, 24, 145, 21);
  for (const char* interval : {"1", "2", "4", "8", "16", "20", "40", "60", "100", "200"})
    linearRegressionComboBox->Items()->Add(interval);
  linearRegressionComboBox->setText("1");
  linearRegressionComboBox->setVisible(false);
  linearRegressionCheckBox = new TCheckBox(this, "linearRegressionCheckBox");
  linearRegressionCheckBox->setCaption("Compute Linear Regression");
  linearRegressionCheckBox->setBounds(24, 224, 180, 17);
}

void TDataEntryForm::resetForNewSession() {
  linearRegressionComboBox->setText("1");
  linearRegressionCheckBox->setChecked(false);
  Label6->Hide();
}
