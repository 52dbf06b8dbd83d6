#pragma once
#include "vcl/Vcl.h"

class TDataEntryForm : public TForm {
 public:
  explicit TDataEntryForm(TComponent* owner);

  TLabel* Label6;                       // "Sampling Interval"
  TComboBox* linearRegressionComboBox;  // every n-th row and column
  TCheckBox* linearRegressionCheckBox;  // "Compute Linear Regression"

  // File | Close: every row and column, no regression.
  void resetForNewSession();
};

extern TDataEntryForm* DataEntryForm;
