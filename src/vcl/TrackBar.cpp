#include "vcl/TrackBar.h"

#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>
#include <utility>

#include "vcl/Label.h"
#include "vcl/QtSupport.h"

namespace {

// The style colours the tick marks of a slider by whether its groove came
// from its pixmap cache, so the first bar drawn in each state had highlighted
// ticks, focused or not. Ticks drawn in a pass of their own always look alike.
class TickedSlider : public QSlider {
 public:
  using QSlider::QSlider;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
    if (tickPosition() == NoTicks) return;
    option.subControls = QStyle::SC_SliderTickmarks;
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
  }
};

}  // namespace

TTrackBar::TTrackBar(TWinControl* parent, const std::string& name) : TControl(parent, name) {
  auto* slider = new TickedSlider(Qt::Horizontal, hostOf(parent));
  slider->setTickPosition(QSlider::TicksBelow);
  attachWidget(slider);
  setBounds(0, 0, 150, 45);
  apply();
  // Code sets the slider with its signals blocked: what arrives here is a person's move.
  QObject::connect(slider, &QSlider::valueChanged,
                   [this](int value) { guarded([this, value] { setPosition(value); }); });
}

void TTrackBar::setMin(int v) { setRange(v, std::max(v, max_)); }
void TTrackBar::setMax(int v) { setRange(std::min(v, min_), v); }

void TTrackBar::setRange(int min, int max) {
  min_ = min;
  max_ = std::max(min, max);
  int moved = std::clamp(position_, min_, max_);
  if (moved != position_) {
    setPosition(moved);
  } else {
    apply();
  }
}

void TTrackBar::setPosition(int v) {
  v = std::clamp(v, min_, max_);
  if (v == position_) return;
  position_ = v;
  apply();
  showValue();
  if (OnChange) OnChange(this);
}

void TTrackBar::setVisible(bool v) {
  TControl::setVisible(v);
  if (valueLabel_) valueLabel_->sourceShownChanged();
  for (TLabel* label : namingLabels_) label->sourceShownChanged();
}

void TTrackBar::addNamingLabel(TLabel* label) {
  namingLabels_.push_back(label);
  label->setShownWith(this);
}

void TTrackBar::setValueLabel(TLabel* label, std::function<std::string(int)> text) {
  valueLabel_ = label;
  valueText_ = std::move(text);
  label->setValueOf(this);
  showValue();
}

std::string TTrackBar::valueText() const { return valueText_ ? valueText_(position_) : ""; }

void TTrackBar::showValue() {
  if (valueLabel_) valueLabel_->setCaption(valueText());
}

void TTrackBar::setOrientation(TTrackBarOrientation o) {
  orientation_ = o;
  apply();
}

void TTrackBar::slideTo(int position) {
  if (OnEnter) OnEnter(this);
  setPosition(position);
}

void TTrackBar::apply() {
  auto* slider = static_cast<QSlider*>(widget_);
  if (!slider) return;
  QSignalBlocker quiet(slider);
  slider->setOrientation(orientation_ == trVertical ? Qt::Vertical : Qt::Horizontal);
  // The minimum sits at the top of a vertical bar.
  slider->setInvertedAppearance(orientation_ == trVertical);
  slider->setRange(min_, max_);
  slider->setValue(position_);
  slider->setTickInterval(std::max(1, Frequency));
}
