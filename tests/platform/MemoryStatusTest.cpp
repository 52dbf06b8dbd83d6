/*
 * Holds the figures of readMemoryStatus() against what Linux itself reports: physical memory and
 * swap against sysinfo(), address space against RLIMIT_AS and VmSize. The byte-to-kilobyte
 * conversion is checked on its own. The last test lowers the limit of the whole test process for a
 * moment.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/sysinfo.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <string>

#include "platform/MemoryStatus.h"

namespace {

constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();

// 2^31 * 1024 - 1 bytes still truncate to 2^31 - 1, the largest int32_t; one byte more gives 2^31
// and has to be clamped.
TEST(MemoryStatus, KilobytesAreTruncatedAndClampedToInt32) {
  const struct {
    uint64_t bytes;
    int32_t kilobytes;
  } cases[] = {
      {0, 0},
      {1023, 0},
      {1024, 1},
      {4096000ull * 1024 + 1023, 4096000},
      {(uint64_t(kMaxInt) + 1) * 1024 - 1, kMaxInt},
      {(uint64_t(kMaxInt) + 1) * 1024, kMaxInt},
      {std::numeric_limits<uint64_t>::max(), kMaxInt},
  };
  for (const auto& c : cases) EXPECT_EQ(kilobytesClamped(c.bytes), c.kilobytes) << c.bytes;
}

TEST(MemoryStatus, PhysicalAndSwapAgreeWithTheKernel) {
  struct sysinfo info {};
  ASSERT_EQ(sysinfo(&info), 0);
  const MemoryStatus status = readMemoryStatus();
  // /proc/meminfo rounds to whole kilobytes.
  EXPECT_NEAR(double(status.totalPhys), double(info.totalram) * info.mem_unit, 1024.0);
  EXPECT_NEAR(double(status.totalPageFile), double(info.totalswap) * info.mem_unit, 1024.0);
  EXPECT_GT(status.availPhys, 0u);
  EXPECT_LE(status.availPhys, status.totalPhys);
  EXPECT_LE(status.availPageFile, status.totalPageFile);
}

// In bytes, or 0 without a VmSize line; stoull skips the padding and stops before the unit.
uint64_t ownVmSize() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmSize:", 0) == 0) return std::stoull(line.substr(7)) * 1024;
  return 0;
}

TEST(MemoryStatus, VirtualFiguresFollowTheAddressSpaceLimit) {
  rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_AS, &old), 0);
  const MemoryStatus open = readMemoryStatus();
  if (old.rlim_cur == RLIM_INFINITY) {
    EXPECT_EQ(open.totalVirtual, uint64_t(1) << 47);
  }

  const uint64_t limit = uint64_t(1) << 40;
  // The hard limit stays as it was, since an unprivileged process could not raise it again.
  rlimit lowered = old;
  lowered.rlim_cur = limit;
  if (old.rlim_cur != RLIM_INFINITY && old.rlim_cur < limit) GTEST_SKIP() << "limit already lower";
  // A sanitizer's shadow memory alone takes more address space than the limit.
  if (ownVmSize() >= limit / 2) GTEST_SKIP() << "the process already holds most of the limit";
  ASSERT_EQ(setrlimit(RLIMIT_AS, &lowered), 0);
  const MemoryStatus limited = readMemoryStatus();
  const uint64_t used = ownVmSize();
  // Put back before the checks, so that they and later tests run under the old limit.
  setrlimit(RLIMIT_AS, &old);
  EXPECT_EQ(limited.totalVirtual, limit);
  EXPECT_NEAR(double(limited.availVirtual), double(limit - used), 64.0 * 1024 * 1024);
  EXPECT_LT(limited.availVirtual, limit);
}

}  // namespace
