#include "platform/MemoryStatus.h"

#include <sys/resource.h>
#include <sys/sysinfo.h>

#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <string>

namespace {

// "Name:   value kB" lines of a /proc file, values in bytes.
std::map<std::string, uint64_t> readKilobyteFields(const char* path) {
  std::map<std::string, uint64_t> fields;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::istringstream value(line.substr(colon + 1));
    uint64_t kilobytes = 0;
    if (value >> kilobytes) fields[line.substr(0, colon)] = kilobytes * 1024;
  }
  return fields;
}

// 47-bit user address space of x86-64 Linux.
constexpr uint64_t kUserAddressSpace = uint64_t(1) << 47;

std::optional<MemoryStatus>& overridden() {
  static std::optional<MemoryStatus> status;
  return status;
}

}  // namespace

void overrideMemoryStatus(const MemoryStatus* status) {
  if (status)
    overridden() = *status;
  else
    overridden().reset();
}

bool fitsMemoryLeft(uint64_t bytes) {
  const MemoryStatus status = readMemoryStatus();
  const uint64_t available = status.availPhys + status.availPageFile;
  return available == 0 || bytes <= available;
}

// Physical figures come from MemTotal and MemAvailable, the page-file figures
// from swap. sysinfo stands in when /proc/meminfo lacks a field (MemAvailable
// is missing on old kernels; there free plus buffer memory is the estimate).
// The virtual figures describe this process's address space: its total is
// RLIMIT_AS when one is set, otherwise the 128 TiB user space, and what is
// available is that total less the process's VmSize.
MemoryStatus readMemoryStatus() {
  if (overridden()) return *overridden();
  struct sysinfo info {};
  const bool haveSysinfo = sysinfo(&info) == 0;
  const uint64_t unit = haveSysinfo ? info.mem_unit : 0;
  const auto meminfo = readKilobyteFields("/proc/meminfo");
  auto field = [&meminfo](const char* name, uint64_t fallback) {
    const auto found = meminfo.find(name);
    return found == meminfo.end() ? fallback : found->second;
  };

  MemoryStatus status;
  status.totalPhys = field("MemTotal", uint64_t(info.totalram) * unit);
  status.availPhys = field("MemAvailable", (uint64_t(info.freeram) + info.bufferram) * unit);
  status.totalPageFile = field("SwapTotal", uint64_t(info.totalswap) * unit);
  status.availPageFile = field("SwapFree", uint64_t(info.freeswap) * unit);

  status.totalVirtual = kUserAddressSpace;
  rlimit limit {};
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      limit.rlim_cur < kUserAddressSpace)
    status.totalVirtual = limit.rlim_cur;
  const auto self = readKilobyteFields("/proc/self/status");
  const auto used = self.find("VmSize");
  const uint64_t usedBytes = used == self.end() ? 0 : used->second;
  status.availVirtual = usedBytes < status.totalVirtual ? status.totalVirtual - usedBytes : 0;
  return status;
}

int32_t kilobytesClamped(uint64_t bytes) {
  const uint64_t kilobytes = bytes / 1024;
  constexpr uint64_t top = uint64_t(std::numeric_limits<int32_t>::max());
  return int32_t(kilobytes > top ? top : kilobytes);
}
