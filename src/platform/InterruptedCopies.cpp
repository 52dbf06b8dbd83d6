#include "platform/InterruptedCopies.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/CopyIntoFile.h"
#include "platform/CopyRecord.h"
#include "platform/CopyWrites.h"
#include "platform/CacheFolder.h"
#include "platform/FileNames.h"
#include "platform/FoundFile.h"
#include "platform/KeptNewFiles.h"
#include "platform/OutputTemporaries.h"
#include "platform/ScratchFolder.h"
#include "platform/StepSignals.h"

namespace {

// A record whose file and new file were not found, kept and told once.
const std::string toldPrefix = copyRecordPrefix + "told-";
// How long after its last write the record of a copy whose folder was
// moved away waits for the folder to come back.
constexpr time_t keptRecordSeconds = time_t(30) * 24 * 60 * 60;
// A new file's record in the state folder, and what an earlier version kept
// beside the new file.
const std::string recordSuffix = ".record", partSuffix = ".part";
const std::string hiddenMark = ".tessavir-";

FinishProgress& finishProgress() {
  static FinishProgress progress;
  return progress;
}
thread_local FinishProgress threadProgress;

std::mutex foundLock;
std::vector<InterruptedCopy>& interrupted() {
  static std::vector<InterruptedCopy> found;
  return found;
}

void tell(const InterruptedCopy& copy) {
  const std::lock_guard<std::mutex> hold(foundLock);
  interrupted().push_back(copy);
}

// How a recorded copy came out, and what becomes of its record: removed,
// kept for the next settling (waiting) or for a later start.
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

// The new file of a recorded copy, open where it is the file recorded: of
// its device and inode (where the record knows them), this user's, of the
// recorded size and writable by nobody else. One written for room ahead of
// the old bytes was not waited for on the disk, and only its pages tell it
// whole: they are read once the new file is needed, not while its copy
// waits for a lock.
struct NewFile {
  const CopyRecord& record;
  int fd = -1;
  struct stat found {};
  bool checked = false, cutShort = false;
  explicit NewFile(const CopyRecord& r) : record(r) {
    fd = open(record.temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    const bool recorded = fd >= 0 && fstat(fd, &found) == 0 && S_ISREG(found.st_mode) &&
                          found.st_uid == getuid() && (found.st_mode & (S_IWGRP | S_IWOTH)) == 0 &&
                          found.st_size == record.size &&
                          (record.newInode == 0 || (found.st_dev == record.newDevice && found.st_ino == record.newInode));
    if (fd >= 0 && !recorded) {
      close(fd);
      fd = -1;
    }
    if (fd < 0) found = {};
  }
  ~NewFile() {
    if (fd >= 0) close(fd);
  }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  // Whether the new file was found to be the file recorded.
  bool known() const { return found.st_ino != 0; }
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

// Deletes the recorded copy's new file by its name, only while the name
// holds the file found as the record's.
void removeNewFile(const std::string& path, const struct stat& recorded) {
  struct stat now {};
  if (recorded.st_ino != 0 && lstat(path.c_str(), &now) == 0 && now.st_dev == recorded.st_dev &&
      now.st_ino == recorded.st_ino)
    unlink(path.c_str());
}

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
  const bool there = to >= 0 ? fstat(to, &now) == 0 : lstat(record.target.c_str(), &now) == 0;
  const FoundFile found = !there || !S_ISREG(now.st_mode) || now.st_dev != record.device || now.st_ino != record.inode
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
    const FinishProgress& progress = threadProgress ? threadProgress : finishProgress();
    off_t done = 0;
    if (progress) progress(record.target, 0, record.size);
    const auto nextBlock = [&] {
      done = std::min(record.size, done + (off_t(1) << 20));
      stepReached("finish block");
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

// A recorded copy whose copy of the program ended; `newFile` is what its
// new file was found to be.
Settled settle(const CopyRecord& record, struct stat& newFile) {
  NewFile from(record);
  struct stat named {}, folder {};
  Settled settled;
  if (lstat(record.target.c_str(), &named) != 0) {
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
  const struct stat none {};
  newFile = from.known() ? from.found : none;
  // A new file that a crash cut short is of no use to anyone.
  if (from.cutShort && settled.record == Settled::Record::remove) removeNewFile(record.temporary, newFile);
  return settled;
}

// A settled copy told of and let go: its records wherever they lie (`path`
// the one it was settled from), then its new file if the copy was finished.
// The records go before the new file, as at the end of a copy: should this
// start end in between, the next finds no record naming it.
void endSettledCopy(const Settled& settled, const CopyRecord& record, const std::string& path,
                    const struct stat& newFile) {
  tell(settled.copy);
  for (const std::string& kept : {stateRecordOf(record.temporary), path})
    if (!kept.empty()) unlink(kept.c_str());
  if (settled.copy.end != InterruptedCopy::End::finished) return;
  stepReached("record removed");
  removeNewFile(record.temporary, newFile);
}

// A record to settle: in an ended copy's folder of the cache (held by this
// start), or in the state folder ("" for its folder).
struct Listed {
  timespec written;
  std::string path, copyFolder;
  bool toldBefore = false;
};
std::vector<Listed> listed;
// The new files the listed cache records name.
std::set<std::string> namedByTheCache;

timespec writtenAt(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 ? info.st_mtim : timespec{};
}

void keepNewestFirst() {
  std::stable_sort(listed.begin(), listed.end(),
                   [](const Listed& a, const Listed& b) { return newerCopyRecord(a.written, b.written); });
}

bool ofAnyCopy(const std::string& path, const std::vector<std::string>& copies) {
  return std::any_of(copies.begin(), copies.end(),
                     [&](const std::string& copy) { return isOutputTemporaryOf(path, copy); });
}

// The copies whose new file a hidden name may be: ".tessavir-<copy>-<count>-",
// the copy's name its process number and, where that was taken, a count.
std::vector<std::pair<std::string, std::string>> copiesNamedBy(const std::string& name) {
  std::vector<std::string> numbers;
  size_t at = hiddenMark.size();
  while (numbers.size() < 3) {
    const size_t start = at;
    while (at < name.size() && name[at] >= '0' && name[at] <= '9') ++at;
    if (at == start || at >= name.size() || name[at] != '-') break;
    numbers.push_back(name.substr(start, at - start));
    ++at;
  }
  std::vector<std::pair<std::string, std::string>> copies;
  if (numbers.size() >= 2) copies.emplace_back(numbers[0], numbers[1]);
  if (numbers.size() == 3) copies.emplace_back(numbers[0] + "-" + numbers[1], numbers[2]);
  return copies;
}

// A record for a hidden new file of a folder opened, where it lies and what it says.
struct Found {
  std::string path;
  CopyRecord record;
};

// The private record of the hidden new file `name`: in the state folder,
// else in the folder its copy had in a cache.
std::optional<Found> recordOf(const std::string& name, const std::vector<std::pair<std::string, std::string>>& copies) {
  const std::string state = stateRecordOf("/" + name);
  std::vector<std::string> paths;
  if (!state.empty()) paths.push_back(state);
  for (const auto& [copy, count] : copies)
    for (const std::string& folder : copyFoldersOf(copy))
      for (const std::string& prefix : {copyRecordPrefix, toldPrefix}) paths.push_back(folder + "/" + prefix + count);
  for (const std::string& path : paths) {
    std::optional<CopyRecord> record = readCopyRecord(path);
    if (record && ExtractFileName(record->temporary) == name) return Found{path, std::move(*record)};
  }
  return std::nullopt;
}

// An earlier version's record beside a new file, or a part of one, a
// hidden new file, of an ended copy: only this user's, of one name.
bool ownPlainFile(const std::string& path, struct stat& info) {
  return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == getuid() && info.st_nlink == 1;
}

}  // namespace

void setFinishProgress(FinishProgress progress) { finishProgress() = std::move(progress); }

void setThreadFinishProgress(FinishProgress progress) { threadProgress = std::move(progress); }

std::string stateRecordOf(const std::string& temporary) {
  const std::string state = stateFolder();
  return state.empty() ? "" : state + "/" + ExtractFileName(temporary) + recordSuffix;
}

std::set<std::string> queueEndedCopy(const std::string& copyFolder, const std::string& copyName) {
  std::set<std::string> named;
  for (const std::string& name : folderEntries(copyFolder, copyRecordPrefix)) {
    const std::string path = copyFolder + "/" + name;
    const std::optional<CopyRecord> record = readCopyRecord(path);
    if (!record || !isOutputTemporaryOf(record->temporary, copyName)) {
      unlink(path.c_str());
      continue;
    }
    named.insert(record->temporary);
    namedByTheCache.insert(record->temporary);
    listed.push_back({writtenAt(path), path, copyFolder, name.starts_with(toldPrefix)});
  }
  keepNewestFirst();
  return named;
}

void queueCopiesTheCacheLost(const std::vector<std::string>& endedCopies,
                             const std::vector<std::string>& runningCopies) {
  const std::string state = stateFolder();
  if (state.empty()) return;
  for (const std::string& name : folderEntries(state, hiddenMark)) {
    const std::string path = state + "/" + name;
    if (ofAnyCopy("/" + name, runningCopies)) continue;
    if (name.ends_with(recordSuffix + partSuffix) || !name.ends_with(recordSuffix)) {
      unlink(path.c_str());
      continue;
    }
    const std::optional<CopyRecord> record = readCopyRecord(path);
    if (!record || stateRecordOf(record->temporary) != path) {
      unlink(path.c_str());
      continue;
    }
    // Where the copy's folder is found, its records there are the copy's.
    if (ofAnyCopy(record->temporary, endedCopies)) {
      if (!namedByTheCache.count(record->temporary)) unlink(path.c_str());
      continue;
    }
    listed.push_back({writtenAt(path), path, "", false});
  }
  keepNewestFirst();
}

std::set<std::string> settleListedCopies(bool start) {
  // A copy told as waiting is not told so again at the next settling.
  static std::set<std::string> toldWaiting;
  std::vector<Listed> stay;
  bool leftForAfterTheWindow = false;
  for (const Listed& entry : std::exchange(listed, {})) {
    const std::optional<CopyRecord> record = readCopyRecord(entry.path);
    if (!record) continue;
    if (start && (leftForAfterTheWindow || record->size > finishedAfterTheWindow)) {
      leftForAfterTheWindow = true;
      stay.push_back(entry);
      continue;
    }
    struct stat newFile {};
    const Settled settled = settle(*record, newFile);
    switch (settled.record) {
      case Settled::Record::waiting:
        stay.push_back(entry);
        if (toldWaiting.insert(entry.path).second) tell(settled.copy);
        break;
      case Settled::Record::keep:
        if ((entry.toldBefore || entry.copyFolder.empty()) &&
            entry.written.tv_sec < time(nullptr) - keptRecordSeconds) {
          // The folder has not come back for that long: let go.
          unlink(entry.path.c_str());
        } else if (!entry.toldBefore && !entry.copyFolder.empty()) {
          tell(settled.copy);
          rename(entry.path.c_str(),
                 (entry.copyFolder + "/" + toldPrefix + ExtractFileName(entry.path).substr(copyRecordPrefix.size()))
                     .c_str());
        }
        break;
      case Settled::Record::remove:
        endSettledCopy(settled, *record, entry.path, newFile);
        break;
    }
  }
  listed = std::move(stay);
  std::set<std::string> folders;
  for (const Listed& entry : listed)
    if (!entry.copyFolder.empty()) folders.insert(entry.copyFolder);
  if (listed.empty()) namedByTheCache.clear();
  return folders;
}

bool copiesListed() { return !listed.empty(); }

void settleCopiesBeside(const std::string& file) {
  // What the start left for after its window is settled first.
  if (copiesWaitingToSettle()) return;
  const std::string folder = ExtractFilePath(file);
  // Where others may rename this user's files, a name says nothing of a
  // file: only a new file a private record names is touched there.
  struct stat where {};
  const bool othersRename = lstat(folder.c_str(), &where) != 0 ||
                            ((where.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (where.st_mode & S_ISVTX) == 0);
  std::vector<std::pair<timespec, Found>> recorded;
  for (const std::string& name : folderEntries(folder, hiddenMark)) {
    const std::string path = folder + name;
    struct stat info {};
    const auto copies = copiesNamedBy(name);
    if (!ownPlainFile(path, info) || copies.empty() ||
        std::any_of(copies.begin(), copies.end(), [](const auto& copy) { return copyMayBeRunning(copy.first); }))
      continue;
    if (name.ends_with(recordSuffix) || name.ends_with(recordSuffix + partSuffix)) {
      if (!othersRename) unlink(path.c_str());
      continue;
    }
    if (std::optional<Found> found = recordOf(name, copies)) {
      // The files where they lie now, their folder moved or not.
      found->record.target = folder + ExtractFileName(found->record.target);
      found->record.temporary = path;
      recorded.emplace_back(writtenAt(found->path), std::move(*found));
      continue;
    }
    // A new file no record names: its copy ended before it was recorded, or
    // the records went with the cache. Where the copy's folder is still in
    // a cache, the next start settles it.
    std::string finalName;
    if (othersRename ||
        std::any_of(copies.begin(), copies.end(), [](const auto& copy) { return !copyFoldersOf(copy.first).empty(); }) ||
        !isOutputTemporaryOf(path, copies.front().first, &finalName))
      continue;
    const std::string kept = keepInSight(path, folder + finalName, nullptr);
    if (kept != path) tell({InterruptedCopy::End::unrecorded, folder + finalName, kept});
  }
  std::stable_sort(recorded.begin(), recorded.end(),
                   [](const auto& a, const auto& b) { return newerCopyRecord(a.first, b.first); });
  for (const auto& [written, found] : recorded) {
    struct stat newFile {};
    const Settled settled = settle(found.record, newFile);
    // A copy another copy of the program is making is left to it.
    if (settled.record != Settled::Record::remove) continue;
    endSettledCopy(settled, found.record, found.path, newFile);
  }
}

void keepLeftOverNewFiles(const std::string& copyFolder, const std::string& copyName,
                          const std::set<std::string>& recorded) {
  for (const std::string& name : folderEntries(copyFolder, hiddenMark + copyName + "-")) {
    const std::string path = copyFolder + "/" + name;
    std::string finalName;
    struct stat info {};
    if (recorded.count(path) || !isOutputTemporaryOf(path, copyName, &finalName) || lstat(path.c_str(), &info) != 0 ||
        !S_ISREG(info.st_mode) || info.st_uid != getuid())
      continue;
    const std::string kept = keepInSight(path, homeFolder() + "/" + finalName, nullptr);
    if (kept != path) tell({InterruptedCopy::End::leftOver, "", kept});
  }
}

std::vector<InterruptedCopy> takeInterruptedCopies() {
  const std::lock_guard<std::mutex> hold(foundLock);
  return std::exchange(interrupted(), {});
}
