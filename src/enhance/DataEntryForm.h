#pragma once
#include "vcl/Vcl.h"

class TDataEntryForm : public TForm {
 public:
  explicit TDataEntryForm(TComponent* owner);

  TLabel* Label6;                       // "Sampling Interval"
  TComboBox* linearRegressionComboBox;  // every n-th row and column
  TCheckBox* linearRegressionCheckBox;  // "Compute Linear Regression"
  // The LSQR regressions' solution: a, b1, b2, b3, b4.
  TEdit* Edit1;
  TEdit* Edit2;
  TEdit* Edit3;
  TEdit* Edit4;
  TEdit* Edit5;
  TCheckBox* computeResidualCheckBox;  // "Compute Residuals", hidden until asked for

  // File | Close: every row and column, no regression.
  void resetForNewSession();
};

extern TDataEntryForm* DataEntryForm;
