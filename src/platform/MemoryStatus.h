#pragma once
#include <cstdint>

// Memory figures in bytes, read from /proc/meminfo and sysinfo.
struct MemoryStatus {
  uint64_t totalPhys = 0, availPhys = 0;
  uint64_t totalPageFile = 0, availPageFile = 0;
  uint64_t totalVirtual = 0, availVirtual = 0;
};
MemoryStatus readMemoryStatus();
// Whether bytes more can be allocated: within the memory the machine has
// left, counting swap (always true when it cannot be read).
bool fitsMemoryLeft(uint64_t bytes);
// Tests pose as a machine with these figures (copied), so that a refusal
// for want of memory needs no huge allocation; null: the machine's own.
void overrideMemoryStatus(const MemoryStatus* status);
// A byte count in kilobytes, clamped to the signed 32-bit range.
int32_t kilobytesClamped(uint64_t bytes);
