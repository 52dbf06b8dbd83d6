/*
 * Lets pumpMessages run once 40 ms have passed since its last run here, for all callers together.
 */
#include "display/RowPump.h"

#include <chrono>

#include "app/MainWindow.h"

void pumpRowMessages() {
  using Clock = std::chrono::steady_clock;
  static Clock::time_point last;
  const Clock::time_point now = Clock::now();
  if (now - last < std::chrono::milliseconds(40)) return;
  last = now;
  pumpMessages();
}
