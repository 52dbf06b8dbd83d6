#pragma once
#include "vcl/Vcl.h"

class TPanSharpenForm : public TForm {
 public:
  explicit TPanSharpenForm(TComponent* owner);

  TCheckBox* panImageCheckBox;            // "Display Pansharpend Image"
  TCheckBox* localOptimizationCheckBox;   // "ELIN Local Optimization "
  TCheckBox* LandsatEnhancementCheckBox;  // "Landsat Color Enhancement"
  TComboBox* ComboBox1;                   // "Number of interpolation iterations"

  // File | Close: the result displayed, ten iterations, every option available.
  void resetForNewSession();

  // Cleared by the form's Cancel; the two-band masks and subtraction run only while set.
  bool getProceedFlag() const { return proceedFlag; }
  void setProceedFlag(bool proceed) { proceedFlag = proceed; }

 private:
  bool proceedFlag = true;
};

extern TPanSharpenForm* PanSharpenForm;
