#pragma once
#include "vcl/Control.h"

class TLabel : public TControl {
 public:
  TLabel(TWinControl* parent, const std::string& name);
  bool AutoSize = true;
  bool WordWrap() const;
  void setWordWrap(bool wrap);
};
