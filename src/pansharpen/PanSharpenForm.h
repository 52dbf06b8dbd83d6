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
};

extern TPanSharpenForm* PanSharpenForm;
