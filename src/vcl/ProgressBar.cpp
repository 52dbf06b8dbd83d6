#include "vcl/ProgressBar.h"

#include <QProgressBar>
#include <algorithm>

#include "vcl/QtSupport.h"

TProgressBar::TProgressBar(TWinControl* parent, const std::string& name) : TControl(parent, name) {
  auto* bar = new QProgressBar(hostOf(parent));
  bar->setTextVisible(false);
  attachWidget(bar);
  setBounds(0, 0, 150, 16);
  apply();
}

void TProgressBar::setMin(int v) {
  min_ = v;
  max_ = std::max(max_, v);
  setPosition(position_);
}

void TProgressBar::setMax(int v) {
  max_ = v;
  min_ = std::min(min_, v);
  setPosition(position_);
}

void TProgressBar::setPosition(int v) {
  position_ = std::clamp(v, min_, max_);
  apply();
}

void TProgressBar::setOrientation(TProgressBarOrientation o) {
  orientation_ = o;
  apply();
}

void TProgressBar::apply() {
  auto* bar = static_cast<QProgressBar*>(widget_);
  if (!bar) return;
  bar->setOrientation(orientation_ == pbVertical ? Qt::Vertical : Qt::Horizontal);
  // An empty range would make Qt's bar a busy indicator; here it stays empty.
  bar->setRange(min_, std::max(max_, min_ + 1));
  bar->setValue(position_);
}
