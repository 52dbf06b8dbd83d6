#include "platform/ScratchFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/CacheFolder.h"
#include "platform/InterruptedCopies.h"
#include "platform/FileNames.h"
#include "platform/OutputTemporaries.h"

namespace {

const std::string folderStem = "Scratchfile";
const std::string lockSuffix = ".lock";
// In each copy's folder: the process that runs it, so that a start tells a
// running copy from an ended one where the lock file is gone.
const std::string processFile = "process";

std::string& folderOverride() {
  static std::string folder;
  return folder;
}

// What this copy holds once it has claimed its folder. Everything but the
// lock is made before the signal handlers that read it are installed, and
// never changed after; the lock changes only when it is taken again.
struct Claim {
  std::string base, folderName, folder, lockPath;
  std::vector<std::string> files;  // full paths of the program's own files, the process file among them
  std::vector<std::string> names;  // their names, for the folders of ended copies
  std::atomic<int> lock{-1};
  bool made = false;
};
Claim held;
volatile sig_atomic_t released = 0;

// The ended copies' folders whose copies into files wait for other copies
// of the program: held by this copy, their locks kept open, until settled.
struct WaitingFolder {
  std::string base, folderName;
  int lock;
  std::set<std::string> recorded;  // the new files its records named
};
std::vector<WaitingFolder> waitingFolders;

// The finish of the copies a start left for after its window, on a thread
// of its own from the claim on: a message waiting for an answer, or nobody
// at the keys, never keeps a file cut short.
struct Background {
  std::atomic<bool> running{false};
  std::mutex lock;
  std::condition_variable ended;
  BackgroundFinish now;
};
Background background;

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

// "Scratchfile-" followed by the copy's number (and a count where that was
// taken); the number, or 0 for another name.
pid_t copyNumber(const std::string& name) {
  const std::string prefix = folderStem + "-";
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
  for (size_t i = prefix.size(); i < name.size(); ++i)
    if ((name[i] < '0' || name[i] > '9') && name[i] != '-') return 0;
  pid_t number = 0;
  const auto [end, error] = std::from_chars(name.data() + prefix.size(), name.data() + name.size(), number);
  return error == std::errc() && number > 0 && (end == name.data() + name.size() || *end == '-') ? number : 0;
}

// The first bytes of a small file (the kernel's files under /proc too),
// never waiting on a pipe; "" when it cannot be read.
std::string smallFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return "";
  struct stat info {};
  char text[1024];
  const ssize_t got = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? read(fd, text, sizeof text) : -1;
  close(fd);
  return got > 0 ? std::string(text, size_t(got)) : "";
}

// Which process runs under that number: the boot, the number and when it
// started; "" when none does.
std::string processIdentity(pid_t pid) {
  const std::string status = smallFile("/proc/" + std::to_string(pid) + "/stat");
  const size_t name = status.rfind(") ");
  if (name == std::string::npos) return "";
  // After the name the fields are plain numbers and letters; the start
  // time is the twentieth of them.
  size_t at = name + 2;
  for (int field = 0; field < 19; ++field) {
    at = status.find(' ', at);
    if (at == std::string::npos) return "";
    ++at;
  }
  const std::string boot = smallFile("/proc/sys/kernel/random/boot_id");
  return boot.substr(0, boot.find('\n')) + " " + std::to_string(pid) + " " +
         status.substr(at, status.find(' ', at) - at) + "\n";
}

