/*
 * Spreads a block of bytes over several unnamed files, so that cores can write and read their
 * parts at the same time. write() cuts the block into contiguous ranges and opens a file for each;
 * read() goes over the same ranges and puts the bytes back at their old offsets. Both run
 * moveWhole on each part through onEveryPart, which joins the results into one. The descriptors in
 * parts_ own the storage: closing them frees it.
 */
#include "vcl/PixelFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <string>

#include "platform/ParallelParts.h"
#include "platform/ScratchFolder.h"
#include "platform/UsableCores.h"

namespace {

constexpr int64_t bytesPerPart = int64_t(8) << 20;

// Every byte of [from, end) moved by transfer(at, count), which returns what
// it moved (0 or less: none).
template <class Transfer>
bool moveWhole(int64_t from, int64_t end, Transfer transfer) {
  // One transfer may move fewer bytes than asked, so the rest is asked for again. Taking 0 as
  // failure keeps a file that ends early from looping forever.
  for (int64_t at = from; at < end;) {
    const ssize_t moved = transfer(at, size_t(end - at));
    if (moved <= 0) return false;
    at += moved;
  }
  return true;
}

// transfer(part) on every part at once; false unless each one succeeds.
template <class Parts, class Transfer>
bool onEveryPart(Parts& parts, Transfer transfer) {
  std::atomic<bool> whole{true};
  platform::forEachPartInParallel(0, int64_t(parts.size()), 1, [&](int64_t first, int64_t end) {
    // After one part fails, parts not yet begun are skipped, as the whole has failed anyway.
    for (int64_t p = first; p < end && whole.load(); ++p)
      if (!transfer(parts[size_t(p)])) whole = false;
  });
  return whole.load();
}

}  // namespace

std::unique_ptr<PixelFile> PixelFile::write(const uint8_t* bytes, size_t size) {
  if (!createScratchFolder()) return nullptr;
  std::unique_ptr<PixelFile> file(new PixelFile(size));
  // One part for each full 8 MiB, at least one and at most one a core: 100 MiB gives 12 parts, or
  // 8 on 8 cores.
  const int64_t count = std::clamp<int64_t>(int64_t(size) / bytesPerPart, 1, platform::usableCores());
  for (int64_t p = 0; p < count; ++p) {
    const int fd = open(scratchFolder().c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // Dropping the half-built object closes the files opened so far.
    if (fd < 0) return nullptr;
    // Each end is computed as the next part's start, so rounding leaves no gap: 10 bytes in 3
    // parts give 0-3, 3-6 and 6-10.
    file->parts_.push_back({fd, int64_t(size) * p / count, int64_t(size) * (p + 1) / count});
  }
  const bool written = onEveryPart(file->parts_, [&](const Part& part) {
    return moveWhole(part.from, part.end,
                     [&](int64_t at, size_t n) { return pwrite(part.fd, bytes + at, n, off_t(at - part.from)); });
  });
  return written ? std::move(file) : nullptr;
}

// Each file's pages are given back on the core that closes it.
PixelFile::~PixelFile() {
  onEveryPart(parts_, [](const Part& part) { return close(part.fd) == 0; });
}

bool PixelFile::read(uint8_t* into) const {
  return onEveryPart(parts_, [&](const Part& part) {
    return moveWhole(part.from, part.end,
                     [&](int64_t at, size_t n) { return pread(part.fd, into + at, n, off_t(at - part.from)); });
  });
}
