#include "platform/OutputTemporaries.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "platform/BackgroundClose.h"
#include "platform/CopyIntoFile.h"
#include "platform/InterruptedCopies.h"
#include "platform/KeptNewFiles.h"
#include "platform/FileAttributes.h"
#include "platform/FileNames.h"
#include "platform/OldPagesAhead.h"
#include "platform/ScratchFolder.h"
#include "platform/StepSignals.h"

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
// Whether a temporary is being copied into its file, which an ending
// signal must not cut short.
std::atomic<bool> copyingIn{false};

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
void writeNoteFile(const std::string& note, const std::string& temporary) {
  const int fd = open(note.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const bool written = write(fd, temporary.data(), temporary.size()) == ssize_t(temporary.size());
  close(fd);
  if (!written) unlink(note.c_str());
}

void writeNote(const std::string& note, const std::string& temporary) {
  if (!note.empty() && createScratchFolder()) writeNoteFile(note, temporary);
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

// Creates a temporary for the file `name` in `folder` (ending in '/') with
// `mode` less the umask, under the first free name; `count` is its number.
int createTemporaryIn(const std::string& folder, const std::string& name, mode_t mode,
                      std::string& temporaryPath, unsigned& count) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    count = ++made;
    const std::string stem = mark + scratchCopyName() + "-" + std::to_string(count) + "-";
    temporaryPath = folder + stem + cutFileName(name, longestName - std::min(stem.size(), longestName));
    // Held before anything is made, so that an ending signal finds all of it.
    const std::string note = notePath(count);
    OpenTemporary* slot = hold(temporaryPath, note);
    if (!slot) {
      errno = temporaryPath.size() >= PATH_MAX ? ENAMETOOLONG : EMFILE;
      return -1;
    }
    writeNote(note, temporaryPath);
    const int fd = open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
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

// Gives the temporary the replaced file's owner and group, or the group
// alone where this user may give no owner, its extended attributes and
// access list, then its mode (the group's bits only with its group; with a
// list they are its mask, set with it). True when it is then all that the
// file was.
bool takeOver(int fd, const std::string& final, const struct stat& old) {
  struct stat made {};
  if (fstat(fd, &made) != 0) return false;
  if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) && fchown(fd, old.st_uid, old.st_gid) != 0)
    fchown(fd, uid_t(-1), old.st_gid);
  if (fstat(fd, &made) != 0) return false;
  const bool sameGroup = made.st_gid == old.st_gid;
  const bool carried = sameGroup && carryExtendedAttributes(final, fd);
  // After the owner, which takes the set-id bits away.
  if (fchmod(fd, old.st_mode & (sameGroup ? 07777 : 07707)) != 0 || fstat(fd, &made) != 0) return false;
  return carried && made.st_uid == old.st_uid && made.st_gid == old.st_gid &&
         (made.st_mode & 07777) == (old.st_mode & 07777);
}

// While a temporary is copied into its file the ending signals wait on this
// thread, and a handler on another thread waits for the copy
// (removeOpenOutputTemporaries): the file is never left half-written by them.
class CopyingIn {
 public:
  CopyingIn() {
    sigset_t ending;
    sigemptyset(&ending);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&ending, signal);
    pthread_sigmask(SIG_BLOCK, &ending, &before_);
    copyingIn.store(true);
  }
  ~CopyingIn() {
    copyingIn.store(false);
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  }
  CopyingIn(const CopyingIn&) = delete;
  CopyingIn& operator=(const CopyingIn&) = delete;

 private:
  sigset_t before_;
};

}  // namespace

bool isOutputTemporaryOf(const std::string& path, const std::string& copyName, std::string* finalName) {
  const size_t slash = path.rfind('/');
  if (path.empty() || path[0] != '/' || slash == std::string::npos) return false;
  const std::string name = path.substr(slash + 1);
  const std::string stem = mark + copyName + "-";
  if (copyName.empty() || name.compare(0, stem.size(), stem) != 0) return false;
  size_t at = stem.size();
  const size_t digits = at;
  while (at < name.size() && name[at] >= '0' && name[at] <= '9') ++at;
  if (at == digits || at >= name.size() || name[at] != '-') return false;
  if (finalName) *finalName = name.substr(at + 1);
  return true;
}

