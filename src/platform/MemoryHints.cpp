/*
 * Eases the page-fault cost of large memory blocks, either by advice on a block the caller already
 * owns or through a mapping held by a movable owner. The two free functions keep no state and
 * leave blocks under 8 MB alone. The owner keeps the requested length apart from the mapped one,
 * because unmapping needs the latter.
 */
#include "platform/MemoryHints.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>
#include <utility>

#include "platform/ParallelParts.h"

void adviseHugePages(void* block, size_t bytes) {
  if (bytes < (size_t(8) << 20)) return;
  constexpr uintptr_t kHugePage = uintptr_t(2) << 20;
  // Rounded inward, so the advice never reaches memory outside the block: 9 MB starting at address
  // 1 MB gives 2 MB to 10 MB.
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
  // Rounded up so a partial last page is touched too: 8 MB and one byte make 2049 pages, the last
  // write landing on that final byte.
  const int64_t pages = int64_t((bytes + kPage - 1) / kPage);
  platform::forEachPartInParallel(0, pages, 256, [&](int64_t first, int64_t end) {
    for (int64_t p = first; p < end; ++p) bytesOf[size_t(p) * kPage] = 0;
  });
}

namespace {
constexpr size_t kHugePageBytes = size_t(2) << 20;
}  // namespace

// A length of whole huge pages: the system then starts the mapping on a
// huge page too.
MappedBytes::MappedBytes(size_t bytes)
    : size_(bytes), mapped_((bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes) {
  // mmap refuses a zero length; the null pointer left here tells the destructor there is nothing
  // to unmap.
  if (bytes == 0) return;
  void* block = mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  madvise(block, mapped_, MADV_HUGEPAGE);
#endif
  bytes_ = static_cast<unsigned char*>(block);
}

MappedBytes::~MappedBytes() {
  if (bytes_) munmap(bytes_, mapped_);
}

MappedBytes::MappedBytes(MappedBytes&& other) noexcept
    : bytes_(std::exchange(other.bytes_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, 0)) {}

MappedBytes& MappedBytes::operator=(MappedBytes&& other) noexcept {
  if (this != &other) {
    // The old mapping must go before its pointer and length are overwritten.
    if (bytes_) munmap(bytes_, mapped_);
    bytes_ = std::exchange(other.bytes_, nullptr);
    size_ = std::exchange(other.size_, 0);
    mapped_ = std::exchange(other.mapped_, 0);
  }
  return *this;
}
