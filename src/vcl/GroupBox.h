#pragma once
#include "vcl/Control.h"

// Frame with a caption; hiding or disabling it hides or disables what it holds.
class TGroupBox : public TWinControl {
 public:
  TGroupBox(TWinControl* parent, const std::string& name);
  QWidget* container() const override;
};

// A plain container.
class TPanel : public TWinControl {
 public:
  TPanel(TWinControl* parent, const std::string& name);
};
