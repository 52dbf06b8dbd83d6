#pragma once
#include "vcl/Vcl.h"

class TDataEntryForm : public TForm {
 public:
  explicit TDataEntryForm(TComponent* owner);

  TLabel* Label6;                       // "Sampling Interval"
  TComboBox* linearRegressionComboBox;  // every n-th row and column
  TCheckBox* linearRegressionCheckBox;  // "Compute Linear Regression"
  // The regressions' coefficients, which the linear combination reads back.
  TEdit* Edit1;  // "a": intercept
  TEdit* Edit2;  // "b1": slope or first coefficient
  TEdit* Edit3;  // "b2"
  TEdit* Edit4;  // "b3"
  TEdit* Edit5;  // "b4"
  TCheckBox* computeResidualCheckBox;  // "Compute Residuals", hidden until asked for

  // File | Close: every row and column, no regression.
  void resetForNewSession();
};

extern TDataEntryForm* DataEntryForm;
