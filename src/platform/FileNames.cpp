/*
 * Splits '/' paths as plain text and asks the file system about files, folders and their identity.
 * The text helpers all rest on two searches from the right, one for the last slash and one for the
 * last dot, and never touch the disk. The others report failure through their return value, -1,
 * false or an empty list, and keep no descriptor open.
 */
#include "platform/FileNames.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

// Index where the name part starts (after the last '/').
size_t nameStart(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? 0 : slash + 1;
}

// Index of the extension's dot, or npos when the name part has none.
size_t extensionDot(const std::string& path) {
  const size_t dot = path.rfind('.');
  // A dot before the last slash belongs to a folder: in "a.b/c" the dot is at 1 and the name
  // starts at 4, so there is no extension.
  return dot != std::string::npos && dot >= nameStart(path) ? dot : std::string::npos;
}

}  // namespace

std::string ExtractFileExt(const std::string& path) {
  const size_t dot = extensionDot(path);
  return dot == std::string::npos ? "" : path.substr(dot);
}

std::string ExtractFileName(const std::string& path) { return path.substr(nameStart(path)); }

std::string ExtractFilePath(const std::string& path) { return path.substr(0, nameStart(path)); }

std::string ChangeFileExt(const std::string& path, const std::string& ext) {
  // Without an extension the index is npos, the largest size_t, so the minimum is the whole path
  // and `ext` is simply appended.
  return path.substr(0, std::min(extensionDot(path), path.size())) + ext;
}

std::string cutFileName(const std::string& name, size_t size) {
  if (name.size() <= size) return name;
  // `name[end]` is the first byte dropped; while it continues a character, the cut moves back to
  // that character's start. A two-byte character cut to 1 byte leaves "".
  size_t end = size;
  while (end > 0 && (uint8_t(name[end]) & 0xC0) == 0x80) --end;
  return name.substr(0, end);
}

bool FileExists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool syncFolderOf(const std::string& path) {
  const int fd = open(ExtractFilePath(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // EINVAL means the file system cannot sync a folder, which counts as done. errno is read before
  // close can overwrite it.
  const bool synced = fsync(fd) == 0 || errno == EINVAL;
  close(fd);
  return synced;
}

void startWriteback(int fd) { sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE); }

// Opened without blocking, so a pipe with this name cannot stall the caller.
int64_t fileSize64(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info {};
  const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  close(fd);
  // Folders, pipes and devices give -1 too, not only files that fail to open.
  return regular ? int64_t(info.st_size) : -1;
}

bool sameFile(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  struct stat first {}, second {};
  const bool firstThere = stat(a.c_str(), &first) == 0;
  const bool secondThere = stat(b.c_str(), &second) == 0;
  if (firstThere && secondThere)
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  if (firstThere || secondThere) return false;
  // Neither exists yet, so there is no inode to compare: the existing leading folders are resolved
  // and the rest is normalized as text.
  std::error_code failed;
  const std::filesystem::path firstResolved = std::filesystem::weakly_canonical(a, failed);
  if (failed) return false;
  const std::filesystem::path secondResolved = std::filesystem::weakly_canonical(b, failed);
  return !failed && firstResolved == secondResolved;
}

bool sameFileAsAny(const std::string& path, std::span<const std::string> files) {
  return std::any_of(files.begin(), files.end(),
                     [&](const std::string& file) { return sameFile(path, file); });
}

std::vector<std::string> folderEntries(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> found;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return found;
  // Names come in the order readdir gives them, unsorted.
  while (const dirent* entry = readdir(dir))
    if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0) found.push_back(entry->d_name);
  closedir(dir);
  return found;
}
