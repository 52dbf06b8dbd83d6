#include "platform/ScratchFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

std::string& folderOverride() {
  static std::string folder;
  return folder;
}

std::string homeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  const passwd* entry = getpwuid(getuid());
  return entry && entry->pw_dir ? entry->pw_dir : "";
}

std::string defaultFolder() {
  // Relative values of XDG_CACHE_HOME are to be ignored, as the base-directory rules say.
  const char* cache = std::getenv("XDG_CACHE_HOME");
  const std::string base = cache && cache[0] == '/' ? std::string(cache) : homeFolder() + "/.cache";
  return base + "/tessavir/Scratchfile";
}

// Creates one folder level, private to this user; an existing one must be a
// real folder of this user (not a link planted by someone else).
bool makePrivateFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0700) == 0) return chmod(path.c_str(), 0700) == 0;
  if (errno != EEXIST) return false;
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A bare file name: no folder part and not one of the folder entries.
bool isPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name.find('/') == std::string::npos &&
         name.find("..") == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace

std::string scratchFolder() {
  return folderOverride().empty() ? defaultFolder() : folderOverride();
}

std::string scratchPath(const std::string& fileName) { return scratchFolder() + "/" + fileName; }

bool createScratchFolder() {
  const std::string folder = scratchFolder();
  // Parents are created as needed, each private; existing parents stay as they are.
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
  if (!makePrivateFolder(folder)) return false;
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0 || info.st_uid != getuid()) return false;
  return (info.st_mode & 0077) == 0 || chmod(folder.c_str(), 0700) == 0;
}

void removeScratchFolder() { rmdir(scratchFolder().c_str()); }

void deleteScratchFile(const std::string& fileName) {
  if (!isPlainFileName(fileName)) return;
  const std::string path = scratchPath(fileName);
  struct stat info {};
  if (lstat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) unlink(path.c_str());
}

void setScratchFolder(const std::string& folder) {
  std::string trimmed = folder;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  folderOverride() = trimmed;
}
