#pragma once
#include "vcl/Control.h"

enum TProgressBarOrientation { pbHorizontal, pbVertical };

class TProgressBar : public TControl {
 public:
  TProgressBar(TWinControl* parent, const std::string& name);
  int Min() const { return min_; }
  int Max() const { return max_; }
  int Position() const { return position_; }
  void setMin(int v);
  void setMax(int v);
  void setPosition(int v);
  void StepBy(int delta) { setPosition(position_ + delta); }
  TProgressBarOrientation Orientation() const { return orientation_; }
  void setOrientation(TProgressBarOrientation o);

 private:
  void apply();
  int min_ = 0, max_ = 100, position_ = 0;
  TProgressBarOrientation orientation_ = pbHorizontal;
};
