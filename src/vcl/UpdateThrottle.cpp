/*
 * Keeps one replaceable clock for all throttles; now() asks it on each call, or the steady clock
 * while none is set.
 */
#include "vcl/UpdateThrottle.h"

namespace {
std::function<UpdateThrottle::TimePoint()>& replacedClock() {
  static std::function<UpdateThrottle::TimePoint()> clock;
  return clock;
}
}  // namespace

void UpdateThrottle::setClock(std::function<TimePoint()> clock) {
  replacedClock() = std::move(clock);
}

UpdateThrottle::TimePoint UpdateThrottle::now() {
  const auto& clock = replacedClock();
  return clock ? clock() : std::chrono::steady_clock::now();
}
