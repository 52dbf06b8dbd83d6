#pragma once
#include "vcl/Vcl.h"

// "Display Information!": a notice that an image is too large to show
// reliably; OK closes it.
class TdisplayInformationForm : public TForm {
 public:
  explicit TdisplayInformationForm(TComponent* owner);

  TLabel* Label1;
  TButton* Button1;  // OK

  void Button1Click(TObject* Sender);
};

extern TdisplayInformationForm* displayInformationForm;
