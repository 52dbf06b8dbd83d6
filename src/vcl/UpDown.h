#pragma once
#include "vcl/Control.h"

class TEdit;

enum TUDBtnType { btNext, btPrev };

// Spin arrows. Position stays within the limits; limits may cross (Min > Max
// counts downwards). The associated edit shows the position.
class TUpDown : public TControl {
 public:
  TUpDown(TWinControl* parent, const std::string& name);
  int Min() const { return min_; }
  int Max() const { return max_; }
  int Position() const { return position_; }
  void setMin(int v);
  void setMax(int v);
  void setPosition(int v);
  int Increment = 1;
  TEdit* Associate() const { return associate_; }
  void setAssociate(TEdit* edit);
  std::function<void(TObject*, TUDBtnType)> OnClickButton;  // after an arrow moved it
  void clickButton(TUDBtnType button);  // a person presses an arrow

 private:
  int clamp(int v) const;
  void apply();
  int min_ = 0, max_ = 100, position_ = 0;
  TEdit* associate_ = nullptr;
};
