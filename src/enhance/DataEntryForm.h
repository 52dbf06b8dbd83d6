#pragma once
#include <string>

#include "vcl/Vcl.h"

class TDataEntryForm : public TForm {
 public:
  explicit TDataEntryForm(TComponent* owner);

  TLabel* Label6;                       // "Sampling Interval"
  TComboBox* linearRegressionComboBox;  // every n-th row and column
  TCheckBox* linearRegressionCheckBox;  // "Compute Linear Regression"
  // The regressions' coefficients, which the linear combination reads back.
  TLabel* Label1;  // "a"
  TLabel* Label2;  // "b1"
  TLabel* Label3;  // "b2"
  TLabel* Label4;  // "b3"
  TLabel* Label5;  // "b4"
  TEdit* Edit1;  // "a": intercept
  TEdit* Edit2;  // "b1": slope or first coefficient
  TEdit* Edit3;  // "b2"
  TEdit* Edit4;  // "b3"
  TEdit* Edit5;  // "b4"
  TCheckBox* computeResidualCheckBox;  // "Compute Residuals", hidden until asked for
  TButton* Button1;                    // "OK"

  void Button1Click(TObject* Sender);
  void linearRegressionCheckBoxClick(TObject* Sender);
  // Not empty, and digits, '.', '-' and 'E' only.
  static bool isNumberText(const std::string& text);
  double getA() const { return coefficientA; }
  double getB1() const { return coefficientB1; }
  double getB2() const { return coefficientB2; }
  double getB3() const { return coefficientB3; }
  double getB4() const { return coefficientB4; }
  // The sampling interval typed or chosen; EConvertError when it is no
  // whole number of at least 1.
  int samplingInterval() const;

 private:
  double coefficientA = 0, coefficientB1 = 0, coefficientB2 = 0, coefficientB3 = 0,
         coefficientB4 = 0;
};

extern TDataEntryForm* DataEntryForm;
