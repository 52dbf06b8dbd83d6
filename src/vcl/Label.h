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
  // title), or null. Such a label is on screen only while its control is:
  // a value beside nothing names nothing.
  const TControl* ValueOf() const { return valueOf_; }
  void setValueOf(const TControl* source);
  // The control a title or a unit names (its caption stays a title), or
  // null. Such a label too is on screen only while its control is.
  const TControl* ShownWith() const { return shownWith_; }
  void setShownWith(const TControl* control);
  void setVisible(bool v) override;
  void sourceShownChanged();

 private:
  const TControl* valueOf_ = nullptr;
  const TControl* shownWith_ = nullptr;
};
