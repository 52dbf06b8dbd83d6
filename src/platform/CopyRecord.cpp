/*
 * Turns the record of a copy into bytes and back, and works out the page digests that tell whether
 * a file is still what it was. Writing lays out NUL-ended text fields, then the digests; reading
 * first checks the open file's kind, owner and size, then parses the four formats told apart by
 * their first field, and refuses a record that breaks one rule. The digests go through one page
 * function, whether the bytes are in memory or read from a file, so that lists made either way
 * compare page by page.
 */
#include "platform/CopyRecord.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <type_traits>

#include "platform/FileNames.h"
#include "platform/ParallelParts.h"

namespace {

const std::string headingBefore = "tessavir copy into a file 1";  // kept nothing of the old file
const std::string headingPlain = "tessavir copy into a file 2";  // a plain copy, before room was inserted
const std::string headingAhead = "tessavir copy into a file 3";  // kept nothing of the new file
const std::string heading = "tessavir copy into a file 4";
// Counts with the heading as field 0. Each format keeps the fields of the one before and adds its
// own at the end, so parse reads an index the same way in all four.
constexpr size_t textFieldsBefore = 8, textFieldsPlain = 12, textFieldsAhead = 14, textFields = 16;
// Files up to 64 GB are checked page by page; the digests of a larger one
// are not kept (its record would grow past 64 MB).
constexpr off_t mostPages = off_t(1) << 24;
// Bounds where a text field may end in a record, and with it how large a file readCopyRecord takes
// into memory.
constexpr size_t longestText = 4 * PATH_MAX + 256;

// Rounds up without adding to the size first, which could overflow near the largest off_t: 8192
// bytes give 2 pages, 8193 give 3, none give 0.
off_t pagesOf(off_t size) { return size / recordPage + (size % recordPage != 0); }

// The text fields one after another, each ended by a NUL, which no path
// holds; then the page digests, four bytes each, least significant first.
std::string recordBytes(const CopyRecord& record) {
  // The order here is the format: parse takes the fields by index. Only the newest heading is ever
  // written, so a change to the fields needs a new heading and count, with the older ones still
  // read.
  std::string bytes;
  for (const std::string& field :
       {heading, record.target, record.temporary, std::to_string(record.device), std::to_string(record.inode),
        std::to_string(record.size), std::to_string(record.mode), std::to_string(record.group),
        std::to_string(record.oldSize), std::to_string(record.oldChanged.tv_sec),
        std::to_string(record.oldChanged.tv_nsec), std::to_string(record.oldPages.size()),
        std::to_string(record.inserted), std::to_string(record.newPages.size()), std::to_string(record.newDevice),
        std::to_string(record.newInode)})
    bytes += field + '\0';
  // Written byte by byte, so that the file's layout does not hang on the machine's byte order;
  // readDigests puts them together the same way.
  for (const std::vector<uint32_t>* pages : {&record.oldPages, &record.newPages})
    for (const uint32_t digest : *pages)
      for (int shift = 0; shift < 32; shift += 8) bytes += char((digest >> shift) & 0xFF);
  return bytes;
}

// Moves `from` past what it read, so that a second call goes on with the next list. It checks no
// bounds: the caller must know that four bytes for each of `count` digests are there.
void readDigests(const unsigned char*& from, std::vector<uint32_t>& digests, size_t count) {
  digests.resize(count);
  for (uint32_t& digest : digests) {
    digest = uint32_t(from[0]) | uint32_t(from[1]) << 8 | uint32_t(from[2]) << 16 | uint32_t(from[3]) << 24;
    from += 4;
  }
}

// A whole number that fills the field and fits the type (a sign only where
// the type has one), or nullopt.
template <class Number>
std::optional<Number> wholeNumber(const std::string& field) {
  using Wide = std::conditional_t<std::is_signed_v<Number>, long long, unsigned long long>;
  // Parsed in the widest type of the same signedness, then held against the limits of the narrower
  // one: 4294967296 for a 32-bit unsigned field is refused rather than cut to 0.
  Wide value = 0;
  const char* end = field.data() + field.size();
  const auto [stop, error] = std::from_chars(field.data(), end, value);
  if (field.empty() || error != std::errc() || stop != end || value > Wide(std::numeric_limits<Number>::max()) ||
      value < Wide(std::numeric_limits<Number>::min()))
    return std::nullopt;
  return Number(value);
}

// The first `count` NUL-ended fields of `bytes`; `end` then where the last ends.
std::optional<std::vector<std::string>> textFieldsOf(const std::string& bytes, size_t count, size_t& end) {
  std::vector<std::string> fields;
  size_t at = 0;
  while (fields.size() < count) {
    const size_t stop = bytes.find('\0', at);
    // The bound is on the place in the whole text, not on one field's length, so all the fields
    // together stay within it.
    if (stop == std::string::npos || stop > longestText) return std::nullopt;
    fields.push_back(bytes.substr(at, stop - at));
    at = stop + 1;
  }
  end = at;
  return fields;
}

std::optional<CopyRecord> parse(const std::string& bytes) {
  // The NUL is compared too, so a heading that merely begins like a known one does not match.
  const auto headed = [&](const std::string& text) { return bytes.compare(0, text.size() + 1, text + '\0') == 0; };
  const bool before = headed(headingBefore), plain = headed(headingPlain), ahead = headed(headingAhead);
  if (!before && !plain && !ahead && !headed(heading)) return std::nullopt;
  size_t end = 0;
  const std::optional<std::vector<std::string>> fields = textFieldsOf(
      bytes, before ? textFieldsBefore : plain ? textFieldsPlain : ahead ? textFieldsAhead : textFields, end);
  if (!fields) return std::nullopt;
  const std::vector<std::string>& f = *fields;
  if (f[1].empty() || f[1][0] != '/') return std::nullopt;
  const auto device = wholeNumber<dev_t>(f[3]);
  const auto inode = wholeNumber<ino_t>(f[4]);
  const auto size = wholeNumber<off_t>(f[5]);
  const auto mode = wholeNumber<mode_t>(f[6]);
  const auto group = wholeNumber<gid_t>(f[7]);
  if (!device || !inode || !size || *size < 0 || !mode || !group) return std::nullopt;
  CopyRecord record{f[1], f[2], *device, *inode, *size, *mode, *group, false, 0, {}, {}, 0, {}, 0, 0};
  // The first format ends with its text, so a byte more makes it no record. knowsOldFile stays
  // false, which tells the caller that the old file's fields mean nothing.
  if (before) return end == bytes.size() ? std::optional<CopyRecord>(record) : std::nullopt;
  const auto oldSize = wholeNumber<off_t>(f[8]);
  const auto seconds = wholeNumber<time_t>(f[9]);
  const auto nanoseconds = wholeNumber<long>(f[10]);
  const auto pages = wholeNumber<off_t>(f[11]);
  // The second format has no fields 12 and 13; they must not be touched there, and zero stands for
  // a plain copy.
  const auto inserted = plain ? std::optional<off_t>(0) : wholeNumber<off_t>(f[12]);
  const auto newPages = plain ? std::optional<off_t>(0) : wholeNumber<off_t>(f[13]);
  // A page count is 0 (not known) or exactly what the size asks for, and the bytes left must match
  // both counts: an old size of 10000 with 3 pages and no new pages leaves 12 bytes. So a record
  // cut short is refused. The counts are held to mostPages before they are multiplied, and the
  // room to what can be added to the old size without overflow.
  if (!oldSize || *oldSize < 0 || !seconds || !nanoseconds || *nanoseconds < 0 || *nanoseconds >= 1000000000 ||
      !pages || (*pages != 0 && *pages != pagesOf(*oldSize)) || *pages > mostPages || !inserted ||
      *inserted < 0 || *inserted % recordPage != 0 || *inserted > std::numeric_limits<off_t>::max() - *oldSize ||
      !newPages || (*newPages != 0 && *newPages != pagesOf(*size)) || *newPages > mostPages ||
      bytes.size() - end != size_t(*pages + *newPages) * 4)
    return std::nullopt;
  // Room is inserted only where both files' pages are known, and holds the new file.
  if (*inserted > 0 && (*pages == 0 || *newPages == 0 || *inserted < *size)) return std::nullopt;
  if (!plain && !ahead) {
    const auto newDevice = wholeNumber<dev_t>(f[14]);
    const auto newInode = wholeNumber<ino_t>(f[15]);
    if (!newDevice || !newInode) return std::nullopt;
    record.newDevice = *newDevice;
    record.newInode = *newInode;
  }
  record.knowsOldFile = true;
  record.oldSize = *oldSize;
  record.oldChanged = {*seconds, *nanoseconds};
  record.inserted = *inserted;
  // The length was checked above, so both lists lie within the bytes; the old file's comes first,
  // as recordBytes wrote it.
  const auto* digests = reinterpret_cast<const unsigned char*>(bytes.data() + end);
  readDigests(digests, record.oldPages, size_t(*pages));
  readDigests(digests, record.newPages, size_t(*newPages));
  return record;
}

}  // namespace

