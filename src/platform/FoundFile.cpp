#include "platform/FoundFile.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr size_t block = size_t(1) << 20;

bool readAt(int fd, unsigned char* into, size_t size, off_t at) {
  for (size_t got = 0; got < size;) {
    const ssize_t read = pread(fd, into + got, size - got, at + off_t(got));
    if (read <= 0) return false;
    got += size_t(read);
  }
  return true;
}

// How far the two files hold the same bytes, within the first `length`;
// -1 when one of them cannot be read.
off_t sameBytes(int file, int newFile, off_t length) {
  std::vector<unsigned char> one(block), other(block);
  for (off_t at = 0; at < length;) {
    const size_t size = size_t(std::min<off_t>(off_t(block), length - at));
    if (!readAt(file, one.data(), size, at) || !readAt(newFile, other.data(), size, at)) return -1;
    if (std::memcmp(one.data(), other.data(), size) != 0)
      return at + off_t(std::mismatch(one.begin(), one.begin() + long(size), other.begin()).first - one.begin());
    at += off_t(size);
  }
  return length;
}

// Whether the file's pages from `firstPage` on are the old file's, and
// zeros where the copy made the file longer than that was.
bool oldFrom(int file, off_t size, const CopyRecord& record, off_t firstPage) {
  std::vector<unsigned char> bytes(block);
  for (off_t at = firstPage * recordPage; at < size;) {
    const size_t got = size_t(std::min<off_t>(off_t(block), size - at));
    if (!readAt(file, bytes.data(), got, at)) return false;
    for (size_t inBlock = 0; inBlock < got; inBlock += size_t(recordPage)) {
      const off_t start = at + off_t(inBlock);
      const size_t length = std::min(got - inBlock, size_t(recordPage));
      const size_t old = size_t(std::clamp<off_t>(record.oldSize - start, 0, off_t(length)));
      const unsigned char* page = bytes.data() + inBlock;
      if (old > 0 && pageDigest(page, old) != record.oldPages[size_t(start / recordPage)]) return false;
      if (std::any_of(page + old, page + length, [](unsigned char b) { return b != 0; })) return false;
    }
    at += off_t(got);
  }
  return true;
}

bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// Whether the file's `length` bytes from `start` (at a page) are pages of
// these digests, one by one.
bool pagesAre(int file, off_t start, off_t length, const std::vector<uint32_t>& digests) {
  if (size_t(length / recordPage + (length % recordPage != 0)) != digests.size()) return false;
  std::vector<unsigned char> bytes(block);
  for (off_t at = 0; at < length;) {
    const size_t got = size_t(std::min<off_t>(off_t(block), length - at));
    if (!readAt(file, bytes.data(), got, start + at)) return false;
    for (size_t inBlock = 0; inBlock < got; inBlock += size_t(recordPage))
      if (pageDigest(bytes.data() + inBlock, std::min(got - inBlock, size_t(recordPage))) !=
          digests[size_t((at + off_t(inBlock)) / recordPage)])
        return false;
    at += off_t(got);
  }
  return true;
}

// A copy that makes room ahead of the old bytes changes the file's length
// at each of its steps, and its bytes only in that room: first the old
// file, then room ahead of it, the new file's bytes going into it, then the
// new file alone. A file of any other length, or whose old bytes are not
// the old file's, was written since.
FoundFile examineInsertedFile(int file, const struct stat& now, const CopyRecord& record) {
  const bool unmoved = now.st_size == record.oldSize && sameTime(now.st_ctim, record.oldChanged);
  if (file < 0) return unmoved ? FoundFile::untouched : FoundFile::unchecked;
  if (now.st_size == record.oldSize + record.inserted) {
    if (!pagesAre(file, record.inserted, record.oldSize, record.oldPages)) return FoundFile::changed;
    return pagesAre(file, 0, record.size, record.newPages) ? FoundFile::whole : FoundFile::part;
  }
  if (now.st_size == record.size && pagesAre(file, 0, record.size, record.newPages)) return FoundFile::whole;
  if (now.st_size == record.oldSize && pagesAre(file, 0, record.oldSize, record.oldPages))
    return unmoved ? FoundFile::untouched : FoundFile::oldAgain;
  return FoundFile::changed;
}

}  // namespace

// The copy begins with nothing written and the file's inode change time
// recorded, and every write by anyone moves that time on: a file of the
// old bytes with that time is untouched, with another one it was put back.
// The copy then writes the new file from its first byte on, and the kernel
// cuts a write short only at a page: so the file it leaves is the new file
// up to some point and, from the page where it stops being that, the old
// file, page for page (lengthened by zeros where the new file is longer).
// A later save or a file put back starts at the first byte as well, and
// differs from the old file in the pages after: such a file is changed.
FoundFile examineCopiedFile(int file, const struct stat& now, int newFile, const CopyRecord& record) {
  if (!record.knowsOldFile) return FoundFile::unchecked;
  if (record.inserted > 0) return examineInsertedFile(file, now, record);
  const bool unmoved = now.st_size == record.oldSize && sameTime(now.st_ctim, record.oldChanged);
  const bool pagesKnown = !record.oldPages.empty() || record.oldSize == 0;
  if (file < 0) return unmoved ? FoundFile::untouched : FoundFile::unchecked;
  const off_t size = now.st_size, longest = std::max(record.oldSize, record.size);
  off_t same = 0;
  if (newFile >= 0) {
    same = sameBytes(file, newFile, std::min(size, record.size));
    if (same < 0) return FoundFile::unchecked;
    if (same == record.size && size == record.size) return FoundFile::whole;
  }
  if (!pagesKnown) return unmoved ? FoundFile::untouched : FoundFile::unchecked;
  if (size == record.oldSize && oldFrom(file, size, record, 0))
    return unmoved ? FoundFile::untouched : FoundFile::oldAgain;
  if (newFile < 0) return FoundFile::unchecked;
  if (size != record.oldSize && size != longest) return FoundFile::changed;
  // Past the whole new file, the page it ends in holds both.
  const bool whole = same == record.size;
  const off_t firstOld = whole ? record.size / recordPage + (record.size % recordPage != 0) : same / recordPage;
  if (!oldFrom(file, size, record, firstOld)) return FoundFile::changed;
  return whole ? FoundFile::whole : FoundFile::part;
}
