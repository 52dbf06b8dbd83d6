/*
 * Picks the folders for scratch files and for lasting state, taking only those that other users
 * can neither write into nor move. Candidates are listed in order of preference from the
 * environment, the home folder and a temporary folder, and the first that passes the permission
 * test wins. That test looks at the folder itself and at each folder above it up to the root. This
 * user's own folder with loose permissions is tightened first and then tested like the others.
 */
#include "platform/CacheFolder.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/FileNames.h"
#include "platform/ScratchFolder.h"

namespace {

const std::string programFolder = "tessavir";

// "/a/b/" gives "/a", and "/a" gives "/". A name without a slash gives "/" too, so climbing by
// this function ends at the root.
std::string parentOf(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const size_t slash = path.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

// A folder on the way: this user's or the system's, and nobody else may
// move what is in it.
bool safeOnTheWay(const struct stat& info) {
  // The sticky bit makes up for open write permission: a system folder of mode 1777 passes, the
  // same folder with 0777 does not.
  return S_ISDIR(info.st_mode) && (info.st_uid == 0 || info.st_uid == getuid()) &&
         ((info.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (info.st_mode & S_ISVTX) != 0);
}

// `folder` and every folder above it, links followed.
bool safeWayTo(const std::string& folder) {
  // Links are resolved first, so the walk tests the folders really passed through. A path that
  // doesn't exist can't be resolved and fails.
  char* resolved = realpath(folder.c_str(), nullptr);
  if (!resolved) return false;
  const std::string way = resolved;
  std::free(resolved);
  // For "/home/u" the loop tests "/" and then "/home"; the last part has no slash after it and is
  // tested below the loop.
  for (size_t end = 0; end != std::string::npos; end = way.find('/', end + 1)) {
    struct stat info {};
    if (stat(end == 0 ? "/" : way.substr(0, end).c_str(), &info) != 0 || !safeOnTheWay(info)) return false;
  }
  struct stat info {};
  return stat(way.c_str(), &info) == 0 && safeOnTheWay(info);
}

// As privateToThisUser; a folder of this user's that others may write is
// made private first.
bool makePrivateToThisUser(const std::string& folder) {
  struct stat info {};
  // lstat keeps a link from being followed, so the chmod is made only for a real folder of this
  // user's. Its result needs no check, as the test that follows reads the mode afresh.
  if (lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
      (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    chmod(folder.c_str(), 0700);
  return privateToThisUser(folder);
}

std::string temporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder && folder[0] == '/' ? folder : "/tmp";
}

}  // namespace

bool privateToThisUser(const std::string& folder) {
  struct stat info {};
  // A link is no folder to lstat, so it fails here even where it leads to a private one.
  if (lstat(folder.c_str(), &info) == 0)
    return S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0 &&
           safeWayTo(parentOf(folder));
  // Only a missing folder may still pass; one that can't be looked at for another reason counts as
  // not private.
  if (errno != ENOENT) return false;
  // Climbs to the nearest folder that exists: for "/home/u/.cache/tessavir" without a .cache,
  // "/home/u" is tested.
  std::string above = parentOf(folder);
  while (above != "/" && lstat(above.c_str(), &info) != 0 && errno == ENOENT) above = parentOf(above);
  return safeWayTo(above);
}

namespace {

std::string ownTemporaryName() { return programFolder + "-" + std::to_string(getuid()); }

// The order is the preference. The last choice is added without a condition, so the list is never
// empty and cacheFolder may use its back.
std::vector<std::string> cacheChoices() {
  std::vector<std::string> choices;
  const char* cache = std::getenv("XDG_CACHE_HOME");
  // Relative values of XDG_CACHE_HOME are to be ignored, as the base-directory rules say.
  if (cache && cache[0] == '/') choices.push_back(std::string(cache) + "/" + programFolder);
  if (!homeFolder().empty()) choices.push_back(homeFolder() + "/.cache/" + programFolder);
  choices.push_back(temporaryFolder() + "/" + ownTemporaryName());
  return choices;
}

std::string resolved(const std::string& path) {
  char* real = realpath(path.c_str(), nullptr);
  if (!real) return "";
  const std::string found = real;
  std::free(real);
  return found;
}

}  // namespace

std::vector<std::string> otherCacheFolders(const std::string& chosen) {
  std::vector<std::string> found;
  std::vector<std::string> candidates = cacheChoices();
  const std::string temporary = temporaryFolder();
  for (const std::string& name : folderEntries(temporary, ownTemporaryName() + "-"))
    candidates.push_back(temporary + "/" + name);
  // Folders are compared by their resolved paths, since one folder can be reached under several
  // names.
  const std::string chosenReal = resolved(chosen);
  for (const std::string& candidate : candidates) {
    struct stat info {};
    if (lstat(candidate.c_str(), &info) != 0) continue;
    // A folder moved away and a link left in its place: where it went.
    const std::string folder = S_ISLNK(info.st_mode) ? resolved(candidate) : candidate;
    // For a link the folder it leads to is tested, because the test refuses links themselves.
    if (folder.empty() || !privateToThisUser(folder)) continue;
    const std::string real = resolved(folder);
    // With XDG_CACHE_HOME set to ~/.cache the first two choices are one folder, which is listed
    // once. The empty check also drops a folder that vanished after the lstat, since a missing one
    // counts as private.
    if (real.empty() || real == chosenReal ||
        std::any_of(found.begin(), found.end(), [&](const std::string& f) { return resolved(f) == real; }))
      continue;
    found.push_back(folder);
  }
  return found;
}

namespace {

// Held in a function's static and returned by reference, so the setter replaces it for all later
// calls.
std::string& durableTemporaryFolder() {
  static std::string folder = "/var/tmp";
  return folder;
}

std::vector<std::string> stateChoices() {
  std::vector<std::string> choices;
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state && state[0] == '/') choices.push_back(std::string(state) + "/" + programFolder);
  if (!homeFolder().empty()) choices.push_back(homeFolder() + "/.local/state/" + programFolder);
  choices.push_back(durableTemporaryFolder() + "/" + programFolder + "-state-" + std::to_string(getuid()));
  return choices;
}

// The program's own folder made private and writable by this user, where
// nobody else can move it; false where it cannot be.
bool makeUsable(const std::string& folder) {
  struct stat info {};
  // Beyond removing others' write permission this restores the owner's own: a folder of mode 0500
  // becomes 0700.
  if (lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
      ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0 || (info.st_mode & S_IRWXU) != S_IRWXU))
    chmod(folder.c_str(), 0700);
  // The place is tested before anything is created in it. The access call comes last, as a folder
  // with the right mode may still refuse writes, on a read-only file system for example.
  return privateToThisUser(folder) && createPrivateFolder(folder) && access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

void setDurableTemporaryFolder(const std::string& folder) { durableTemporaryFolder() = folder; }

std::string stateFolder() {
  // Looking a folder up also creates it, and an earlier choice that can't be made usable falls
  // through to the next.
  for (const std::string& folder : stateChoices())
    if (makeUsable(folder)) return folder;
  return "";
}

std::string stateFolderTrouble() {
  // This runs the whole choice again, so it may create the folder as well.
  if (!stateFolder().empty()) return "";
  std::string tried;
  for (const std::string& folder : stateChoices()) tried += (tried.empty() ? "" : ", ") + folder;
  return tried;
}

std::string cacheFolder() {
  const std::vector<std::string> choices = cacheChoices();
  const std::string temporary = temporaryFolder(), own = ownTemporaryName();
  // A folder not there yet can pass, so the path returned may still have to be created by the
  // caller.
  for (const std::string& folder : choices)
    if (makePrivateToThisUser(folder)) return folder;
  std::vector<std::string> made = folderEntries(temporary, own + "-");
  // Directory order is not fixed; sorting makes each start try the same folder first.
  std::sort(made.begin(), made.end());
  for (const std::string& name : made)
    if (makePrivateToThisUser(temporary + "/" + name)) return temporary + "/" + name;
  std::string fresh = temporary + "/" + own + "-XXXXXX";
  // mkdtemp replaces the X's in place and creates the folder for this user alone, so `fresh` then
  // holds the real name.
  return mkdtemp(fresh.data()) ? fresh : choices.back();
}
