#include "platform/MemoryHints.h"

#include <sys/mman.h>

#include <cstdint>

#include "platform/ParallelParts.h"

void adviseHugePages(void* block, size_t bytes) {
  if (bytes < (size_t(8) << 20)) return;
  constexpr uintptr_t kHugePage = uintptr_t(2) << 20;
  const uintptr_t start = (uintptr_t(block) + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t end = (uintptr_t(block) + bytes) & ~(kHugePage - 1);
#ifdef MADV_HUGEPAGE
  if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#endif
}

void touchPagesOnAllCores(void* block, size_t bytes) {
  if (bytes < (size_t(8) << 20)) return;
  constexpr size_t kPage = 4096;
  auto* const bytesOf = static_cast<volatile unsigned char*>(block);
  const int64_t pages = int64_t((bytes + kPage - 1) / kPage);
  platform::forEachPartInParallel(0, pages, 256, [&](int64_t first, int64_t end) {
    for (int64_t p = first; p < end; ++p) bytesOf[size_t(p) * kPage] = 0;
  });
}
