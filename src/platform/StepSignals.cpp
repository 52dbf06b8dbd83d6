/*
 * Keeps one process-wide callback in an atomic pointer, loaded once per step and called only when
 * set.
 */
#include "platform/StepSignals.h"

#include <atomic>

namespace {
std::atomic<StepWatcher> watching{nullptr};
}  // namespace

void stepReached(const char* step) {
  if (const StepWatcher watcher = watching.load(std::memory_order_relaxed)) watcher(step);
}

void setStepWatcher(StepWatcher watcher) { watching.store(watcher); }
