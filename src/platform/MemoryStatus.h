#pragma once
#include <cstdint>

// Memory figures in bytes, read from /proc/meminfo and sysinfo.
struct MemoryStatus {
  uint64_t totalPhys = 0, availPhys = 0;
  uint64_t totalPageFile = 0, availPageFile = 0;
  uint64_t totalVirtual = 0, availVirtual = 0;
};
MemoryStatus readMemoryStatus();
// A byte count in kilobytes, clamped to the signed 32-bit range.
int32_t kilobytesClamped(uint64_t bytes);
