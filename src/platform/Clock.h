#pragma once
#include <cstdint>

// Milliseconds on a monotonic clock, so (end - start) * 0.001 gives seconds.
// The clock stands still while a ClockPause lives: the time a person takes
// to answer a dialog is not processing time.
int64_t processorClock();

class ClockPause {
 public:
  ClockPause();
  ~ClockPause();
  ClockPause(const ClockPause&) = delete;
  ClockPause& operator=(const ClockPause&) = delete;
};
