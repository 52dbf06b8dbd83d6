#include "platform/KeptNewFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/FileAttributes.h"
#include "platform/FileNames.h"
#include "platform/ScratchFolder.h"

namespace {

constexpr size_t longestName = 255;

// "<stem> (new copy)<ext>", or "(new copy <count>)", within the name limit.
std::string keptName(const std::string& name, int count) {
  const size_t dot = name.rfind('.');
  const bool hasExtension = dot != std::string::npos && dot > 0;
  const std::string extension = hasExtension ? name.substr(dot) : "";
  const std::string stem = hasExtension ? name.substr(0, dot) : name;
  const std::string tag = count == 1 ? " (new copy)" : " (new copy " + std::to_string(count) + ")";
  const std::string ending = tag.size() + extension.size() <= longestName ? tag + extension : tag;
  return cutFileName(stem, longestName - ending.size()) + ending;
}

// Writes the file at `from` to the new file `to`, on the disk; errno EEXIST
// when `to` is there.
bool copyToNew(const std::string& from, const std::string& to) {
  const int in = open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (in < 0) return false;
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  const int error = errno;
  bool copied = out >= 0;
  std::vector<char> buffer(size_t(1) << 20);
  for (ssize_t got = 1; copied && got > 0;) {
    got = read(in, buffer.data(), buffer.size());
    copied = got >= 0 && write(out, buffer.data(), size_t(got)) == got;
  }
  copied = copied && fsync(out) == 0;
  if (out >= 0 && close(out) != 0) copied = false;
  close(in);
  if (out >= 0 && !copied) unlink(to.c_str());
  errno = out < 0 ? error : EIO;
  return copied;
}

// The temporary under the first free kept name in `folder` (ending in '/').
bool placeIn(const std::string& temporary, const std::string& folder, const std::string& name, std::string& kept) {
  for (int count = 1; count <= 100; ++count) {
    kept = folder + keptName(name, count);
    if (link(temporary.c_str(), kept.c_str()) == 0 || (errno == EXDEV && copyToNew(temporary, kept))) {
      unlink(temporary.c_str());
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

// Readable as the file it was to replace (`old`) is: its group, and its
// access list while `target` names it, where this user may give that group,
// else no group bits; never writable but by this user.
void shareAs(const std::string& kept, const std::string& target, const struct stat& old) {
  const int fd = open(kept.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  struct stat made {}, named {};
  if (fstat(fd, &made) == 0 && made.st_gid != old.st_gid) fchown(fd, uid_t(-1), old.st_gid);
  const bool sameGroup = fstat(fd, &made) == 0 && made.st_gid == old.st_gid;
  if (sameGroup && stat(target.c_str(), &named) == 0 && named.st_dev == old.st_dev && named.st_ino == old.st_ino)
    carryExtendedAttributes(target, fd);
  fchmod(fd, (old.st_mode & (sameGroup ? 0644 : 0604)) | S_IRUSR | S_IWUSR);
  close(fd);
}

}  // namespace

std::string keepInSight(const std::string& temporary, const std::string& target, const struct stat* was) {
  const std::string name = ExtractFileName(target);
  std::string kept;
  for (const std::string& folder : {ExtractFilePath(target), homeFolder() + "/"})
    if (placeIn(temporary, folder, name, kept)) {
      if (was) shareAs(kept, target, *was);
      return kept;
    }
  return temporary;
}
