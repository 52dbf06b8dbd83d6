#pragma once
#include "vcl/Vcl.h"

class TPanSharpenForm : public TForm {
 public:
  explicit TPanSharpenForm(TComponent* owner);
  std::any ownValues() const override { return proceedFlag; }
  void restoreOwnValues(const std::any& values) override { putBackValues(proceedFlag, values); }

  TLabel* Label1;
  TComboBox* ComboBox1;                   // "Number of interpolation iterations"
  TButton* Button1;                       // "OK"
  TButton* Button2;                       // "Cancel", hidden unless a command shows it
  TCheckBox* panImageCheckBox;            // "Display Pansharpend Image"
  TCheckBox* LandsatEnhancementCheckBox;  // "Landsat Color Enhancement"
  TCheckBox* localOptimizationCheckBox;   // "ELIN Local Optimization "

  // OK: the iteration count goes to the image-processing dialog's Laplacian
  // box; a count that is no whole number of at least 0 is refused instead,
  // and the box takes the keyboard again.
  void Button1Click(TObject* Sender);
  // Cancel, as closing the form without OK: the command that showed the
  // form does not run.
  void Button2Click(TObject* Sender);
  bool getProceedFlag() const { return proceedFlag; }
  void setProceedFlag(bool flag) { proceedFlag = flag; }

 private:
  bool proceedFlag = true;
};

extern TPanSharpenForm* PanSharpenForm;
