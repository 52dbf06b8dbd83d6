#pragma once
#include "vcl/Control.h"

// Push button. A non-zero ModalResult closes the modal form it sits on
// with that result after OnClick ran. Enter or Space presses it when it has
// the focus. On its form, Enter pressed in another control presses the
// Default button, and Escape the Cancel button.
class TButton : public TControl {
 public:
  TButton(TWinControl* parent, const std::string& name);
  TModalResult ModalResult = mrNone;
  bool Default = false;
  bool Cancel = false;
  void Click() override;
};
