#pragma once
#include <cstdint>
#include <functional>

// Milliseconds on a monotonic clock, so (end - start) * 0.001 gives seconds.
// The clock stands still while a ClockPause lives: the time a person takes
// to answer a dialog is not processing time. Work a person starts from a
// dialog (a batch run from its form) is: a ClockRunning inside the pause
// lets the clock go on until it ends, and a dialog that work shows pauses
// it again.
int64_t processorClock();

class ClockPause {
 public:
  ClockPause();
  ~ClockPause();
  ClockPause(const ClockPause&) = delete;
  ClockPause& operator=(const ClockPause&) = delete;
};

class ClockRunning {
 public:
  ClockRunning();
  ~ClockRunning();
  ClockRunning(const ClockRunning&) = delete;
  ClockRunning& operator=(const ClockRunning&) = delete;
};

// Tests put a clock of their own, in milliseconds, in place of the
// monotonic one; an empty function puts the monotonic one back.
void setClockSource(std::function<int64_t()> milliseconds);
