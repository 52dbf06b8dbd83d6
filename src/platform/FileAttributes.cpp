/*
 * Makes an open file's extended attributes the same as those of a file given by path. Both lists
 * of names are read first; then names that only the open file has are removed, and values that
 * differ are set. The first failure ends it with false, and what was changed by then stays
 * changed.
 */
#include "platform/FileAttributes.h"

#include <sys/xattr.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

namespace {

// What `read` (a list or get call: buffer and size in, length out) gives,
// asked again while it grows between the two calls; nullopt when it fails.
// A file system that keeps no attributes gives none.
template <class Read>
std::optional<std::string> readAll(Read read) {
  // The first call asks only for the length. If the value grows before the second, that fails with
  // ERANGE and the length is asked for again; if it shrinks, the spare bytes are cut off.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const ssize_t size = read(nullptr, 0);
    if (size < 0) return errno == ENOTSUP ? std::optional<std::string>(std::string()) : std::nullopt;
    std::string bytes(size_t(size), '\0');
    const ssize_t got = read(bytes.data(), bytes.size());
    if (got >= 0) return bytes.substr(0, size_t(got));
    if (errno != ERANGE) return std::nullopt;
  }
  return std::nullopt;
}

// Splits a list such as "user.a", NUL, "user.b", NUL into its two names.
std::vector<std::string> names(const std::string& list) {
  std::vector<std::string> found;
  for (size_t at = 0; at < list.size();) {
    const size_t end = std::min(list.find('\0', at), list.size());
    if (end > at) found.push_back(list.substr(at, end - at));
    at = end + 1;
  }
  return found;
}

}  // namespace

bool carryExtendedAttributes(const std::string& from, int to) {
  const std::optional<std::string> wanted =
      readAll([&](char* buffer, size_t size) { return llistxattr(from.c_str(), buffer, size); });
  const std::optional<std::string> present =
      readAll([&](char* buffer, size_t size) { return flistxattr(to, buffer, size); });
  if (!wanted || !present) return false;
  const std::vector<std::string> wantedNames = names(*wanted);
  for (const std::string& name : names(*present))
    if (std::find(wantedNames.begin(), wantedNames.end(), name) == wantedNames.end() &&
        fremovexattr(to, name.c_str()) != 0)
      return false;
  for (const std::string& name : wantedNames) {
    const std::optional<std::string> value = readAll(
        [&](char* buffer, size_t size) { return lgetxattr(from.c_str(), name.c_str(), buffer, size); });
    if (!value) return false;
    const std::optional<std::string> own =
        readAll([&](char* buffer, size_t size) { return fgetxattr(to, name.c_str(), buffer, size); });
    // An equal value is not written again, so an attribute that could not be set here does no harm
    // where it is already right. One that cannot be read is set all the same.
    if (own && *own == *value) continue;
    if (fsetxattr(to, name.c_str(), value->data(), value->size(), 0) != 0) return false;
  }
  return true;
}
