#pragma once
#include <memory>
#include <string>

#include "vcl/Component.h"

class QTimer;

// Calls OnTimer every Interval milliseconds while Enabled, from the message
// loop (a modal form's too) and from the pump.
class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner, const std::string& name = "");
  ~TTimer() override;

  int Interval() const { return interval_; }
  void setInterval(int milliseconds);
  bool Enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  TNotifyEvent OnTimer;

 private:
  int interval_ = 1000;
  bool enabled_ = true;
  std::unique_ptr<QTimer> timer_;
};
