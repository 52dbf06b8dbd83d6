#include "platform/CopyIntoFile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <limits>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/FileNames.h"
#include "platform/KeptNewFiles.h"
#include "platform/OutputTemporaries.h"
#include "platform/ScratchFolder.h"
#include "platform/StepSignals.h"

namespace {

const std::string recordPrefix = "copyInto-";
const std::string recordHeading = "tessavir copy into a file 1";

// The file written into is known by its device and inode; its mode and
// group say who may read the new file should it have to be kept.
struct CopyRecord {
  std::string target, temporary;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  mode_t mode = 0;
  gid_t group = 0;
};

std::vector<InterruptedCopy>& interrupted() {
  static std::vector<InterruptedCopy> found;
  return found;
}

// A folder's new entries on the disk.
bool syncFolderOf(const std::string& path) {
  const int fd = open(ExtractFilePath(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = fsync(fd) == 0 || errno == EINVAL;
  close(fd);
  return synced;
}

// The fields one after another, each ended by a NUL, which no path holds.
std::string recordText(const CopyRecord& record) {
  std::string text;
  for (const std::string& field :
       {recordHeading, record.target, record.temporary, std::to_string(record.device), std::to_string(record.inode),
        std::to_string(record.size), std::to_string(record.mode), std::to_string(record.group)})
    text += field + '\0';
  return text;
}

// Written and on the disk, with its name.
bool writeRecord(const std::string& path, const CopyRecord& record) {
  if (!createScratchFolder()) return false;
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const std::string text = recordText(record);
  bool written = write(fd, text.data(), text.size()) == ssize_t(text.size()) && fsync(fd) == 0;
  if (close(fd) != 0) written = false;
  if (written && syncFolderOf(path)) return true;
  unlink(path.c_str());
  return false;
}

// A whole number that fills the field and fits the type, or nullopt.
template <class Number>
std::optional<Number> wholeNumber(const std::string& field) {
  unsigned long long value = 0;
  const char* end = field.data() + field.size();
  const auto [stop, error] = std::from_chars(field.data(), end, value);
  if (field.empty() || error != std::errc() || stop != end || value > static_cast<unsigned long long>(std::numeric_limits<Number>::max()))
    return std::nullopt;
  return Number(value);
}

// The record at `path`, when it is a plain file that holds one.
std::optional<CopyRecord> readRecord(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::vector<char> bytes(3 * PATH_MAX);
  const ssize_t got = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? read(fd, bytes.data(), bytes.size()) : -1;
  close(fd);
  if (got <= 0) return std::nullopt;
  std::vector<std::string> fields;
  for (size_t at = 0; at < size_t(got);) {
    const char* end = static_cast<const char*>(std::memchr(bytes.data() + at, '\0', size_t(got) - at));
    if (!end) return std::nullopt;
    fields.emplace_back(static_cast<const char*>(bytes.data() + at), end);
    at = size_t(end - bytes.data()) + 1;
  }
  if (fields.size() != 8 || fields[0] != recordHeading || fields[1].empty() || fields[1][0] != '/') return std::nullopt;
  const auto device = wholeNumber<dev_t>(fields[3]);
  const auto inode = wholeNumber<ino_t>(fields[4]);
  const auto size = wholeNumber<off_t>(fields[5]);
  const auto mode = wholeNumber<mode_t>(fields[6]);
  const auto group = wholeNumber<gid_t>(fields[7]);
  if (!device || !inode || !size || *size < 0 || !mode || !group) return std::nullopt;
  return CopyRecord{fields[1], fields[2], *device, *inode, *size, *mode, *group};
}

// The file to be written into, locked against other copies of the program
// writing it (they wait here until it is whole); -1 when it cannot be.
int openLocked(const std::string& target, struct stat& info) {
  const int fd = open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  int locked;
  while ((locked = flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
  }
  if (locked == 0 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) return fd;
  close(fd);
  return -1;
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

enum class Written { none, part, whole };

// The `size` bytes of `from` into `to`: first the room for all of them, so
// that a full disk is found before the file changes, and the new length
// where it is longer (no reader meets a file that ends early); then the
// bytes, the shorter length, and the disk.
Written writeInto(int from, int to, off_t size) {
  struct stat now {};
  if (fstat(to, &now) != 0) return Written::none;
  if (size > 0 && fallocate(to, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP && errno != ENOSYS)
    return Written::none;
  if (size > now.st_size && ftruncate(to, size) != 0) return Written::none;
  std::vector<char> buffer(size_t(1) << 20);
  for (off_t at = 0; at < size;) {
    const ssize_t got = pread(from, buffer.data(), buffer.size(), at);
    if (got <= 0 || !writeAll(to, buffer.data(), size_t(got), at)) return Written::part;
    at += got;
    stepReached("part copied");
  }
  return ftruncate(to, size) == 0 && fsync(to) == 0 ? Written::whole : Written::part;
}

// A recorded copy whose copy of the program ended: written again whole into
// its file where that is still the file recorded (its new file is then the
// caller's to remove), else its new file kept in sight.
InterruptedCopy finish(const CopyRecord& record) {
  const int from = open(record.temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  struct stat made {};
  const bool whole = from >= 0 && fstat(from, &made) == 0 && S_ISREG(made.st_mode) && made.st_uid == getuid() &&
                     made.st_size == record.size;
  if (!whole) {
    if (from >= 0) close(from);
    return {InterruptedCopy::End::lost, record.target, ""};
  }
  struct stat file {};
  const int to = openLocked(record.target, file);
  const bool same = to >= 0 ? file.st_dev == record.device && file.st_ino == record.inode
                            : stat(record.target.c_str(), &file) == 0 && file.st_dev == record.device &&
                                  file.st_ino == record.inode;
  InterruptedCopy copy{InterruptedCopy::End::finished, record.target, ""};
  if (to < 0 || !same || writeInto(from, to, record.size) != Written::whole) {
    copy.end = same ? InterruptedCopy::End::kept : InterruptedCopy::End::keptReplaced;
    struct stat was {};
    was.st_dev = record.device;
    was.st_ino = record.inode;
    was.st_mode = record.mode;
    was.st_gid = record.group;
    copy.kept = keepInSight(record.temporary, record.target, &was);
  }
  if (to >= 0) close(to);
  close(from);
  return copy;
}

}  // namespace

std::string copyRecordName(unsigned count) { return recordPrefix + std::to_string(count); }

CopyIntoResult copyIntoFile(const std::string& temporary, const std::string& target, const std::string& record) {
  CopyIntoResult result;
  const int from = open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat made {}, file {};
  const int to = from < 0 ? -1 : openLocked(target, file);
  const bool ready = to >= 0 && fstat(from, &made) == 0 && syncFolderOf(temporary) &&
                     writeRecord(record, {target, temporary, file.st_dev, file.st_ino, made.st_size, file.st_mode,
                                          file.st_gid});
  if (ready) {
    stepReached("record written");
    const Written written = writeInto(from, to, made.st_size);
    result.copied = written == Written::whole;
    result.fileUnchanged = written == Written::none;
  }
  if (result.copied) {
    stepReached("copied");
    unlink(record.c_str());
    stepReached("record removed");
    unlink(temporary.c_str());
  } else {
    const bool known = to >= 0 || (stat(target.c_str(), &file) == 0 && S_ISREG(file.st_mode));
    result.kept = keepInSight(temporary, target, known ? &file : nullptr);
    if (ready) unlink(record.c_str());
  }
  if (to >= 0) close(to);
  if (from >= 0) close(from);
  return result;
}

std::set<std::string> finishInterruptedCopies(const std::string& copyFolder, const std::string& copyName) {
  std::set<std::string> named;
  for (const std::string& name : folderEntries(copyFolder, recordPrefix)) {
    const std::string path = copyFolder + "/" + name;
    const std::optional<CopyRecord> record = readRecord(path);
    const bool ours = record && isOutputTemporaryOf(record->temporary, copyName);
    if (ours) {
      named.insert(record->temporary);
      interrupted().push_back(finish(*record));
    }
    // The record goes before the new file, as at the end of a copy: should
    // this start end in between, the next removes the new file by its note
    // and, the file being whole, has nothing to say.
    unlink(path.c_str());
    if (ours && interrupted().back().end == InterruptedCopy::End::finished) {
      stepReached("record removed");
      unlink(record->temporary.c_str());
    }
  }
  return named;
}

void keepLeftOverNewFiles(const std::string& copyFolder, const std::string& copyName) {
  for (const std::string& name : folderEntries(copyFolder, ".tessavir-" + copyName + "-")) {
    const std::string path = copyFolder + "/" + name;
    std::string finalName;
    struct stat info {};
    if (!isOutputTemporaryOf(path, copyName, &finalName) || lstat(path.c_str(), &info) != 0 ||
        !S_ISREG(info.st_mode) || info.st_uid != getuid())
      continue;
    const std::string kept = keepInSight(path, homeFolder() + "/" + finalName, nullptr);
    if (kept != path) interrupted().push_back({InterruptedCopy::End::leftOver, "", kept});
  }
}

std::vector<InterruptedCopy> takeInterruptedCopies() { return std::exchange(interrupted(), {}); }
