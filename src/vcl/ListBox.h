/*
 * Declares a list box that keeps its items, current index and selection itself and copies them to
 * its widget.
 */
#pragma once
#include <vector>

#include "vcl/Control.h"
#include "vcl/Strings.h"

class TListBox : public TControl {
 public:
  TListBox(TWinControl* parent, const std::string& name);
  TStrings* Items() { return &items_; }
  int ItemIndex() const { return itemIndex_; }
  void setItemIndex(int index);
  bool MultiSelect() const { return multiSelect_; }
  void setMultiSelect(bool v);
  bool Selected(int index) const;
  void setSelected(int index, bool v);
  int SelCount() const;
  void pickItem(int index);  // a person clicks item index

 private:
  void rebuild();
  TStrings items_;
  int itemIndex_ = -1;
  bool multiSelect_ = false;
  // One flag per item, by index; rebuild resizes it to the item count.
  std::vector<bool> selected_;
};
