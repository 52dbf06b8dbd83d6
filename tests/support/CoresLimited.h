#pragma once
// The calling thread's CPU affinity narrowed to the first `count` cores it
// may use, for a scope: what the program reads as its usable cores.
#include <sched.h>

class CoresLimited {
 public:
  explicit CoresLimited(int count) {
    sched_getaffinity(0, sizeof saved_, &saved_);
    cpu_set_t some;
    CPU_ZERO(&some);
    for (int cpu = 0, kept = 0; cpu < CPU_SETSIZE && kept < count; ++cpu)
      if (CPU_ISSET(cpu, &saved_)) {
        CPU_SET(cpu, &some);
        ++kept;
      }
    sched_setaffinity(0, sizeof some, &some);
  }
  ~CoresLimited() { sched_setaffinity(0, sizeof saved_, &saved_); }
  CoresLimited(const CoresLimited&) = delete;
  CoresLimited& operator=(const CoresLimited&) = delete;

 private:
  cpu_set_t saved_;
};
