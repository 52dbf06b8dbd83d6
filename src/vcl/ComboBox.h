#pragma once
#include "vcl/Control.h"
#include "vcl/Strings.h"

enum TComboBoxStyle { csDropDown, csDropDownList };

// Editable (csDropDown) or list-only (csDropDownList) combo box, read through
// Text. OnChange runs only for the user's edits and picks, never when code sets Text.
class TComboBox : public TControl {
 public:
  TComboBox(TWinControl* parent, const std::string& name);
  TStrings* Items() { return &items_; }
  const std::string& Text() const { return caption_; }
  void setText(const std::string& text);
  int ItemIndex() const { return itemIndex_; }
  void setItemIndex(int index);
  TComboBoxStyle Style() const { return style_; }
  void setStyle(TComboBoxStyle style);
  TNotifyEvent OnChange;
  void typeText(const std::string& text);  // a person edits the text
  void pickItem(int index);                // a person picks from the list

 private:
  void rebuild();
  TStrings items_;
  int itemIndex_ = -1;
  TComboBoxStyle style_ = csDropDown;
};
