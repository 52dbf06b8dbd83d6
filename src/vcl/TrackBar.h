#pragma once
#include <functional>
#include <string>
#include <vector>

#include "vcl/Control.h"

class TLabel;

enum TTrackBarOrientation { trHorizontal, trVertical };

// Position is clamped to Min..Max (which may be negative); setting Min or Max
// moves it into range. OnChange runs when the position really changes, from
// code too. OnEnter only comes from the user's focus.
class TTrackBar : public TControl {
 public:
  TTrackBar(TWinControl* parent, const std::string& name);
  int Min() const { return min_; }
  int Max() const { return max_; }
  int Position() const { return position_; }
  void setMin(int v);
  void setMax(int v);
  void setRange(int min, int max);
  void setPosition(int v);
  int Frequency = 1;
  TTrackBarOrientation Orientation() const { return orientation_; }
  void setOrientation(TTrackBarOrientation o);
  TNotifyEvent OnChange;
  void slideTo(int position);  // a person drags the slider (focus, then move)

  // The label that shows the bar's value: written with text(position) at
  // once, before OnChange whenever the position changes, and whenever the
  // bar's form is shown (the text may depend on more than the position).
  void setValueLabel(TLabel* label, std::function<std::string(int)> text);
  // A label that names the bar (its title, the unit of its value): on
  // screen only while the bar is.
  void addNamingLabel(TLabel* label);
  TLabel* ValueLabel() const { return valueLabel_; }
  std::string valueText() const;
  void showValue();
  void setVisible(bool v) override;

 private:
  void apply();
  TLabel* valueLabel_ = nullptr;
  std::vector<TLabel*> namingLabels_;
  std::function<std::string(int)> valueText_;
  int min_ = 0, max_ = 10, position_ = 0;
  TTrackBarOrientation orientation_ = trHorizontal;
};
