#include "platform/Clock.h"

#include <chrono>

namespace {

int64_t steadyMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Only the GUI thread shows dialogs and reads the clock.
int pauseDepth = 0;
int64_t pausedSince = 0;
int64_t pausedTotal = 0;

}  // namespace

int64_t processorClock() {
  const int64_t now = steadyMilliseconds();
  return (pauseDepth > 0 ? pausedSince : now) - pausedTotal;
}

ClockPause::ClockPause() {
  if (pauseDepth++ == 0) pausedSince = steadyMilliseconds();
}

ClockPause::~ClockPause() {
  if (--pauseDepth == 0) pausedTotal += steadyMilliseconds() - pausedSince;
}