int createOutputTemporary(const std::string& finalPath, OutputTemporary& temporary) {
  // The room of the file replaced last is free before this one takes its own.
  waitForBackgroundCloses();
  temporary = {};
  const std::string final = absolutePath(finalPath);
  const std::string folder = ExtractFilePath(final), name = ExtractFileName(final);
  if (name.empty()) {  // a folder's name, or none
    errno = finalPath.empty() ? ENOENT : EISDIR;
    return -1;
  }
  struct stat old {};
  temporary.replaces = stat(final.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  unsigned count = 0;
  // 0666 less the umask, as any new file.
  if (!temporary.replaces) return createTemporaryIn(folder, name, 0666, temporary.path, count);
  // The group's bits wait until the group is the file's.
  int fd = createTemporaryIn(folder, name, old.st_mode & 0707, temporary.path, count);
  if (fd < 0 && (errno == EACCES || errno == EPERM)) {
    const int error = errno;
    fd = createScratchFolder() ? createTemporaryIn(scratchFolder() + "/", name, 0600, temporary.path, count) : -1;
    if (fd < 0) {
      errno = error;
      return -1;
    }
    temporary.copiedIn = temporary.inScratch = true;
  } else if (fd >= 0) {
    temporary.copiedIn = old.st_nlink > 1 || !takeOver(fd, final, old);
    // Read back for the copy into the file, by this user alone.
    if (temporary.copiedIn) fchmod(fd, S_IRUSR | S_IWUSR);
  }
  if (temporary.copiedIn) {
    temporary.record = scratchPath(copyRecordName(count));
    readOldPagesAhead(final);
  }
  return fd;
}

bool syncOutputTemporary(int fd, const OutputTemporary& temporary) {
  // A copy into the file sees to its new file's place on the disk itself.
  return !temporary.replaces || temporary.copiedIn || fsync(fd) == 0;
}

OutputPlacing putOutputTemporaryInPlace(const OutputTemporary& temporary, const std::string& finalPath,
                                        bool& fileUnchanged, std::string* kept) {
  fileUnchanged = true;
  stepReached("new file written");
  if (!temporary.copiedIn) {
    const bool renamed = rename(temporary.path.c_str(), finalPath.c_str()) == 0;
    if (!renamed) unlink(temporary.path.c_str());
    letGo(temporary.path);
    return renamed ? OutputPlacing::placed : OutputPlacing::failed;
  }
  // The wait for another copy writing the file comes before the ending
  // signals are held back: the person may end the program meanwhile.
  const std::string target = absolutePath(finalPath);
  bool givenUp = false;
  const int locked = lockForCopyInto(target, givenUp);
  if (givenUp) {
    removeOutputTemporary(temporary.path);
    return OutputPlacing::givenUp;
  }
  const CopyingIn copying;
  // The note stays until the temporary is removed or kept: a later start
  // finishes a recorded copy, and removes a temporary that is only noted.
  const CopyIntoResult result = copyIntoFile(temporary.path, target, locked, temporary.record);
  letGo(temporary.path);
  if (result.copied) return OutputPlacing::placed;
  fileUnchanged = result.fileUnchanged;
  if (kept) *kept = result.kept;
  return OutputPlacing::keptWhole;
}

void removeOutputTemporary(const std::string& temporaryPath) {
  unlink(temporaryPath.c_str());
  letGo(temporaryPath);
}

void noteOpenOutputTemporariesAgain() {
  for (OpenTemporary& slot : openTemporaries)
    if (slot.state.load() == inUse && slot.note[0] != '\0') writeNoteFile(slot.note, slot.temporary);
}

void removeOpenOutputTemporaries() {
  while (copyingIn.load()) {
    const timespec pause{0, 1000000};
    nanosleep(&pause, nullptr);
  }
  for (OpenTemporary& slot : openTemporaries) {
    if (slot.state.load() != inUse) continue;
    unlink(slot.temporary);
    letGo(slot);
  }
}

void settleEndedCopyNotes(const std::string& copyFolder, const std::string& copyName,
                          const std::set<std::string>& recorded) {
  for (const std::string& name : folderEntries(copyFolder, notePrefix)) {
    const std::string note = copyFolder + "/" + name;
    const std::string temporary = noteText(note);
    struct stat info {};
    if (!recorded.count(temporary) && isOutputTemporaryOf(temporary, copyName) &&
        lstat(temporary.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == getuid() &&
        info.st_nlink == 1) {
      const std::string state = stateRecordOf(temporary);
      if (!state.empty()) unlink(state.c_str());
      unlink(temporary.c_str());
    }
    unlink(note.c_str());
  }
  keepLeftOverNewFiles(copyFolder, copyName, recorded);
}
