#include "platform/CopyIntoFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/BackgroundClose.h"
#include "platform/CacheFolder.h"
#include "platform/CopyRecord.h"
#include "platform/FileNames.h"
#include "platform/FoundFile.h"
#include "platform/KeptNewFiles.h"
#include "platform/OutputTemporaries.h"
#include "platform/ScratchFolder.h"
#include "platform/StepSignals.h"

namespace {

const std::string recordPrefix = "copyInto-";
// A record whose file and new file were not found, kept and told once.
const std::string toldPrefix = recordPrefix + "told-";
// How long after its copy ended the record of a copy whose folder was
// moved away waits for the folder to come back.
constexpr time_t keptRecordSeconds = time_t(30) * 24 * 60 * 60;

LockWait& lockWait() {
  static LockWait wait;
  return wait;
}

FinishProgress& finishProgress() {
  static FinishProgress progress;
  return progress;
}

// The record kept beside a new file written in its file's folder: it goes
// where the files go (a folder moved, the cache emptied) and is found when
// a file of that folder is opened.
const std::string besideSuffix = ".record";

// The new files the cache's records named, settled or not: theirs to settle.
std::set<std::string>& namedByTheCache() {
  static std::set<std::string> named;
  return named;
}

// While a start settles; then whether a copy was left for after the window.
bool startSettling = false, leftForAfterTheWindow = false;

std::vector<InterruptedCopy>& interrupted() {
  static std::vector<InterruptedCopy> found;
  return found;
}

bool tryLock(int fd) { return flock(fd, LOCK_EX | LOCK_NB) == 0; }

// For reading and writing where this user may; else for writing alone.
int openForCopy(const std::string& target) {
  const int fd = open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  return fd >= 0 ? fd : open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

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

// Room on the disk for the file's `size` bytes, taken before it changes: a
// full disk is found while the file is still as it was.
bool reserve(int to, off_t size) {
  return size == 0 || fallocate(to, FALLOC_FL_KEEP_SIZE, 0, size) == 0 || errno == EOPNOTSUPP || errno == ENOSYS;
}

enum class Written { none, part, whole };

bool roomAheadAllowed = true;

// Room for a new file of `size` bytes ahead of the file's old bytes: whole
// blocks of its file system and pages of the record. None (0) where the
// file system makes no such room, where the old bytes could not be told
// again at a start (not readable, their pages unknown), or for a file or
// new file of no bytes.
off_t roomAhead(int to, const struct stat& file, off_t size, const std::vector<uint32_t>& oldPages) {
  const off_t unit = std::max<off_t>(file.st_blksize, recordPage);
  if (!roomAheadAllowed || size <= 0 || file.st_size <= 0 || oldPages.empty() || unit % recordPage != 0 ||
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

void keepKnownPages(const std::string& target, int to, std::vector<uint32_t> pages) {
  struct stat now {};
  if (fstat(to, &now) != 0) return;
  const std::string path = knownPagesPath(now.st_dev, now.st_ino);
  const std::string folder = ExtractFilePath(path);
  if (path.empty() || !createPrivateFolder(folder)) return;
  const CopyRecord known{target, "", now.st_dev, now.st_ino, now.st_size, now.st_mode, now.st_gid,
                         true, now.st_size, now.st_ctim, std::move(pages), 0, {}};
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

// The digests of the file's pages: those the last copy into it left where
// it is still as that copy left it, else read.
std::vector<uint32_t> oldPageDigests(int to, const struct stat& file) {
  const std::string path = knownPagesPath(file.st_dev, file.st_ino);
  if (!path.empty()) {
    std::optional<CopyRecord> known = readCopyRecord(path);
    if (known && known->knowsOldFile && known->device == file.st_dev && known->inode == file.st_ino &&
        known->oldSize == file.st_size && known->oldChanged.tv_sec == file.st_ctim.tv_sec &&
        known->oldChanged.tv_nsec == file.st_ctim.tv_nsec && !(known->oldPages.empty() && file.st_size > 0))
      return std::move(known->oldPages);
    if (known) unlink(path.c_str());
  }
  stepReached("old pages read");
  return pageDigests(to, file.st_size).value_or(std::vector<uint32_t>());
}

// How a recorded copy came out at a start, and what becomes of its record:
// removed, kept for the next settling (waiting) or for a later start.
struct Settled {
  InterruptedCopy copy;
  enum class Record { remove, waiting, keep } record = Record::remove;
};

InterruptedCopy::Found foundAs(FoundFile found) {
  switch (found) {
    case FoundFile::untouched:
    case FoundFile::oldAgain:
      return InterruptedCopy::Found::asItWas;
    case FoundFile::part:
      return InterruptedCopy::Found::incomplete;
    default:
      return InterruptedCopy::Found::unknown;
  }
}

// The new file, not to be written into its file, where the user sees it.
std::string keep(const CopyRecord& record) {
  struct stat was {};
  was.st_dev = record.device;
  was.st_ino = record.inode;
  was.st_mode = record.mode;
  was.st_gid = record.group;
  return keepInSight(record.temporary, record.target, &was);
}

// The new file of a recorded copy, open where it is this user's and of the
// recorded size. One written for room ahead of the old bytes was not
// waited for on the disk, and only its pages tell it whole: they are read
// once the new file is needed, not while its copy waits for a lock.
struct NewFile {
  const CopyRecord& record;
  int fd = -1;
  bool checked = false, cutShort = false;
  ~NewFile() {
    if (fd >= 0) close(fd);
  }
  // The descriptor of the whole new file, or -1.
  int whole() {
    if (fd >= 0 && record.inserted > 0 && !checked) {
      checked = true;
      if (pageDigests(fd, record.size) != std::optional(record.newPages)) {
        close(fd);
        fd = -1;
        cutShort = true;
      }
    }
    return fd;
  }
};

// The recorded copy's file, still the file recorded: written whole again
// from the new file where it is as the copy left it.
Settled settleInFile(const CopyRecord& record, NewFile& newFile) {
  Settled settled{{InterruptedCopy::End::finished, record.target, ""}};
  InterruptedCopy& copy = settled.copy;
  int to = open(record.target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  bool writable = to >= 0, readable = to >= 0;
  if (to < 0 && (to = open(record.target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)) >= 0)
    readable = true;
  if (to < 0 && (to = open(record.target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)) >= 0)
    writable = true;
  // Another copy of the program writing it now: settled once it is done.
  // (A file system that keeps no locks keeps no copy out either.)
  if (to >= 0 && !tryLock(to) && errno == EWOULDBLOCK) {
    close(to);
    settled.record = Settled::Record::waiting;
    copy.end = InterruptedCopy::End::waiting;
    return settled;
  }
  const int from = newFile.whole();
  struct stat now {};
  const bool there = to >= 0 ? fstat(to, &now) == 0 : stat(record.target.c_str(), &now) == 0;
  const FoundFile found = !there || now.st_dev != record.device || now.st_ino != record.inode
                              ? FoundFile::changed
                              : examineCopiedFile(readable ? to : -1, now, from, record);
  copy.found = foundAs(found);
  const bool ahead = record.inserted > 0;
  if (ahead && from < 0 && found == FoundFile::part) {
    // The room's bytes cannot be made whole: it is taken out again.
    copy.end = InterruptedCopy::End::lost;
    copy.found = writable && removeRoom(to, record.inserted) ? InterruptedCopy::Found::asItWas
                                                              : InterruptedCopy::Found::incomplete;
  } else if (from < 0 && !(ahead && found == FoundFile::whole)) {
    copy.end = InterruptedCopy::End::lost;
  } else if (found == FoundFile::changed || found == FoundFile::oldAgain) {
    copy.end = InterruptedCopy::End::changedSince;
  } else if (found == FoundFile::unchecked || !writable) {
    copy.end = InterruptedCopy::End::notFinished;
  } else if (found == FoundFile::whole) {
    // Only the old file's end may still be to cut.
    if (!(now.st_size == record.size || ftruncate(to, record.size) == 0) || fsync(to) != 0)
      copy.end = InterruptedCopy::End::notFinished;
  } else {
    // The record stays where it is until this finish is done.
    std::vector<uint32_t> pages;
    const FinishProgress& progress = finishProgress();
    off_t done = 0;
    if (progress) progress(record.target, 0, record.size);
    const auto nextBlock = [&] {
      done = std::min(record.size, done + (off_t(1) << 20));
      if (progress) progress(record.target, done, record.size);
    };
    Written written = Written::none;
    if (ahead) written = writeAhead(from, to, record, found == FoundFile::part, nextBlock);
    else if (reserve(to, record.size)) written = writeInto(from, to, record.size, nextBlock, pages);
    if (ahead) pages = record.newPages;
    if (written == Written::whole) keepKnownPages(record.target, to, std::move(pages));
    if (written != Written::whole) copy.end = InterruptedCopy::End::notFinished;
    if (written == Written::part) copy.found = InterruptedCopy::Found::incomplete;
  }
  if (to >= 0) close(to);
  if (copy.end != InterruptedCopy::End::finished && from >= 0) copy.kept = keep(record);
  return settled;
}

// A recorded copy whose copy of the program ended.
Settled settle(const CopyRecord& record) {
  NewFile from{record, open(record.temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
  struct stat made {};
  if (from.fd >= 0 && !(fstat(from.fd, &made) == 0 && S_ISREG(made.st_mode) && made.st_uid == getuid() &&
                        made.st_size == record.size)) {
    close(from.fd);
    from.fd = -1;
  }
  struct stat named {}, folder {};
  Settled settled;
  if (stat(record.target.c_str(), &named) != 0) {
    // Neither where it was, nor their folder: it may have been moved with
    // both in it, and the next start looks for them again.
    const bool folderThere = stat(ExtractFilePath(record.target).c_str(), &folder) == 0;
    settled.copy = {from.fd < 0 && !folderThere ? InterruptedCopy::End::moved : InterruptedCopy::End::goneSince,
                    record.target, ""};
    settled.copy.folderGone = !folderThere;
    if (settled.copy.end == InterruptedCopy::End::moved) {
      settled.copy.kept = record.temporary;
      settled.record = Settled::Record::keep;
    } else if (from.whole() >= 0) {
      settled.copy.kept = keep(record);
    }
  } else if (named.st_dev != record.device || named.st_ino != record.inode) {
    settled.copy = {InterruptedCopy::End::replacedSince, record.target, from.whole() >= 0 ? keep(record) : ""};
  } else {
    settled = settleInFile(record, from);
  }
  // A new file that a crash cut short is of no use to anyone.
  if (from.cutShort && settled.record == Settled::Record::remove) unlink(record.temporary.c_str());
  return settled;
}

}  // namespace

void setLockWait(LockWait wait) { lockWait() = std::move(wait); }

void setStartSettling(bool start) { startSettling = start, leftForAfterTheWindow = false; }

void setFinishProgress(FinishProgress progress) { finishProgress() = std::move(progress); }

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

std::string copyRecordName(unsigned count) { return recordPrefix + std::to_string(count); }

void setRoomAheadAllowed(bool allowed) { roomAheadAllowed = allowed; }

CopyIntoResult copyIntoFile(const std::string& temporary, const std::string& target, int to,
                            const std::string& record) {
  CopyIntoResult result;
  const int from = open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat made {}, found {}, file {};
  bool ready = from >= 0 && to >= 0 && fstat(from, &made) == 0 && fstat(to, &found) == 0;
  std::optional<CopyRecord> recorded;
  // The record also where it outlives the cache: in the state folder, and
  // beside a new file written in its file's folder.
  const std::string state = stateRecordOf(temporary);
  const std::string beside = ExtractFilePath(temporary) == ExtractFilePath(target) ? besideRecordOf(temporary) : "";
  const auto writeRecords = [&] {
    if (!createScratchFolder() || !writeCopyRecord(record, *recorded)) return false;
    // Not waited for on the disk: they stand in for a cache lost, not a crash of the system.
    if (!state.empty() && createPrivateFolder(stateFolder())) writeCopyRecordUnsynced(state, *recorded);
    if (!beside.empty()) writeCopyRecordUnsynced(beside, *recorded);
    return true;
  };
  // A plain copy writes over the old bytes: the new file on the disk
  // first, and the room for it taken. The file is then recorded as it is
  // (a look for room ahead counts as a change of the file).
  const auto readyForPlainCopy = [&] {
    return fsync(from) == 0 && syncFolderOf(temporary) && reserve(to, made.st_size) && fstat(to, &file) == 0;
  };
  if (ready) {
    // The file as the copy finds it is what its pages are known by.
    std::vector<uint32_t> oldPages = oldPageDigests(to, found);
    const off_t room = roomAhead(to, found, made.st_size, oldPages);
    std::optional<std::vector<uint32_t>> newPages;
    if (room > 0) newPages = pageDigests(from, made.st_size);
    ready = newPages ? fstat(to, &file) == 0 : readyForPlainCopy();
    recorded = CopyRecord{target,       temporary,   file.st_dev, file.st_ino,  made.st_size,
                          file.st_mode, file.st_gid, true,        file.st_size, file.st_ctim,
                          std::move(oldPages),       newPages ? room : 0,       newPages.value_or(std::vector<uint32_t>())};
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
    // The records outside the cache first: the cache's still names the files.
    for (const std::string& kept : {beside, state})
      if (!kept.empty()) unlink(kept.c_str());
    unlink(record.c_str());
    stepReached("record removed");
    unlink(temporary.c_str());
  } else {
    const bool known = to >= 0 ? fstat(to, &file) == 0 : stat(target.c_str(), &file) == 0 && S_ISREG(file.st_mode);
    // Kept, the new file is on the disk before its records go.
    if (from >= 0) fsync(from);
    result.kept = keepInSight(temporary, target, known ? &file : nullptr);
    for (const std::string& kept : {beside, state})
      if (!kept.empty()) unlink(kept.c_str());
    if (ready) unlink(record.c_str());
  }
  if (to >= 0) close(to);
  // The new file's name is gone: its last close frees its room.
  if (result.copied) closeInBackground(from);
  else if (from >= 0) close(from);
  return result;
}

bool newerCopyRecord(const timespec& a, const timespec& b) {
  return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

namespace {

// The records of a folder with when each was last written, the newest first.
std::vector<std::pair<timespec, std::string>> recordsByTime(const std::string& copyFolder) {
  std::vector<std::pair<timespec, std::string>> records;
  for (const std::string& name : folderEntries(copyFolder, recordPrefix)) {
    struct stat info {};
    if (lstat((copyFolder + "/" + name).c_str(), &info) != 0) info = {};
    records.emplace_back(info.st_mtim, name);
  }
  std::stable_sort(records.begin(), records.end(),
                   [](const auto& a, const auto& b) { return newerCopyRecord(a.first, b.first); });
  return records;
}

}  // namespace

std::string besideRecordOf(const std::string& temporary) { return temporary + besideSuffix; }

std::string stateRecordOf(const std::string& temporary) {
  const std::string state = stateFolder();
  return state.empty() ? "" : state + "/" + ExtractFileName(temporary) + besideSuffix;
}

namespace {

// A settled copy told of and let go: its records wherever they lie (`path`
// the one it was settled from), then its new file if the copy was finished.
// The records go before the new file, as at the end of a copy: should this
// start end in between, the next removes the new file by its note and, the
// file being whole, has nothing to say.
void endSettledCopy(const Settled& settled, const CopyRecord& record, const std::string& path) {
  interrupted().push_back(settled.copy);
  for (const std::string& kept : {besideRecordOf(record.temporary), stateRecordOf(record.temporary), path})
    if (!kept.empty()) unlink(kept.c_str());
  if (settled.copy.end != InterruptedCopy::End::finished) return;
  stepReached("record removed");
  unlink(record.temporary.c_str());
}

}  // namespace

void settleCopiesTheCacheLost() {
  const std::string state = stateFolder();
  if (state.empty()) return;
  for (const std::string& name : folderEntries(state, ".tessavir-")) {
    const std::string path = state + "/" + name;
    std::optional<CopyRecord> record = readCopyRecord(path);
    if (!record || stateRecordOf(record->temporary) != path) {
      unlink(path.c_str());
      continue;
    }
    // A copy the cache still records is the cache's record's to settle.
    if (namedByTheCache().count(record->temporary)) continue;
    const Settled settled = settle(*record);
    if (settled.record == Settled::Record::remove) endSettledCopy(settled, *record, path);
  }
}

void settleCopiesBeside(const std::string& file) {
  // What the start left for after its window is settled first, from the cache.
  if (copiesWaitingToSettle()) return;
  const std::string folder = ExtractFilePath(file);
  for (const std::string& name : folderEntries(folder, ".tessavir-")) {
    const std::string path = folder + name;
    struct stat info {};
    if (!name.ends_with(besideSuffix) || lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_uid != getuid())
      continue;
    std::optional<CopyRecord> record = readCopyRecord(path);
    if (!record) continue;
    // The files where they lie now, their folder moved or not.
    record->target = folder + ExtractFileName(record->target);
    record->temporary = folder + ExtractFileName(record->temporary);
    if (besideRecordOf(record->temporary) != path) continue;
    const Settled settled = settle(*record);
    // A copy another copy of the program is making is left to it.
    if (settled.record == Settled::Record::remove) endSettledCopy(settled, *record, path);
  }
}

timespec newestCopyRecord(const std::string& copyFolder) {
  const auto records = recordsByTime(copyFolder);
  return records.empty() ? timespec{} : records.front().first;
}

RecordedCopies finishInterruptedCopies(const std::string& copyFolder, const std::string& copyName) {
  // A copy told as waiting is not told so again at the next settling.
  static std::set<std::string> toldWaiting;
  RecordedCopies recorded;
  // The newest first: of two crashed copies into one file the later save
  // is finished, and the earlier one then finds the file changed since.
  for (const auto& [written, name] : recordsByTime(copyFolder)) {
    const std::string path = copyFolder + "/" + name;
    const std::optional<CopyRecord> record = readCopyRecord(path);
    if (!record || !isOutputTemporaryOf(record->temporary, copyName)) {
      unlink(path.c_str());
      continue;
    }
    recorded.named.insert(record->temporary);
    namedByTheCache().insert(record->temporary);
    if (startSettling && (leftForAfterTheWindow || record->size > finishedAfterTheWindow)) {
      leftForAfterTheWindow = true;
      recorded.waiting = true;
      recorded.stay.insert(record->temporary);
      continue;
    }
    const Settled settled = settle(*record);
    const bool toldBefore = name.starts_with(toldPrefix);
    switch (settled.record) {
      case Settled::Record::waiting:
        recorded.waiting = true;
        recorded.stay.insert(record->temporary);
        if (toldWaiting.insert(path).second) interrupted().push_back(settled.copy);
        break;
      case Settled::Record::keep:
        if (toldBefore && written.tv_sec < time(nullptr) - keptRecordSeconds) {
          // Told of, and the folder has not come back for that long: let go.
          unlink(path.c_str());
          break;
        }
        recorded.stay.insert(record->temporary);
        if (!toldBefore) {
          interrupted().push_back(settled.copy);
          rename(path.c_str(), (copyFolder + "/" + toldPrefix + name.substr(recordPrefix.size())).c_str());
        }
        break;
      case Settled::Record::remove:
        endSettledCopy(settled, *record, path);
        break;
    }
  }
  return recorded;
}

void keepLeftOverNewFiles(const std::string& copyFolder, const std::string& copyName,
                          const std::set<std::string>& recorded) {
  for (const std::string& name : folderEntries(copyFolder, ".tessavir-" + copyName + "-")) {
    const std::string path = copyFolder + "/" + name;
    std::string finalName;
    struct stat info {};
    if (recorded.count(path) || !isOutputTemporaryOf(path, copyName, &finalName) || lstat(path.c_str(), &info) != 0 ||
        !S_ISREG(info.st_mode) || info.st_uid != getuid())
      continue;
    const std::string kept = keepInSight(path, homeFolder() + "/" + finalName, nullptr);
    if (kept != path) interrupted().push_back({InterruptedCopy::End::leftOver, "", kept});
  }
}

std::vector<InterruptedCopy> takeInterruptedCopies() { return std::exchange(interrupted(), {}); }
