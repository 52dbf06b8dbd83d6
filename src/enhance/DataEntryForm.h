#pragma once
#include "vcl/Vcl.h"

class TDataEntryForm : public TForm {
 public:
  explicit TDataEntryForm(TComponent* owner);

  TLabel* Label6;                       // "Sampling Interval"
  TComboBox* linearRegressionComboBox;  // every n-th row and column
  TCheckBox* linearRegressionCheckBox;  // "Compute Linear Regression"
  // Coefficients the regressions write and the linear combination reads.
  TEdit* Edit1;  // "a": intercept
  TEdit* Edit2;  // "b1": slope or first coefficient
  TEdit* Edit3;  // "b2": second coefficient

  // File | Close: every row and column, no regression.
  void resetForNewSession();
};

extern TDataEntryForm* DataEntryForm;
