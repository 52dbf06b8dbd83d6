/*
 * Counts the cores in the affinity mask, or the hardware's when that call fails; a count of 0
 * becomes 1.
 */
#include "platform/UsableCores.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace platform {

int usableCores() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return std::max(1, CPU_COUNT(&allowed));
  return int(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace platform