void writeProcessFile(const std::string& folder) {
  const std::string text = processIdentity(getpid());
  const int fd = open((folder + "/" + processFile).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const bool written = write(fd, text.data(), text.size()) == ssize_t(text.size());
  close(fd);
  if (!written) unlink((folder + "/" + processFile).c_str());
}

// A copy's folder without its lock file: the copy has ended when no
// process of its number runs, or another than the one its folder names.
// Where the folder names none, a process of that number may be the copy.
bool endedWithoutLock(const std::string& folder, pid_t number) {
  const std::string running = processIdentity(number);
  if (running.empty()) return true;
  struct stat info {};
  const std::string named = lstat((folder + "/" + processFile).c_str(), &info) == 0 && info.st_uid == getuid()
                                ? smallFile(folder + "/" + processFile)
                                : "";
  return !named.empty() && named != running;
}

// Locks a new file and gives it the name "<folderName>.lock": locked
// before it has that name, so that no other copy ever finds it unlocked.
// The descriptor, or -1 (errno EEXIST when the name is taken).
int takeLock(const std::string& base, const std::string& folderName) {
  std::string temporary = base + "/." + folderStem + "-XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  const bool taken = flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                     link(temporary.c_str(), (base + "/" + folderName + lockSuffix).c_str()) == 0;
  const int error = errno;
  unlink(temporary.c_str());
  if (taken) return fd;
  close(fd);
  errno = error;
  return -1;
}

std::string copyNameOf(const std::string& folderName) { return folderName.substr(folderStem.size() + 1); }

// An ended copy's folder, its lock held, once what it left is settled. A
// folder that stays (something not the program's in it, a record kept for a
// later start) keeps its lock file, so that it is never taken for a
// running copy's.
void release(const WaitingFolder& ended) {
  const std::string folder = ended.base + "/" + ended.folderName;
  settleEndedCopyNotes(folder, copyNameOf(ended.folderName), ended.recorded);
  std::vector<std::string> names = held.names;
  names.push_back(processFile);
  clearFolder(folder, names);
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0 && errno == ENOENT) unlink((folder + lockSuffix).c_str());
  close(ended.lock);
}

// The ended copies' folders whose records are all settled are let go.
void releaseSettled(const std::set<std::string>& stillListed) {
  std::vector<WaitingFolder> stay;
  for (const WaitingFolder& folder : std::exchange(waitingFolders, {}))
    if (stillListed.count(folder.base + "/" + folder.folderName))
      stay.push_back(folder);
    else
      release(folder);
  waitingFolders = std::move(stay);
}

// A copy whose lock nobody holds has ended. The lock must still be the file
// under that name (another copy may have swept it and a new copy taken the
// name since it was opened). Its lock, or -1 while the copy runs.
int lockIfEnded(const std::string& base, const std::string& folderName) {
  const std::string lockPath = base + "/" + folderName + lockSuffix;
  const int fd = open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat locked {}, named {};
  if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &locked) == 0 && S_ISREG(locked.st_mode) &&
      lstat(lockPath.c_str(), &named) == 0 && locked.st_dev == named.st_dev && locked.st_ino == named.st_ino)
    return fd;
  close(fd);
  return -1;
}

