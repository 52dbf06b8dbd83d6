#include "platform/OutputTemporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/FileNames.h"
#include "platform/ScratchFolder.h"

namespace {

const std::string mark = ".tessavir-";
const std::string notePrefix = "outputTemporary-";
// The longest file name the usual file systems take.
constexpr size_t longestName = 255;

// The temporaries not yet renamed, where a signal handler can reach them:
// fixed buffers, filled before they are marked in use.
struct OpenTemporary {
  std::atomic<int> state{0};  // free, being filled, in use
  char temporary[PATH_MAX];
  char note[PATH_MAX];
};
constexpr int freeSlot = 0, filling = 1, inUse = 2;
OpenTemporary openTemporaries[16];
std::atomic<unsigned> made{0};

// The name cut to at most `size` bytes, never inside a UTF-8 character.
std::string cutName(const std::string& name, size_t size) {
  if (name.size() <= size) return name;
  size_t end = size;
  while (end > 0 && (uint8_t(name[end]) & 0xC0) == 0x80) --end;
  return name.substr(0, end);
}

std::string absolutePath(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  std::vector<char> folder(PATH_MAX);
  if (!getcwd(folder.data(), folder.size())) return path;
  return std::string(folder.data()) + "/" + path;
}

// Where the note naming a temporary goes: this copy's scratch folder, when a
// later start would read it there (the copy holds its folder's lock); else "".
std::string notePath(unsigned count) {
  return scratchFolderClaimed() ? scratchPath(notePrefix + std::to_string(count)) : "";
}

// A note that cannot be written only means the temporary is not found after
// a crash: the output is made all the same.
void writeNote(const std::string& note, const std::string& temporary) {
  if (note.empty() || !createScratchFolder()) return;
  const int fd = open(note.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const bool written = write(fd, temporary.data(), temporary.size()) == ssize_t(temporary.size());
  close(fd);
  if (!written) unlink(note.c_str());
}

OpenTemporary* hold(const std::string& temporary, const std::string& note) {
  if (temporary.size() >= PATH_MAX || note.size() >= PATH_MAX) return nullptr;
  for (OpenTemporary& slot : openTemporaries) {
    int expected = freeSlot;
    if (!slot.state.compare_exchange_strong(expected, filling)) continue;
    std::memcpy(slot.temporary, temporary.c_str(), temporary.size() + 1);
    std::memcpy(slot.note, note.c_str(), note.size() + 1);
    slot.state.store(inUse);
    return &slot;
  }
  return nullptr;
}

// The note goes; the temporary is already renamed or removed.
void letGo(OpenTemporary& slot) {
  if (slot.note[0] != '\0') unlink(slot.note);
  slot.state.store(freeSlot);
}

void letGo(const std::string& temporary) {
  for (OpenTemporary& slot : openTemporaries)
    if (slot.state.load() == inUse && temporary == slot.temporary) return letGo(slot);
}

// Whether a noted path is a temporary of that copy: its name carries the
// copy's mark and a count.
bool isTemporaryOf(const std::string& path, const std::string& copyName) {
  const size_t slash = path.rfind('/');
  if (path.empty() || path[0] != '/' || slash == std::string::npos) return false;
  const std::string name = path.substr(slash + 1);
  const std::string stem = mark + copyName + "-";
  if (copyName.empty() || name.compare(0, stem.size(), stem) != 0) return false;
  size_t at = stem.size();
  const size_t digits = at;
  while (at < name.size() && name[at] >= '0' && name[at] <= '9') ++at;
  return at > digits && at < name.size() && name[at] == '-';
}

// A note's text; "" for anything but a plain file (never waiting on a pipe).
std::string noteText(const std::string& note) {
  const int fd = open(note.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return "";
  struct stat info {};
  std::vector<char> text(PATH_MAX);
  const ssize_t got = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? read(fd, text.data(), text.size()) : -1;
  close(fd);
  return got > 0 ? std::string(text.data(), size_t(got)) : std::string();
}

}  // namespace

int createOutputTemporary(const std::string& finalPath, std::string& temporaryPath) {
  const std::string final = absolutePath(finalPath);
  const std::string folder = ExtractFilePath(final), name = ExtractFileName(final);
  if (name.empty()) {  // a folder's name, or none
    errno = finalPath.empty() ? ENOENT : EISDIR;
    return -1;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    const unsigned count = ++made;
    const std::string stem = mark + scratchCopyName() + "-" + std::to_string(count) + "-";
    temporaryPath = folder + stem + cutName(name, longestName - std::min(stem.size(), longestName));
    // Held before anything is made, so that an ending signal finds all of it.
    const std::string note = notePath(count);
    OpenTemporary* slot = hold(temporaryPath, note);
    if (!slot) {
      errno = temporaryPath.size() >= PATH_MAX ? ENAMETOOLONG : EMFILE;
      return -1;
    }
    writeNote(note, temporaryPath);
    // 0666 less the umask, as any new file.
    const int fd = open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    const int error = errno;
    letGo(*slot);
    if (error != EEXIST) {
      errno = error;
      return -1;
    }
  }
  errno = EEXIST;
  return -1;
}

bool putOutputTemporaryInPlace(const std::string& temporaryPath, const std::string& finalPath) {
  const bool renamed = rename(temporaryPath.c_str(), finalPath.c_str()) == 0;
  if (!renamed) unlink(temporaryPath.c_str());
  letGo(temporaryPath);
  return renamed;
}

void removeOutputTemporary(const std::string& temporaryPath) {
  unlink(temporaryPath.c_str());
  letGo(temporaryPath);
}

void removeOpenOutputTemporaries() {
  for (OpenTemporary& slot : openTemporaries) {
    if (slot.state.load() != inUse) continue;
    unlink(slot.temporary);
    letGo(slot);
  }
}

void removeNotedOutputTemporaries(const std::string& copyFolder, const std::string& copyName) {
  struct stat folder {};
  if (lstat(copyFolder.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode) || folder.st_uid != getuid())
    return;
  DIR* dir = opendir(copyFolder.c_str());
  if (!dir) return;
  std::vector<std::string> notes;
  while (const dirent* entry = readdir(dir))
    if (std::strncmp(entry->d_name, notePrefix.c_str(), notePrefix.size()) == 0)
      notes.push_back(copyFolder + "/" + entry->d_name);
  closedir(dir);
  for (const std::string& note : notes) {
    const std::string temporary = noteText(note);
    struct stat info {};
    if (isTemporaryOf(temporary, copyName) && lstat(temporary.c_str(), &info) == 0 &&
        S_ISREG(info.st_mode) && info.st_uid == getuid())
      unlink(temporary.c_str());
    unlink(note.c_str());
  }
}
