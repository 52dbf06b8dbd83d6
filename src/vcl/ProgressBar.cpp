#include "vcl/ProgressBar.h"

#include <QProgressBar>
#include <algorithm>
#include <vector>

#include "vcl/QtSupport.h"

namespace {
std::vector<TProgressBar*>& heldBackBars() {
  static std::vector<TProgressBar*> bars;
  return bars;
}

void forget(TProgressBar* bar) {
  auto& bars = heldBackBars();
  bars.erase(std::remove(bars.begin(), bars.end(), bar), bars.end());
}
}  // namespace

TProgressBar::TProgressBar(TWinControl* parent, const std::string& name) : TControl(parent, name) {
  auto* bar = new QProgressBar(hostOf(parent));
  bar->setTextVisible(false);
  attachWidget(bar);
  setBounds(0, 0, 150, 16);
  apply();
}

TProgressBar::~TProgressBar() { forget(this); }

void TProgressBar::setMin(int v) {
  min_ = v;
  max_ = std::max(max_, v);
  position_ = std::clamp(position_, min_, max_);
  apply();
}

void TProgressBar::setMax(int v) {
  max_ = v;
  min_ = std::min(min_, v);
  position_ = std::clamp(position_, min_, max_);
  apply();
}

void TProgressBar::setPosition(int v) {
  position_ = std::clamp(v, min_, max_);
  if (position_ == shownPosition_) {
    if (heldBack_) {
      heldBack_ = false;
      forget(this);
    }
  } else if (position_ == max_ || throttle_.due()) {
    showPosition();
  } else if (!heldBack_) {
    heldBack_ = true;
    heldBackBars().push_back(this);
  }
}

void TProgressBar::setOrientation(TProgressBarOrientation o) {
  orientation_ = o;
  apply();
}

// A bar being hidden takes its last position after it is hidden, which
// costs no paint; one being shown takes it before its first paint.
void TProgressBar::setVisible(bool v) {
  if (v && heldBack_) showPosition();
  TControl::setVisible(v);
  if (!v && heldBack_) showPosition();
}

void TProgressBar::showHeldBackPositions() {
  // showPosition() leaves the list, so take it first.
  std::vector<TProgressBar*> bars;
  bars.swap(heldBackBars());
  for (TProgressBar* bar : bars) {
    bar->heldBack_ = false;
    bar->showPosition();
  }
}

void TProgressBar::apply() {
  auto* bar = static_cast<QProgressBar*>(widget_);
  if (!bar) return;
  bar->setOrientation(orientation_ == pbVertical ? Qt::Vertical : Qt::Horizontal);
  // An empty range would make Qt's bar a busy indicator; here it stays empty.
  bar->setRange(min_, std::max(max_, min_ + 1));
  showPosition();
}

void TProgressBar::showPosition() {
  if (heldBack_) {
    heldBack_ = false;
    forget(this);
  }
  shownPosition_ = position_;
  throttle_.passed();
  if (auto* bar = static_cast<QProgressBar*>(widget_)) bar->setValue(position_);
}
