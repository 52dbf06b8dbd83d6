#include "vcl/PixelFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "platform/ParallelParts.h"
#include "platform/ScratchFolder.h"

namespace {

constexpr int64_t bytesPerPart = int64_t(8) << 20;

template <class Transfer>
bool inParts(size_t size, Transfer transfer) {
  std::atomic<bool> whole{true};
  platform::forEachPartInParallel(0, int64_t(size), bytesPerPart, [&](int64_t from, int64_t end) {
    for (int64_t at = from; at < end && whole.load();) {
      const ssize_t moved = transfer(at, size_t(end - at));
      if (moved <= 0) whole = false;
      at += moved;
    }
  });
  return whole.load();
}

}  // namespace

std::unique_ptr<PixelFile> PixelFile::write(const uint8_t* bytes, size_t size) {
  if (!createScratchFolder()) return nullptr;
  const int fd = open(scratchFolder().c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  std::unique_ptr<PixelFile> file(new PixelFile(fd, size));
  if (!inParts(size, [&](int64_t at, size_t count) { return pwrite(fd, bytes + at, count, off_t(at)); }))
    return nullptr;
  return file;
}

PixelFile::~PixelFile() { close(fd_); }

bool PixelFile::read(uint8_t* into) const {
  return inParts(size_, [&](int64_t at, size_t count) { return pread(fd_, into + at, count, off_t(at)); });
}
