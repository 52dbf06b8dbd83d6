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
  const struct {
    TEdit** edit;
    const char* name;
    const char* caption;
    int top;
  } coefficients[] = {{&Edit1, "Edit1", "a", 64}, {&Edit2, "Edit2", "b1", 96}, {&Edit3, "Edit3", "b2", 128}};
  for (const auto& entry : coefficients) {
    auto* caption = new TLabel(this, std::string("Label") + entry.name);
    caption->setCaption(entry.caption);
    caption->setBounds(8, entry.top + 4, 16, 16);
    *entry.edit = new TEdit(this, entry.name);
    (*entry.edit)->setBounds(24, entry.top, 145, 21);
  }
}

void TDataEntryForm::resetForNewSession() {
  linearRegressionComboBox->setText("1");
  linearRegressionCheckBox->setChecked(false);
  Label6->Hide();
}
