#include "platform/MemoryHints.h"

#include <sys/mman.h>

#include <cstdint>

void adviseHugePages(void* block, size_t bytes) {
  if (bytes < (size_t(8) << 20)) return;
  constexpr uintptr_t kHugePage = uintptr_t(2) << 20;
  const uintptr_t start = (uintptr_t(block) + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t end = (uintptr_t(block) + bytes) & ~(kHugePage - 1);
#ifdef MADV_HUGEPAGE
  if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#endif
}
