#include "platform/FileNames.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace {

// Index where the name part starts (after the last '/').
size_t nameStart(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? 0 : slash + 1;
}

// Index of the extension's dot, or npos when the name part has none.
size_t extensionDot(const std::string& path) {
  const size_t dot = path.rfind('.');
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
  return path.substr(0, std::min(extensionDot(path), path.size())) + ext;
}

bool FileExists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Opened without blocking, so a pipe with this name cannot stall the caller.
int64_t fileSize64(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info {};
  const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  close(fd);
  return regular ? int64_t(info.st_size) : -1;
}
