#include "platform/CopyIntoFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/BackgroundClose.h"
#include "platform/CacheFolder.h"
#include "platform/CopyRecord.h"
#include "platform/CopyWrites.h"
#include "platform/FileNames.h"
#include "platform/InterruptedCopies.h"
#include "platform/KeptNewFiles.h"
#include "platform/ScratchFolder.h"
#include "platform/StepSignals.h"

namespace {

LockWait& lockWait() {
  static LockWait wait;
  return wait;
}

// For reading and writing where this user may; else for writing alone.
int openForCopy(const std::string& target) {
  const int fd = open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  return fd >= 0 ? fd : open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

}  // namespace

void setLockWait(LockWait wait) { lockWait() = std::move(wait); }

int lockForCopyInto(const std::string& target, bool& givenUp) {
  givenUp = false;
  const int fd = openForCopy(target);
  struct stat info {};
  if (fd < 0) return -1;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return -1;
  }
  // A moment's grace first: a save that meets another's end shows nothing.
  bool held = false;
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (tryLock(fd)) return fd;
    held = errno == EWOULDBLOCK;
    if (!held) break;
    const timespec pause{0, 20000000};
    nanosleep(&pause, nullptr);
  }
  bool locked = false;
  if (held && lockWait()) {
    locked = lockWait()(target, [fd] { return tryLock(fd); });
    givenUp = !locked;
  } else if (held) {
    int result;
    while ((result = flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    locked = result == 0;
  }
  if (locked) return fd;
  close(fd);
  return -1;
}

std::string copyRecordName(unsigned count) { return copyRecordPrefix + std::to_string(count); }

CopyIntoResult copyIntoFile(const std::string& temporary, const std::string& target, int to,
                            const std::string& record) {
  CopyIntoResult result;
  const int from = open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat made {}, found {}, file {};
  bool ready = from >= 0 && to >= 0 && fstat(from, &made) == 0 && fstat(to, &found) == 0;
  std::optional<CopyRecord> recorded;
  // The record also where it outlives the cache: in the state folder, which
  // only this user can write. It is written first, so that a copy the cache
  // records is recorded there too.
  const std::string state = stateRecordOf(temporary);
  const auto writeRecords = [&] {
    // Not waited for on the disk: it stands in for a cache lost, not a crash of the system.
    if (!state.empty() && createPrivateFolder(ExtractFilePath(state)) && writeCopyRecordUnsynced(state, *recorded))
      stepReached("state record written");
    return createScratchFolder() && writeCopyRecord(record, *recorded);
  };
  // A plain copy writes over the old bytes: the new file on the disk
  // first, and the room for it taken. The file is then recorded as it is
  // (a look for room ahead counts as a change of the file).
  const auto readyForPlainCopy = [&] {
    return fsync(from) == 0 && syncFolderOf(temporary) && reserve(to, made.st_size) && fstat(to, &file) == 0;
  };
  if (ready) {
    // The new file's pages first, while the old file's may still be read
    // ahead. The file as the copy finds it is what its pages are known by;
    // room is made only where they are, so that a start can tell the old
    // bytes again.
    off_t room = roomAhead(to, found, made.st_size);
    std::optional<std::vector<uint32_t>> newPages;
    if (room > 0) newPages = pageDigests(from, made.st_size);
    std::vector<uint32_t> oldPages = oldPageDigests(to, found);
    if (oldPages.empty()) room = 0;
    if (room == 0) newPages.reset();
    ready = newPages ? fstat(to, &file) == 0 : readyForPlainCopy();
    recorded = CopyRecord{target,       temporary,   file.st_dev, file.st_ino,  made.st_size,
                          file.st_mode, file.st_gid, true,        file.st_size, file.st_ctim,
                          std::move(oldPages),       newPages ? room : 0,       newPages.value_or(std::vector<uint32_t>()),
                          made.st_dev,  made.st_ino};
    ready = ready && writeRecords();
  }
  // A record gone with its folder (the cache emptied meanwhile) is written
  // again before the next block: a crash from there on is still repaired.
  const auto recordKept = [&] {
    struct stat there {};
    if (lstat(record.c_str(), &there) == 0 || errno != ENOENT) return;
    if (createScratchFolder() && writeCopyRecord(record, *recorded)) stepReached("record written again");
  };
  if (ready) {
    stepReached("record written");
    std::vector<uint32_t> pages;
    Written written = Written::none;
    if (recorded->inserted > 0) {
      written = writeAhead(from, to, *recorded, false, recordKept);
      pages = recorded->newPages;
      // No room ahead (a disk without room for both files, say): the file
      // as it was, copied over plainly, recorded so first.
      if (written == Written::none) {
        recorded->inserted = 0;
        recorded->newPages.clear();
        if (readyForPlainCopy()) {
          recorded->oldChanged = file.st_ctim;
          written = writeRecords() ? writeInto(from, to, made.st_size, recordKept, pages) : Written::none;
        }
      }
    } else {
      written = writeInto(from, to, made.st_size, recordKept, pages);
    }
    result.copied = written == Written::whole;
    result.fileUnchanged = written == Written::none;
    if (result.copied) {
      stepReached("copied");
      keepKnownPages(target, to, std::move(pages));
    }
  }
  if (result.copied) {
    // The state folder's record first: the cache's still names the files.
    if (!state.empty()) unlink(state.c_str());
    unlink(record.c_str());
    stepReached("record removed");
    unlink(temporary.c_str());
  } else {
    const bool known = to >= 0 ? fstat(to, &file) == 0 : stat(target.c_str(), &file) == 0 && S_ISREG(file.st_mode);
    // Kept, the new file is on the disk before its records go.
    if (from >= 0) fsync(from);
    result.kept = keepInSight(temporary, target, known ? &file : nullptr);
    if (!state.empty()) unlink(state.c_str());
    if (ready) unlink(record.c_str());
  }
  if (to >= 0) close(to);
  // The new file's name is gone: its last close frees its room.
  if (result.copied) closeInBackground(from);
  else if (from >= 0) close(from);
  return result;
}
