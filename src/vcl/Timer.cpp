/*
 * Starts a QTimer at construction and keeps it in step with the stored interval and enabled flag.
 */
#include "vcl/Timer.h"

#include <QTimer>

#include "vcl/QtSupport.h"

TTimer::TTimer(TComponent* owner, const std::string& name) : TComponent(owner, name), timer_(new QTimer) {
  QObject::connect(timer_.get(), &QTimer::timeout, [this] {
    // OnTimer is tested at each timeout, so it may be set later.
    if (OnTimer) guarded([this] { OnTimer(this); });
  });
  timer_->start(interval_);
}

TTimer::~TTimer() = default;

void TTimer::setInterval(int milliseconds) {
  interval_ = milliseconds;
  timer_->setInterval(milliseconds);
}

void TTimer::setEnabled(bool enabled) {
  enabled_ = enabled;
  if (enabled)
    timer_->start(interval_);
  else
    timer_->stop();
}
