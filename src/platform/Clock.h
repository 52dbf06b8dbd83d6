#pragma once
#include <cstdint>

// Milliseconds on a monotonic clock, so (end - start) * 0.001 gives seconds.
int64_t processorClock();