// What copies that no longer run left, and the folder all copies once
// shared. A copy's folder whose lock file is gone (the cache was emptied
// while it ran) gets a lock of this copy's once its copy is known to have
// ended. The records of every ended copy, and those in the state folder of
// copies whose cache is lost, are settled as one list, the newest first.
void sweepLeftovers(const std::vector<std::string>& bases) {
  std::vector<std::string> ended, running;
  for (const std::string& base : bases)
    for (const std::string& name : folderEntries(base)) {
      if (name == folderStem) {
        clearFolder(base + "/" + name, held.names);
        continue;
      }
      const bool lockFile = name.size() > lockSuffix.size() &&
                            name.compare(name.size() - lockSuffix.size(), lockSuffix.size(), lockSuffix) == 0;
      const std::string folderName = lockFile ? name.substr(0, name.size() - lockSuffix.size()) : name;
      const pid_t number = copyNumber(folderName);
      struct stat info {};
      if (number == 0) continue;
      int lock = -1;
      if (lockFile) {
        lock = lockIfEnded(base, folderName);
        if (lock < 0) running.push_back(copyNameOf(folderName));
      } else if (lstat((base + "/" + name + lockSuffix).c_str(), &info) != 0 && errno == ENOENT &&
                 lstat((base + "/" + name).c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
                 info.st_uid == getuid()) {
        if (endedWithoutLock(base + "/" + name, number))
          lock = takeLock(base, folderName);
        else
          running.push_back(copyNameOf(folderName));
      }
      if (lock < 0) continue;
      const std::string folder = base + "/" + folderName;
      std::set<std::string> recorded;
      if (lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid())
        recorded = queueEndedCopy(folder, copyNameOf(folderName));
      waitingFolders.push_back({base, folderName, lock, std::move(recorded)});
      ended.push_back(copyNameOf(folderName));
    }
  queueCopiesTheCacheLost(ended, running);
  releaseSettled(settleListedCopies(true));
}

// The cache folders a copy's folder may lie in: the one this copy chose and
// those an earlier start may have chosen.
std::vector<std::string> cacheBases() {
  const std::string base = held.made ? held.base : cacheFolder();
  std::vector<std::string> bases = {base};
  for (std::string& other : otherCacheFolders(base)) bases.push_back(std::move(other));
  return bases;
}

void finishInBackground() {
  background.running.store(true);
  // The ending signals are taken on the main thread, never in the middle of this one's step.
  sigset_t ending, before;
  sigemptyset(&ending);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&ending, signal);
  pthread_sigmask(SIG_BLOCK, &ending, &before);
  std::thread([] {
    setThreadFinishProgress([](const std::string& file, off_t done, off_t size) {
      const std::lock_guard<std::mutex> hold(background.lock);
      if (done == 0) background.now.begun.emplace_back(file, size);
      background.now.file = file;
      background.now.done = done;
      background.now.size = size;
    });
    releaseSettled(settleListedCopies(false));
    const std::lock_guard<std::mutex> hold(background.lock);
    background.running.store(false);
    background.ended.notify_all();
  }).detach();
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

// The first free name "Scratchfile-<pid>[-n]": neither a lock nor a folder
// of that name is there. Its lock, or -1.
int takeOwnLock(const std::string& base, std::string& folderName) {
  for (int n = 1; n <= 100; ++n) {
    const std::string name = ownFolderName() + (n == 1 ? "" : "-" + std::to_string(n));
    struct stat info {};
    if (lstat((base + "/" + name).c_str(), &info) == 0) continue;
    const int fd = takeLock(base, name);
    if (fd >= 0) {
      folderName = name;
      return fd;
    }
    if (errno != EEXIST) break;
  }
  return -1;
}

// The folder and the process file made anew where they are gone; and where
// the lock file is gone too (the cache emptied), the lock taken again first
// and the notes of this copy's temporaries written again.
void keepClaim() {
  struct stat locked {}, named {};
  if (fstat(held.lock.load(), &locked) != 0) return;
  if (lstat(held.lockPath.c_str(), &named) == 0) {
    if (locked.st_dev != named.st_dev || locked.st_ino != named.st_ino) return;
    if (lstat((held.folder + "/" + processFile).c_str(), &named) != 0 && createPrivateFolder(held.folder))
      writeProcessFile(held.folder);
    return;
  }
  if (errno != ENOENT || !createParentFolders(held.lockPath) || !privateToThisUser(held.base)) return;
  const int again = takeLock(held.base, held.folderName);
  if (again < 0) return;
  close(held.lock.exchange(again));
  if (!createPrivateFolder(held.folder)) return;
  writeProcessFile(held.folder);
  noteOpenOutputTemporariesAgain();
}

// Safe in a signal handler: no allocation, only system calls.
void releaseHeld() {
  if (!held.made || released) return;
  released = 1;
  for (const std::string& path : held.files) unlinkFile(path.c_str());
  rmdir(held.folder.c_str());
  const int lock = held.lock.load();
  if (lock >= 0) {
    unlink(held.lockPath.c_str());
    close(lock);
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

bool createPrivateFolder(const std::string& folder) {
  if (!createParentFolders(folder) || !makePrivateFolder(folder)) return false;
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0 || info.st_uid != getuid()) return false;
  return (info.st_mode & 0077) == 0 || chmod(folder.c_str(), 0700) == 0;
}

std::string sharedCacheFolder() { return scratchFolderClaimed() ? held.base : ""; }

std::string scratchFolder() {
  if (!folderOverride().empty()) return folderOverride();
  if (held.made) return held.folder;
  return cacheFolder() + "/" + ownFolderName();
}

std::string scratchCopyName() {
  if (held.made && folderOverride().empty()) return held.folderName.substr(folderStem.size() + 1);
  return std::to_string(getpid());
}

bool scratchFolderClaimed() { return held.made && held.lock.load() >= 0 && folderOverride().empty(); }

std::string homeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  const passwd* entry = getpwuid(getuid());
  return entry && entry->pw_dir ? entry->pw_dir : "";
}

std::string scratchPath(const std::string& fileName) { return scratchFolder() + "/" + fileName; }

bool createScratchFolder() {
  if (scratchFolderClaimed()) keepClaim();
  return createPrivateFolder(scratchFolder());
}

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
  if (held.made) return held.lock.load() >= 0;
  for (const std::string& name : ownFileNames)
    if (isPlainFileName(name)) held.names.push_back(name);
  held.base = cacheFolder();
  held.folderName = ownFolderName();
  int lock = -1;
  if (createParentFolders(held.base + "/" + held.folderName) && privateToThisUser(held.base)) {
    // With what ended copies left where an earlier start chose otherwise.
    std::vector<std::string> bases = {held.base};
    for (std::string& other : otherCacheFolders(held.base)) bases.push_back(std::move(other));
    sweepLeftovers(bases);
    lock = takeOwnLock(held.base, held.folderName);
  }
  held.folder = held.base + "/" + held.folderName;
  held.lockPath = held.folder + lockSuffix;
  for (const std::string& name : held.names) held.files.push_back(held.folder + "/" + name);
  held.files.push_back(held.folder + "/" + processFile);
  held.lock.store(lock);
  held.made = true;
  if (lock >= 0 && createPrivateFolder(held.folder)) writeProcessFile(held.folder);
  std::atexit(releaseScratchFolder);
  releaseOnEndingSignals();
  if (copiesListed()) finishInBackground();
  return lock >= 0;
}

