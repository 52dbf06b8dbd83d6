/*
 * Builds a small stay-on-top dialog for five linear coefficients and a sampling interval, and
 * hands back what was typed. The coefficient boxes, the interval box and the residual check box
 * start hidden and appear only once something sets them visible. OK checks all five coefficient
 * boxes, hidden ones included, and copies them into the private values that the getters return.
 * The sampling interval takes no part in that step: it is parsed from the combo box at each call.
 */
#include "enhance/DataEntryForm.h"

#include <algorithm>

#include "platform/TextConversions.h"
#include "platform/TypedWholeNumbers.h"

TDataEntryForm* DataEntryForm = nullptr;

TDataEntryForm::TDataEntryForm(TComponent* owner) : TForm(owner, "DataEntryForm") {
  setCaption("Data Entry");
  // Only OK: a close by the window manager goes on with the values OK stored last.
  ClosingGoesOn = true;
  setBorderIcons(0);
  setFormStyle(fsStayOnTop);
  setBounds(272, 129, 240, 371);
  Label6 = new TLabel(this, "Label6");
  Label6->setCaption("Sampling Interval");
  Label6->setBounds(48, 8, 120, 16);
  Label6->setVisible(false);
  linearRegressionComboBox = new TComboBox(this, "linearRegressionComboBox");
  linearRegressionComboBox->setBounds(24, 24, 145, 21);
  for (const char* interval : {"1", "2", "4", "8", "16", "20", "40", "60", "100", "200"})
    linearRegressionComboBox->Items()->Add(interval);
  linearRegressionComboBox->setText("1");
  linearRegressionComboBox->setVisible(false);
  // Each row points at the form's own label and edit members, so the loop below creates the
  // controls and fills those members at once. The last column is what OK stores for a box nobody
  // touched.
  const struct {
    TLabel** label;
    TEdit** edit;
    const char* caption;
    const char* text;
  } coefficients[] = {{&Label1, &Edit1, "a", "0"},
                      {&Label2, &Edit2, "b1", "1"},
                      {&Label3, &Edit3, "b2", "1"},
                      {&Label4, &Edit4, "b3", "1"},
                      {&Label5, &Edit5, "b4", "1"}};
  for (int k = 0; k < 5; ++k) {
    // The component names follow the member names, Label1 to Label5 and Edit1 to Edit5.
    const std::string digit = std::to_string(k + 1);
    // Rows stand 32 pixels apart: the tops run from 56 to 184, so the last box ends at 205, above
    // the check box at 224.
    const int top = 56 + 32 * k;
    *coefficients[k].label = new TLabel(this, "Label" + digit);
    (*coefficients[k].label)->setCaption(coefficients[k].caption);
    (*coefficients[k].label)->setBounds(200, top + 4, 16, 16);
    (*coefficients[k].label)->setVisible(false);
    *coefficients[k].edit = new TEdit(this, "Edit" + digit);
    // Wide enough for a computed coefficient in full ("-1.23456789012345E-123").
    (*coefficients[k].edit)->setBounds(24, top, 170, 21);
    (*coefficients[k].edit)->setText(coefficients[k].text);
    (*coefficients[k].edit)->setVisible(false);
  }
  linearRegressionCheckBox = new TCheckBox(this, "linearRegressionCheckBox");
  linearRegressionCheckBox->setCaption("Compute Linear Regression");
  linearRegressionCheckBox->setBounds(24, 224, 180, 17);
  linearRegressionCheckBox->OnClick = [this](TObject* sender) {
    linearRegressionCheckBoxClick(sender);
  };
  // Restoring the design can leave the check box in another state, so the handler runs again to
  // bring the interval controls in line with it.
  OnDesignRestored = [this](TObject* sender) { linearRegressionCheckBoxClick(sender); };
  computeResidualCheckBox = new TCheckBox(this, "computeResidualCheckBox");
  computeResidualCheckBox->setCaption("Compute Residuals");
  computeResidualCheckBox->setBounds(24, 248, 180, 17);
  computeResidualCheckBox->setVisible(false);
  Button1 = new TButton(this, "Button1");
  Button1->setCaption("OK");
  Button1->setBounds(48, 280, 75, 25);
  Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
  Button1->Default = true;
}

// A filter on characters only: "1E-5" passes, while "1e5", "+1" and " 1" fail. The order of the
// characters is left to isFloatText.
bool TDataEntryForm::isNumberText(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'E';
  });
}

void TDataEntryForm::Button1Click(TObject*) {
  TEdit* const edits[] = {Edit1, Edit2, Edit3, Edit4, Edit5};
  // Texts of the allowed characters that are still no number ("1-2") are
  // refused with the rest, before anything is stored.
  for (TEdit* edit : edits)
    if (!isNumberText(edit->Text()) || !isFloatText(edit->Text())) {
      ShowMessage("Please enter valid numbers only!");
      // The form stays open and the coefficients stored earlier stay as they were.
      return;
    }
  // The order must match edits above, since the loop pairs the two arrays by index: 0 is a, 1 to 4
  // are b1 to b4.
  double* const values[] = {&coefficientA, &coefficientB1, &coefficientB2, &coefficientB3,
                            &coefficientB4};
  for (int k = 0; k < 5; ++k) *values[k] = double(StrToFloat(edits[k]->Text()));
  setModalResult(mrOk);
  Close();
}

void TDataEntryForm::linearRegressionCheckBoxClick(TObject*) {
  // Works from the box's present state and not from the event, so it can also be called without a
  // click.
  const bool shown = linearRegressionCheckBox->Checked();
  linearRegressionComboBox->setVisible(shown);
  Label6->setVisible(shown);
}

int TDataEntryForm::samplingInterval() const {
  return typedWholeNumber(linearRegressionComboBox->Text(), 1);
}

