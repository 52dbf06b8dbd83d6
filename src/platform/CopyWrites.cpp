#include "platform/CopyWrites.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <optional>
#include <utility>

#include "platform/BackgroundClose.h"
#include "platform/FileNames.h"
#include "platform/OldPagesAhead.h"
#include "platform/ScratchFolder.h"
#include "platform/StepSignals.h"

namespace {

bool roomAheadAllowed = true;

bool writeAll(int fd, const char* bytes, size_t size, off_t at) {
  while (size > 0) {
    const ssize_t put = pwrite(fd, bytes, size, at);
    if (put <= 0) return false;
    bytes += put;
    size -= size_t(put);
    at += put;
  }
  return true;
}

// What the last copy into a file left there, kept in the folder the copies
// share: the file's pages need not be read again for the next copy's
// record while the file is as that copy left it. Only ever a help: without
// it the pages are read; a wrong digest only makes a crashed copy's file
// look changed since, never as the copy left it.
std::string knownPagesPath(dev_t device, ino_t inode) {
  const std::string shared = sharedCacheFolder();
  return shared.empty() ? "" : shared + "/KnownPages/" + std::to_string(device) + "-" + std::to_string(inode);
}

constexpr size_t mostKnownFiles = 16;

}  // namespace

bool tryLock(int fd) { return flock(fd, LOCK_EX | LOCK_NB) == 0; }

void setRoomAheadAllowed(bool allowed) { roomAheadAllowed = allowed; }

// Room on the disk for the file's `size` bytes, taken before it changes: a
// full disk is found while the file is still as it was.
bool reserve(int to, off_t size) {
  return size == 0 || fallocate(to, FALLOC_FL_KEEP_SIZE, 0, size) == 0 || errno == EOPNOTSUPP || errno == ENOSYS;
}

// Room for a new file of `size` bytes ahead of the file's old bytes: whole
// blocks of its file system and pages of the record. None (0) where the
// file system makes no such room, where the file is not open for reading
// too, or for a file or new file of no bytes.
off_t roomAhead(int to, const struct stat& file, off_t size) {
  const off_t unit = std::max<off_t>(file.st_blksize, recordPage);
  if (!roomAheadAllowed || size <= 0 || file.st_size <= 0 || unit % recordPage != 0 ||
      size > std::numeric_limits<off_t>::max() - unit || (fcntl(to, F_GETFL) & O_ACCMODE) != O_RDWR)
    return 0;
  const off_t room = (size + unit - 1) / unit * unit;
  if (room > std::numeric_limits<off_t>::max() - file.st_size) return 0;
  // Room of a byte is refused for its length by a file system that makes
  // room, and for the kind of change by one that does not.
  return fallocate(to, FALLOC_FL_INSERT_RANGE, 0, 1) != 0 && errno == EINVAL ? room : 0;
}

// The room taken out again: the file as it was, on the disk.
bool removeRoom(int to, off_t room) { return fallocate(to, FALLOC_FL_COLLAPSE_RANGE, 0, room) == 0 && fsync(to) == 0; }

