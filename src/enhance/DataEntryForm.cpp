#include "enhance/DataEntryForm.h"

#include <string>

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
  // The regressions' coefficients a, b1 .. b4, which the linear combination reads back.
  const struct {
    TEdit** edit;
    const char* caption;
  } coefficients[] = {{&Edit1, "a"}, {&Edit2, "b1"}, {&Edit3, "b2"}, {&Edit4, "b3"}, {&Edit5, "b4"}};
  for (int k = 0; k < 5; ++k) {
    const std::string name = "Edit" + std::to_string(k + 1);
    const int top = 64 + 28 * k;
    auto* caption = new TLabel(this, "Label" + name);
    caption->setCaption(coefficients[k].caption);
    caption->setBounds(8, top + 4, 16, 16);
    *coefficients[k].edit = new TEdit(this, name);
    (*coefficients[k].edit)->setBounds(24, top, 145, 21);
  }
  computeResidualCheckBox = new TCheckBox(this, "computeResidualCheckBox");
  computeResidualCheckBox->setCaption("Compute Residuals");
  computeResidualCheckBox->setBounds(24, 248, 180, 17);
  computeResidualCheckBox->setVisible(false);
}

void TDataEntryForm::resetForNewSession() {
  linearRegressionComboBox->setText("1");
  linearRegressionCheckBox->setChecked(false);
  Label6->Hide();
}
