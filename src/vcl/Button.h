#pragma once
#include "vcl/Control.h"

// Push button. A non-zero ModalResult closes the modal form it sits on
// with that result after OnClick ran.
class TButton : public TControl {
 public:
  TButton(TWinControl* parent, const std::string& name);
  TModalResult ModalResult = mrNone;
  bool Default = false;
  bool Cancel = false;
  void Click() override;
};
