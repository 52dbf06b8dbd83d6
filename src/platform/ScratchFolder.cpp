#include "platform/ScratchFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/FileNames.h"
#include "platform/OutputTemporaries.h"

namespace {

const std::string folderStem = "Scratchfile";
const std::string lockSuffix = ".lock";

std::string& folderOverride() {
  static std::string folder;
  return folder;
}

// What this copy holds once it has claimed its folder. Everything here is
// made before the signal handlers that read it are installed, and never
// changed after.
struct Claim {
  std::string folder, lockPath;
  std::vector<std::string> files;  // full paths of the program's own files
  int lock = -1;
  bool made = false;
};
Claim held;
volatile sig_atomic_t released = 0;

// Where the copies' folders lie. Relative values of XDG_CACHE_HOME are to be
// ignored, as the base-directory rules say.
std::string cacheFolder() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  const std::string base = cache && cache[0] == '/' ? std::string(cache) : homeFolder() + "/.cache";
  return base + "/tessavir";
}

std::string ownFolderName() { return folderStem + "-" + std::to_string(getpid()); }

// Creates one folder level, private to this user; an existing one must be a
// real folder of this user (not a link planted by someone else).
bool makePrivateFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0700) == 0) return chmod(path.c_str(), 0700) == 0;
  if (errno != EEXIST) return false;
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The folders above this one, those missing created private; existing
// ones stay as they are.
bool createParentFolders(const std::string& folder) {
  for (size_t slash = folder.find('/', 1); slash != std::string::npos;
       slash = folder.find('/', slash + 1)) {
    const std::string parent = folder.substr(0, slash);
    struct stat info {};
    if (stat(parent.c_str(), &info) == 0) {
      if (!S_ISDIR(info.st_mode)) return false;
      continue;
    }
    if (!makePrivateFolder(parent)) return false;
  }
  return true;
}

// The folder, with its parents as needed; the folder itself is made private.
bool createPrivateFolder(const std::string& folder) {
  if (!createParentFolders(folder) || !makePrivateFolder(folder)) return false;
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0 || info.st_uid != getuid()) return false;
  return (info.st_mode & 0077) == 0 || chmod(folder.c_str(), 0700) == 0;
}

// A bare file name: no folder part and not one of the folder entries.
bool isPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name.find('/') == std::string::npos &&
         name.find("..") == std::string::npos && name.find('\0') == std::string::npos;
}

// Deletes a file or link; a folder of that name stays. Safe in a signal handler.
void unlinkFile(const char* path) {
  struct stat info {};
  if (lstat(path, &info) == 0 && !S_ISDIR(info.st_mode)) unlink(path);
}

// Deletes the named files from a real folder of this user's and removes it
// when that empties it; anything else in it stays.
void clearFolder(const std::string& folder, const std::vector<std::string>& names) {
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid()) return;
  for (const std::string& name : names)
    if (isPlainFileName(name)) unlinkFile((folder + "/" + name).c_str());
  rmdir(folder.c_str());
}

// "Scratchfile-" followed by the copy's number (and a count where that was taken).
bool isCopyFolderName(const std::string& name) {
  const std::string prefix = folderStem + "-";
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
  if (name[prefix.size()] < '0' || name[prefix.size()] > '9') return false;
  for (size_t i = prefix.size(); i < name.size(); ++i)
    if ((name[i] < '0' || name[i] > '9') && name[i] != '-') return false;
  return true;
}

// A copy whose lock nobody holds has ended: its folder goes first, its lock
// last, so that no folder is ever without its lock while its copy runs. The
// lock must still be the file under that name (another copy may have swept
// it and a new copy taken the name since it was opened).
void removeIfEnded(const std::string& base, const std::string& folderName,
                   const std::vector<std::string>& names) {
  const std::string lockPath = base + "/" + folderName + lockSuffix;
  const int fd = open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  struct stat locked {}, named {};
  if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &locked) == 0 && S_ISREG(locked.st_mode) &&
      lstat(lockPath.c_str(), &named) == 0 && locked.st_dev == named.st_dev &&
      locked.st_ino == named.st_ino) {
    settleEndedCopyOutputs(base + "/" + folderName, folderName.substr(folderStem.size() + 1));
    clearFolder(base + "/" + folderName, names);
    unlink(lockPath.c_str());
  }
  close(fd);
}

