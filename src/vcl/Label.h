#pragma once
#include "vcl/Control.h"

// A caption. While AutoSize is on, the label takes the size of its text in
// its font, whatever size it is given: one line at the text's width, or,
// with WordWrap, the given width and the height of the wrapped text.
class TLabel : public TControl {
 public:
  TLabel(TWinControl* parent, const std::string& name);
  bool AutoSize = true;
  bool WordWrap() const;
  void setWordWrap(bool wrap);
  void setBounds(int left, int top, int width, int height) override;
  void adjustBounds() override;
  // The control whose value the label shows (its caption is a value, not a
  // title), or null.
  const TControl* ValueOf() const { return valueOf_; }
  void setValueOf(const TControl* source) { valueOf_ = source; }

 private:
  const TControl* valueOf_ = nullptr;
};