// Equal times give false both ways, as a sort needs of its comparison.
bool newerCopyRecord(const timespec& a, const timespec& b) {
  return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

// Four lanes of eight bytes at a time (the lanes side by side keep the
// processor busy), each word through a multiply and a shift, one-to-one
// maps of the lane's state; the lanes then mixed the same way. A page
// written since gets another digest but by chance (one in four billion).
// A digest, not a checksum against tampering: it tells a file written
// since from the file as it was.
uint32_t pageDigest(const unsigned char* bytes, size_t size) {
  uint64_t lanes[4] = {0x9E3779B97F4A7C15ull ^ size, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull,
                       0x27D4EB2F165667C5ull};
  const auto mix = [](uint64_t& state, uint64_t word) {
    state = (state ^ word) * 0xFF51AFD7ED558CCDull;
    state ^= state >> 32;
  };
  size_t at = 0;
  for (; at + 32 <= size; at += 32)
    for (int lane = 0; lane < 4; ++lane) {
      uint64_t word;
      // Copied, as the bytes may lie at any address. The word is in the machine's own byte order,
      // so digests compare only between machines that share it.
      std::memcpy(&word, bytes + at + 8 * lane, 8);
      mix(lanes[lane], word);
    }
  // What is left is under 32 bytes, the last word filled up with zeros. A page of 4090 bytes
  // leaves 26: three whole words for lanes 0 to 2, and two bytes in lane 3. The size mixed in
  // tells such an end from real zeros.
  for (int lane = 0; at < size; at += 8, lane = (lane + 1) % 4) {
    uint64_t word = 0;
    std::memcpy(&word, bytes + at, std::min<size_t>(8, size - at));
    mix(lanes[lane], word);
  }
  uint64_t state = lanes[0];
  for (int lane = 1; lane < 4; ++lane) mix(state, lanes[lane]);
  mix(state, size);
  return uint32_t(state ^ (state >> 29));
}

// The list is grown before the parts start, so each writes only its own slots and none moves.
// Every run but the last must be whole pages, else the pages after it no longer line up with those
// of pageDigests.
void appendPageDigests(const unsigned char* bytes, size_t size, std::vector<uint32_t>& digests) {
  const size_t first = digests.size(), pages = size_t(pagesOf(off_t(size)));
  digests.resize(first + pages);
  platform::forEachPartInParallel(0, int64_t(pages), 64, [&](int64_t from, int64_t end) {
    for (size_t page = size_t(from); page < size_t(end); ++page) {
      const size_t at = page * size_t(recordPage);
      digests[first + page] = pageDigest(bytes + at, std::min(size - at, size_t(recordPage)));
    }
  });
}

std::optional<std::vector<uint32_t>> pageDigests(int fd, off_t size) {
  if (size < 0 || pagesOf(size) > mostPages) return std::nullopt;
  std::vector<uint32_t> digests(size_t(pagesOf(size)));
  // Blocks of a megabyte, each read and worked out on one of the cores.
  constexpr off_t block = off_t(1) << 20;
  // A block is 256 pages, so block b's digests begin at slot 256 * b. A file of 1500000 bytes has
  // two blocks, of 256 and 111 pages.
  constexpr size_t pagesPerBlock = size_t(block / recordPage);
  std::atomic<bool> read{true};
  platform::forEachPartInParallel(0, (size + block - 1) / block, 4, [&](int64_t first, int64_t end) {
    std::vector<unsigned char> buffer(static_cast<size_t>(block));
    for (int64_t b = first; b < end && read.load(std::memory_order_relaxed); ++b) {
      const off_t at = off_t(b) * block;
      const size_t wanted = size_t(std::min(block, size - at));
      size_t got = 0;
      while (got < wanted) {
        // pread leaves the descriptor's own position alone, so the parts can share it. Nothing
        // read before the wanted end means the file is shorter than `size`, and fails the whole as
        // an error does.
        const ssize_t put = pread(fd, buffer.data() + got, wanted - got, at + off_t(got));
        if (put <= 0) {
          read = false;
          return;
        }
        got += size_t(put);
      }
      for (size_t page = 0; page * size_t(recordPage) < got; ++page)
        digests[size_t(b) * pagesPerBlock + page] = pageDigest(
            buffer.data() + page * size_t(recordPage), std::min(got - page * size_t(recordPage), size_t(recordPage)));
    }
  });
  if (!read) return std::nullopt;
  return digests;
}

namespace {

// Any failure after the open removes the name again, so the caller finds no half-written record.
bool writeRecordBytes(const std::string& path, const CopyRecord& record, bool onTheDisk) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const std::string bytes = recordBytes(record);
  bool written = true;
  for (size_t at = 0; written && at < bytes.size();) {
    const ssize_t put = write(fd, bytes.data() + at, bytes.size() - at);
    written = put > 0;
    if (written) at += size_t(put);
  }
  written = written && (!onTheDisk || fsync(fd) == 0);
  if (close(fd) != 0) written = false;
  // The folder is synced after the file, as the name too must outlast a crash.
  if (written && (!onTheDisk || syncFolderOf(path))) return true;
  unlink(path.c_str());
  return false;
}

}  // namespace

bool writeCopyRecord(const std::string& path, const CopyRecord& record) { return writeRecordBytes(path, record, true); }

bool writeCopyRecordUnsynced(const std::string& path, const CopyRecord& record) {
  // Written beside and renamed, so that a reader meets the older record or the new one, never one
  // half written.
  const std::string part = path + ".part";
  if (writeRecordBytes(part, record, false) && rename(part.c_str(), path.c_str()) == 0) return true;
  unlink(part.c_str());
  return false;
}

std::optional<CopyRecord> readCopyRecord(const std::string& path) {
  // Without O_NONBLOCK the open would wait for a writer if the name were a pipe.
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  // Asked of the open descriptor, so what is checked is what is read. The size limit leaves room
  // for two lists of mostPages digests, four bytes each.
  const bool plain = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == getuid() &&
                     info.st_nlink == 1 && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0 && info.st_size > 0 &&
                     info.st_size <= off_t(longestText) + 8 * mostPages;
  std::string bytes(plain ? size_t(info.st_size) : 0, '\0');
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t read = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (read <= 0) break;
    got += size_t(read);
  }
  close(fd);
  // A file that became shorter while it was read is refused here.
  if (!plain || got != bytes.size()) return std::nullopt;
  return parse(bytes);
}
