#pragma once
#include "vcl/Control.h"
#include "vcl/UpdateThrottle.h"

enum TProgressBarOrientation { pbHorizontal, pbVertical };

// Position() is exact after every step; the widget on screen follows it at
// most about 25 times a second (Qt repaints a shown bar at once on every
// change it can show), and always on reaching the maximum, on a new range,
// when the bar is shown or hidden, when the pump delivers and when a command
// ends.
class TProgressBar : public TControl {
 public:
  TProgressBar(TWinControl* parent, const std::string& name);
  ~TProgressBar() override;
  int Min() const { return min_; }
  int Max() const { return max_; }
  int Position() const { return position_; }
  void setMin(int v);
  void setMax(int v);
  void setPosition(int v);
  void StepBy(int delta) { setPosition(position_ + delta); }
  TProgressBarOrientation Orientation() const { return orientation_; }
  void setOrientation(TProgressBarOrientation o);
  void setVisible(bool v) override;

  // Every bar's held-back position reaches its widget (the pump's delivery,
  // a command's end).
  static void showHeldBackPositions();

 private:
  void apply();
  void showPosition();
  int min_ = 0, max_ = 100, position_ = 0;
  int shownPosition_ = 0;
  bool heldBack_ = false;
  UpdateThrottle throttle_;
  TProgressBarOrientation orientation_ = pbHorizontal;
};