bool copiesWaitingToSettle() { return background.running.load() || !waitingFolders.empty() || copiesListed(); }

bool settleWaitingCopies() {
  if (background.running.load()) return true;
  releaseSettled(settleListedCopies(false));
  return copiesWaitingToSettle();
}

BackgroundFinish backgroundFinish() {
  const std::lock_guard<std::mutex> hold(background.lock);
  BackgroundFinish now = background.now;
  now.running = background.running.load();
  background.now.begun.clear();
  return now;
}

void waitForBackgroundFinish() {
  std::unique_lock<std::mutex> hold(background.lock);
  background.ended.wait(hold, [] { return !background.running.load(); });
}

std::vector<std::string> copyFoldersOf(const std::string& copyName) {
  std::vector<std::string> found;
  for (const std::string& base : cacheBases()) {
    const std::string folder = base + "/" + folderStem + "-" + copyName;
    struct stat info {};
    if (lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid()) found.push_back(folder);
  }
  return found;
}

bool copyMayBeRunning(const std::string& copyName) {
  if (copyName == scratchCopyName()) return true;
  bool lockFound = false;
  for (const std::string& base : cacheBases()) {
    const int fd = open((base + "/" + folderStem + "-" + copyName + lockSuffix).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    lockFound = true;
    const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
    close(fd);
    if (!free) return true;
  }
  if (lockFound) return false;
  const pid_t number = copyNumber(folderStem + "-" + copyName);
  return number > 0 && !processIdentity(number).empty();
}

void releaseScratchFolder() {
  removeOpenOutputTemporaries();
  releaseHeld();
  // A finish on its own thread is cut off here, as by a crash: the next
  // start finishes it. It must not meet the process's own ending.
  if (background.running.load()) _exit(0);
}
