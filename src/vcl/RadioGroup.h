#pragma once
#include "vcl/Control.h"
#include "vcl/Strings.h"

// A group of radio buttons made from Items; ItemIndex is the checked one (-1 none).
// OnClick runs when ItemIndex really changes.
class TRadioGroup : public TWinControl {
 public:
  TRadioGroup(TWinControl* parent, const std::string& name);
  ~TRadioGroup() override;
  TStrings* Items() { return &items_; }
  int ItemIndex() const { return itemIndex_; }
  void setItemIndex(int index);
  int Columns = 1;
  void pickItem(int index);  // a person picks item index
  void setBounds(int left, int top, int width, int height) override;

 private:
  void rebuild();
  void layoutButtons();
  void showIndex();
  TStrings items_;
  int itemIndex_ = -1;
  struct Buttons;
  Buttons* buttons_;
};
