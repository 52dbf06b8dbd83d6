#pragma once
#include "vcl/Vcl.h"

// "FFT Scale Factor": the factor of the coefficient image, kept for the run.
class TForm39 : public TForm {
 public:
  explicit TForm39(TComponent* owner);

  TLabel* Label1;
  TComboBox* scaleFactorComboBox;
  TButton* Button1;

  void Button1Click(TObject* Sender);
};

extern TForm39* Form39;

// Shows the dialog modally and returns its factor; EConvertError when the
// text is not an integer.
float askFftScaleFactor();
