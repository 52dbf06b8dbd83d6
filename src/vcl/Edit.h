#pragma once
#include "vcl/Control.h"

// One-line text field. OnChange runs for the user's edits and for Text set by code.
class TEdit : public TControl {
 public:
  TEdit(TWinControl* parent, const std::string& name);
  const std::string& Text() const { return caption_; }
  void setText(const std::string& text);
  bool ReadOnly() const { return readOnly_; }
  void setReadOnly(bool v);
  TNotifyEvent OnChange;
  TKeyPressEvent OnKeyPress;
  // A person types this text into the field (replacing what was there).
  void typeText(const std::string& text);

 protected:
  void applyCaption() override;

 private:
  bool readOnly_ = false;
};
