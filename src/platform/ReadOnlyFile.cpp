/*
 * Reads one regular file by offset through three paths that share a descriptor and the size taken
 * at opening. Small reads are copied out of a read-ahead window, large ones go by pread or preadv
 * straight into the caller's buffers, and mapped() gives a view of the whole file. A successful
 * open() must come first; without it reads return 0 and the view is empty. Small reads move the
 * window, so threads sharing one object need a lock around them.
 */
#include "platform/ReadOnlyFile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

ReadOnlyFile::~ReadOnlyFile() { close(); }

bool ReadOnlyFile::open(const std::string& path) {
  close();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  // Opening a folder read-only succeeds too, so the type is checked here; members are set only
  // after this, leaving a failed open closed.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  path_ = path;
  size_ = int64_t(info.st_size);
  return true;
}

void ReadOnlyFile::close() {
  // Unmapping needs the length that was mapped, so it precedes the reset of size_. Spans from
  // mapped() dangle afterwards.
  if (map_) ::munmap(map_, size_t(size_));
  map_ = nullptr;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  path_.clear();
  size_ = 0;
  window_.reset();
  windowStart_ = windowBytes_ = 0;
}

std::span<const unsigned char> ReadOnlyFile::mapped() {
  if (!map_ && fd_ >= 0 && size_ > 0 && uint64_t(size_) <= SIZE_MAX) {
    void* view = ::mmap(nullptr, size_t(size_), PROT_READ, MAP_PRIVATE, fd_, 0);
    if (view != MAP_FAILED) map_ = view;
  }
  if (!map_) return {};
  return {static_cast<const unsigned char*>(map_), size_t(size_)};
}

int64_t ReadOnlyFile::readDirect(int64_t offset, unsigned char* into, int64_t count) {
  int64_t done = 0;
  while (done < count) {
    const ssize_t got = ::pread(fd_, into + done, size_t(count - done), off_t(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += got;
  }
  return done;
}

int64_t ReadOnlyFile::readAt(int64_t offset, void* into, int64_t count) {
  if (fd_ < 0 || offset < 0 || count <= 0) return 0;
  auto* out = static_cast<unsigned char*>(into);
  // Over 65536 bytes, a sixteenth of the 1 MiB window, the read bypasses the window and leaves it
  // as it was.
  if (count > kWindow / 16) return readDirect(offset, out, count);
  if (offset < windowStart_ || offset + count > windowStart_ + windowBytes_) {
    if (offset >= size_) return 0;
    if (!window_) window_.reset(new unsigned char[size_t(kWindow)]);
    windowStart_ = offset;
    windowBytes_ = readDirect(offset, window_.get(), std::min(kWindow, size_ - offset));
  }
  // After a failed or short refill the window may end before the request does; the clamp then
  // gives fewer bytes, or 0.
  const int64_t got = std::clamp<int64_t>(windowStart_ + windowBytes_ - offset, 0, count);
  std::memcpy(out, window_.get() + (offset - windowStart_), size_t(got));
  return got;
}

int64_t ReadOnlyFile::readRowsAt(int64_t offset, unsigned char* const* rows, int count,
                                 size_t rowBytes) {
  if (fd_ < 0 || offset < 0 || count <= 0 || rowBytes == 0) return 0;
  if (int64_t(count) * int64_t(rowBytes) <= kWindow / 16) {
    int64_t done = 0;
    for (int r = 0; r < count; ++r) {
      const int64_t got = readAt(offset + done, rows[r], int64_t(rowBytes));
      done += got;
      if (got < int64_t(rowBytes)) break;
    }
    return done;
  }
  // One system call for many rows, in batches the system accepts.
  std::vector<iovec> parts(size_t(std::min(count, IOV_MAX)));
  int64_t done = 0;
  for (int first = 0; first < count;) {
    const int batch = std::min(count - first, int(parts.size()));
    for (int k = 0; k < batch; ++k) parts[size_t(k)] = {rows[first + k], rowBytes};
    const int64_t want = int64_t(batch) * int64_t(rowBytes);
    const ssize_t got = ::preadv(fd_, parts.data(), batch, off_t(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += got;
    if (got < want) {
      // A short read: the rest of the batch one piece at a time.
      const int64_t end = (int64_t(first) + batch) * int64_t(rowBytes);
      while (done < end) {
        // done counts from the first row of the call, not of the batch: with rows of 30000 bytes
        // and 70000 read, reading resumes in row 2 at byte 10000, for 20000 more.
        const int64_t row = done / int64_t(rowBytes), inRow = done % int64_t(rowBytes);
        const int64_t more = readDirect(offset + done, rows[row] + inRow, int64_t(rowBytes) - inRow);
        if (more <= 0) return done;
        done += more;
      }
    }
    first += batch;
  }
  return done;
}
