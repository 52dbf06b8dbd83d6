#pragma once
#include <cstddef>

// Asks the system to back the whole 2 MB pages inside a band-sized block
// (8 MB or more; smaller ones are left alone) with huge pages, so that the
// block's first touch takes a few dozen page faults instead of tens of
// thousands. Only a hint: nothing changes when refused.
void adviseHugePages(void* block, size_t bytes);

// Writes a zero into every 4 KB page of a fresh band-sized block (8 MB or
// more) on all cores, so that the system's zeroing of new pages is shared
// among the cores instead of falling on the block's first writer alone. Only
// for blocks whose contents are not yet set.
void touchPagesOnAllCores(void* block, size_t bytes);

// Scratch bytes in a mapping of their own, whole 2 MB pages asked for: a
// block mapped again soon after another was let go gets its pages back in a
// few faults, where 4 KB pages take a fault each. The bytes start as zeros
// and a page costs nothing until touched. Throws std::bad_alloc when the
// system refuses.
class MappedBytes {
 public:
  MappedBytes() = default;
  explicit MappedBytes(size_t bytes);
  ~MappedBytes();
  MappedBytes(MappedBytes&& other) noexcept;
  MappedBytes& operator=(MappedBytes&& other) noexcept;
  MappedBytes(const MappedBytes&) = delete;
  MappedBytes& operator=(const MappedBytes&) = delete;

  unsigned char* data() const { return bytes_; }
  size_t size() const { return size_; }

 private:
  unsigned char* bytes_ = nullptr;
  size_t size_ = 0;   // asked for
  size_t mapped_ = 0;  // whole huge pages
};
