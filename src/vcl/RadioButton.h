#pragma once
#include "vcl/Control.h"

// Radio buttons sharing a parent are exclusive. OnClick runs when one
// becomes checked, by the user or by code; code may uncheck the checked one.
class TRadioButton : public TControl {
 public:
  TRadioButton(TWinControl* parent, const std::string& name);
  bool Checked() const { return checked_; }
  void setChecked(bool v);
  void Click() override;  // the user picks it

 private:
  bool checked_ = false;
};