// What copies that no longer run left, and the folder all copies once shared.
// A copy's folder without a lock is left alone: its copy may be running
// without one.
void sweepLeftovers(const std::string& base, const std::vector<std::string>& names) {
  for (const std::string& name : folderEntries(base)) {
    if (name == folderStem) {
      clearFolder(base + "/" + name, names);
      continue;
    }
    if (name.size() <= lockSuffix.size() ||
        name.compare(name.size() - lockSuffix.size(), lockSuffix.size(), lockSuffix) != 0)
      continue;
    const std::string folderName = name.substr(0, name.size() - lockSuffix.size());
    if (isCopyFolderName(folderName)) removeIfEnded(base, folderName, names);
  }
}

// Locks a new file and gives it the first free name "Scratchfile-<pid>[-n].lock".
// It is locked before it has that name, so that no other copy ever finds
// it unlocked. Returns the descriptor, or -1.
int takeLock(const std::string& base, std::string& folderName) {
  std::string temporary = base + "/." + folderStem + "-XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
    for (int n = 1; n <= 100; ++n) {
      const std::string name = ownFolderName() + (n == 1 ? "" : "-" + std::to_string(n));
      if (link(temporary.c_str(), (base + "/" + name + lockSuffix).c_str()) == 0) {
        unlink(temporary.c_str());
        folderName = name;
        return fd;
      }
      if (errno != EEXIST) break;
    }
  }
  unlink(temporary.c_str());
  close(fd);
  return -1;
}

// Safe in a signal handler: no allocation, only system calls.
void releaseHeld() {
  if (!held.made || released) return;
  released = 1;
  for (const std::string& path : held.files) unlinkFile(path.c_str());
  rmdir(held.folder.c_str());
  if (held.lock >= 0) {
    unlink(held.lockPath.c_str());
    close(held.lock);
  }
}

void endOnSignal(int signal) {
  removeOpenOutputTemporaries();
  releaseHeld();
  // The handler was reset on entry: the signal now ends the process as it would have.
  raise(signal);
}

// Signals the process was told to ignore, or that someone else handles, stay so.
void releaseOnEndingSignals() {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) ||
        current.sa_handler != SIG_DFL)
      continue;
    struct sigaction action {};
    action.sa_handler = endOnSignal;
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(signal, &action, nullptr);
  }
}

}  // namespace

std::string scratchFolder() {
  if (!folderOverride().empty()) return folderOverride();
  if (held.made) return held.folder;
  return cacheFolder() + "/" + ownFolderName();
}

std::string scratchCopyName() {
  if (held.made && folderOverride().empty())
    return held.folder.substr(held.folder.rfind('/') + 1 + folderStem.size() + 1);
  return std::to_string(getpid());
}

bool scratchFolderClaimed() { return held.made && held.lock >= 0 && folderOverride().empty(); }

std::string homeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  const passwd* entry = getpwuid(getuid());
  return entry && entry->pw_dir ? entry->pw_dir : "";
}

std::string scratchPath(const std::string& fileName) { return scratchFolder() + "/" + fileName; }

bool createScratchFolder() { return createPrivateFolder(scratchFolder()); }

void removeScratchFolder() { rmdir(scratchFolder().c_str()); }

void deleteScratchFile(const std::string& fileName) {
  if (isPlainFileName(fileName)) unlinkFile(scratchPath(fileName).c_str());
}

void setScratchFolder(const std::string& folder) {
  std::string trimmed = folder;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  folderOverride() = trimmed;
}

bool claimScratchFolder(const std::vector<std::string>& ownFileNames) {
  if (held.made) return held.lock >= 0;
  const std::string base = cacheFolder();
  std::string folderName = ownFolderName();
  int lock = -1;
  if (createParentFolders(base + "/" + folderName)) {
    sweepLeftovers(base, ownFileNames);
    lock = takeLock(base, folderName);
  }
  held.folder = base + "/" + folderName;
  held.lockPath = held.folder + lockSuffix;
  for (const std::string& name : ownFileNames)
    if (isPlainFileName(name)) held.files.push_back(held.folder + "/" + name);
  held.lock = lock;
  held.made = true;
  std::atexit(releaseScratchFolder);
  releaseOnEndingSignals();
  return lock >= 0;
}

void releaseScratchFolder() {
  removeOpenOutputTemporaries();
  releaseHeld();
}