// The new file's bytes from `from` into the room ahead of the old bytes
// (made here unless `made`), on the disk, and then the old bytes cut off:
// until that cut the old file lies whole behind the room. Where a step
// fails the room is taken out again, and the file is as it was.
Written writeAhead(int from, int to, const CopyRecord& record, bool made, const std::function<void()>& beforeNextBlock) {
  const off_t room = record.inserted;
  const auto failed = [&] { return removeRoom(to, room) ? Written::none : Written::part; };
  if (!made) {
    if (fallocate(to, FALLOC_FL_INSERT_RANGE, 0, room) != 0) return Written::none;
    stepReached("room made");
    // Its blocks taken now: a full disk is found before a byte is written.
    if (fallocate(to, 0, 0, room) != 0 && errno != EOPNOTSUPP) return failed();
  }
  std::vector<char> buffer;
  bool inTheKernel = true;
  constexpr off_t block = off_t(1) << 20;
  for (off_t at = 0; at < record.size;) {
    if (at > 0) beforeNextBlock();
    const off_t end = std::min(record.size, at + block);
    while (at < end) {
      // Copied in the kernel where it can, else through a buffer here.
      off_t in = at, out = at;
      ssize_t got = inTheKernel ? copy_file_range(from, &in, to, &out, size_t(end - at), 0) : -1;
      if (got < 0 && inTheKernel && at % block == 0 &&
          (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
        inTheKernel = false;
        buffer.resize(size_t(block));
      }
      if (!inTheKernel) {
        got = pread(from, buffer.data(), size_t(end - at), at);
        if (got > 0 && !writeAll(to, buffer.data(), size_t(got), at)) got = -1;
      }
      if (got <= 0) return failed();
      at += got;
    }
    if (at % (off_t(8) << 20) < block) startWriteback(to);
    stepReached("part copied");
  }
  if (fsync(to) != 0) return failed();
  stepReached("written ahead");
  if (ftruncate(to, record.size) == 0 && fsync(to) == 0) return Written::whole;
  struct stat now {};
  return fstat(to, &now) == 0 && now.st_size == record.size + room ? failed() : Written::part;
}

// The `size` bytes of `from` into `to`, room for them reserved: first the
// new length where it is longer (no reader meets a file that ends early);
// then the bytes from the first on, the shorter length, and the disk. The
// digests of the pages written go to `pages`.
Written writeInto(int from, int to, off_t size, const std::function<void()>& beforeNextBlock,
                  std::vector<uint32_t>& pages) {
  struct stat now {};
  if (fstat(to, &now) != 0 || (size > now.st_size && ftruncate(to, size) != 0)) return Written::none;
  std::vector<char> buffer(size_t(1) << 20);
  pages.clear();
  for (off_t at = 0; at < size;) {
    if (at > 0) beforeNextBlock();
    const ssize_t got = pread(from, buffer.data(), buffer.size(), at);
    if (got <= 0 || !writeAll(to, buffer.data(), size_t(got), at)) return Written::part;
    appendPageDigests(reinterpret_cast<const unsigned char*>(buffer.data()), size_t(got), pages);
    at += got;
    // The disk set writing as the copy goes, so that the sync at its end waits for less.
    if (at % (off_t(8) << 20) < got) startWriteback(to);
    stepReached("part copied");
  }
  return ftruncate(to, size) == 0 && fsync(to) == 0 ? Written::whole : Written::part;
}

void keepKnownPages(const std::string& target, int to, std::vector<uint32_t> pages) {
  struct stat now {};
  if (fstat(to, &now) != 0) return;
  const std::string path = knownPagesPath(now.st_dev, now.st_ino);
  const std::string folder = ExtractFilePath(path);
  if (path.empty() || !createPrivateFolder(folder)) return;
  const CopyRecord known{target, "", now.st_dev, now.st_ino, now.st_size, now.st_mode, now.st_gid,
                         true, now.st_size, now.st_ctim, std::move(pages), 0, {}, 0, 0};
  if (!writeCopyRecordUnsynced(path, known)) return;
  // The files copied into last are kept.
  std::vector<std::pair<timespec, std::string>> kept;
  for (const std::string& name : folderEntries(folder)) {
    struct stat info {};
    if (lstat((folder + name).c_str(), &info) == 0) kept.emplace_back(info.st_mtim, name);
  }
  if (kept.size() <= mostKnownFiles) return;
  std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return newerCopyRecord(a.first, b.first); });
  for (size_t i = mostKnownFiles; i < kept.size(); ++i) unlink((folder + kept[i].second).c_str());
}

std::optional<std::vector<uint32_t>> knownPageDigests(const struct stat& file) {
  const std::string path = knownPagesPath(file.st_dev, file.st_ino);
  if (path.empty()) return std::nullopt;
  std::optional<CopyRecord> known = readCopyRecord(path);
  if (known && known->knowsOldFile && known->device == file.st_dev && known->inode == file.st_ino &&
      known->oldSize == file.st_size && known->oldChanged.tv_sec == file.st_ctim.tv_sec &&
      known->oldChanged.tv_nsec == file.st_ctim.tv_nsec && !(known->oldPages.empty() && file.st_size > 0))
    return std::move(known->oldPages);
  if (known) unlink(path.c_str());
  return std::nullopt;
}

// The digests of the file's pages: those the last copy into it left where
// it is still as that copy left it, else those read while the new file
// was written, else read now.
std::vector<uint32_t> oldPageDigests(int to, const struct stat& file) {
  if (std::optional<std::vector<uint32_t>> known = knownPageDigests(file)) return std::move(*known);
  if (std::optional<std::vector<uint32_t>> ahead = oldPagesReadAhead(file)) return std::move(*ahead);
  stepReached("old pages read");
  return pageDigests(to, file.st_size).value_or(std::vector<uint32_t>());
}
