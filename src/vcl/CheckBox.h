#pragma once
#include "vcl/Control.h"

// OnClick runs whenever Checked really changes, by the user or by code.
class TCheckBox : public TControl {
 public:
  TCheckBox(TWinControl* parent, const std::string& name);
  bool Checked() const { return checked_; }
  void setChecked(bool v);
  void Click() override;  // the user toggles it

 private:
  bool checked_ = false;
};
