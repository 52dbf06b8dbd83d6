#include "platform/Clock.h"

#include <chrono>
#include <vector>

namespace {

int64_t steadyMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::function<int64_t()>& source() {
  static std::function<int64_t()> clock;
  return clock;
}

int64_t now() { return source() ? source()() : steadyMilliseconds(); }

// Only the GUI thread shows dialogs and reads the clock. The innermost
// living scope decides: true for a pause, false for running work.
std::vector<bool> scopes;
int64_t pausedSince = 0;
int64_t pausedTotal = 0;

bool paused() { return !scopes.empty() && scopes.back(); }

// The clock stops or goes on where the innermost scope changed its state.
void followScopes(bool wasPaused) {
  if (wasPaused == paused()) return;
  if (wasPaused)
    pausedTotal += now() - pausedSince;
  else
    pausedSince = now();
}

void enter(bool pause) {
  const bool was = paused();
  scopes.push_back(pause);
  followScopes(was);
}

void leave() {
  const bool was = paused();
  scopes.pop_back();
  followScopes(was);
}

}  // namespace

int64_t processorClock() { return (paused() ? pausedSince : now()) - pausedTotal; }

ClockPause::ClockPause() { enter(true); }
ClockPause::~ClockPause() { leave(); }

ClockRunning::ClockRunning() { enter(false); }
ClockRunning::~ClockRunning() { leave(); }

void setClockSource(std::function<int64_t()> milliseconds) {
  source() = std::move(milliseconds);
  pausedSince = now();
  pausedTotal = 0;
}
