// What a start finds in a file a killed copy was writing into: the copy's
// own work (the old file untouched, part of the new file written from the
// start, the whole new file) is told from a file written since (the old
// file put back, a later save, an edit), whatever the sizes of the two
// files; and a record on the disk reads back as written, or not at all.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/CopyRecord.h"
#include "platform/FoundFile.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The generator's sequence for a seed is fixed by the standard, so each run sees the same bytes
// and a failure can be repeated.
Bytes randomBytes(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  Bytes bytes(size);
  for (unsigned char& b : bytes) b = static_cast<unsigned char>(random());
  return bytes;
}

// Pictures of one kind begin alike: the new file and a later save share
// their first 300 bytes (the header) with each other, not with the old file.
Bytes picture(size_t size, unsigned seed) {
  Bytes bytes = randomBytes(size, seed);
  // The one seed 7 gives every picture the same header, so the first 300 bytes cannot tell the
  // copy's new file from a later save. A picture shorter than that takes only the part that fits.
  const Bytes header = randomBytes(300, 7);
  std::copy(header.begin(), header.begin() + long(std::min(size, header.size())), bytes.begin());
  return bytes;
}

void writeAt(int fd, const Bytes& bytes, size_t from, size_t to) {
  // Writes the bytes from `from` up to but not including `to` at their own offsets. A failed
  // ASSERT leaves only this helper, not the test that called it.
  ASSERT_EQ(pwrite(fd, bytes.data() + from, to - from, off_t(from)), ssize_t(to - from));
}

const char* name(FoundFile found) {
  switch (found) {
    case FoundFile::untouched:
      return "untouched";
    case FoundFile::oldAgain:
      return "oldAgain";
    case FoundFile::part:
      return "part";
    case FoundFile::whole:
      return "whole";
    case FoundFile::changed:
      return "changed";
    case FoundFile::unchecked:
      return "unchecked";
  }
  return "?";
}

// The two files of a copy: the file, holding the old bytes as the copy
// found it, and the copy's new file.
struct Copy {
  // References to the test's own buffers, so a Copy must not outlive the loop pass that made it.
  const Bytes& oldBytes;
  const Bytes& newBytes;
  int file;
  size_t longest() const { return std::max(oldBytes.size(), newBytes.size()); }
  // As the copy writes: the file lengthened, then the new bytes from the start.
  void writeNew(size_t upTo) const {
    // Only ever lengthens: a shorter new file leaves the old file's tail behind it until the final
    // cut. With 2000 old and 3000 new bytes even writeNew(0) changes the file, and the added 1000
    // bytes read as zeros.
    if (newBytes.size() > oldBytes.size()) ASSERT_EQ(ftruncate(file, off_t(newBytes.size())), 0);
    writeAt(file, newBytes, 0, upTo);
  }
};

// How far the copy got: a cut at a page, as the kernel cuts a write short.
using Cut = std::function<size_t(const Copy&)>;
Cut pageOf(double part) {
  return [part](const Copy& c) {
    // Rounds down to whole pages, so for a new file smaller than a page any part below 1 gives 0,
    // and "half written" then means nothing written.
    return std::min(c.newBytes.size(), size_t(double(c.newBytes.size()) * part) / recordPage * recordPage);
  };
}
// For a new file shorter than a page this is the whole file, and the expected answer becomes
// whole.
const Cut firstPage = [](const Copy& c) { return std::min(c.newBytes.size(), size_t(recordPage)); };
const Cut allOfIt = [](const Copy& c) { return c.newBytes.size(); };

// Which evidence the examination gets. Without the new file or unreadable, it is handed -1 for
// that descriptor; without old pages, the record carries no digests of the old file.
enum class Seen { asWritten, withoutTheNewFile, withoutOldPages, unreadable };

struct Row {
  const char* what;
  std::function<void(const Copy&)> after;  // what happens to the file after the record
  // A function, not a value, because the answer for the same step changes with the sizes of the
  // two files.
  std::function<FoundFile(const Copy&)> expected;
  Seen seen = Seen::asWritten;
  // Makes the record say that it knows nothing of the old file.
  bool earlierVersion = false;
};

// The copy's own work up to the cut, and what a start finds of it.
std::function<void(const Copy&)> written(const Cut& cut) {
  // Captured by value: the row keeps this function long after the argument is gone.
  return [cut](const Copy& c) { c.writeNew(cut(c)); };
}
std::function<FoundFile(const Copy&)> foundWritten(const Cut& cut, Seen seen = Seen::asWritten) {
  return [cut, seen](const Copy& c) {
    const size_t upTo = cut(c);
    // Nothing written and no lengthening needed means the copy never changed the file, so even
    // missing evidence leaves it untouched. From 3000 to 2000 bytes, pageOf(0) is untouched; from
    // 2000 to 3000 the file has been lengthened, so it is part.
    if (upTo == 0 && c.newBytes.size() <= c.oldBytes.size()) return FoundFile::untouched;
    // Once the file has changed, telling the copy's work from another's needs all the evidence;
    // with some missing the answer is unchecked, even for a complete write.
    if (seen != Seen::asWritten) return FoundFile::unchecked;
    return upTo == c.newBytes.size() ? FoundFile::whole : FoundFile::part;
  };
}
std::function<FoundFile(const Copy&)> always(FoundFile found) {
  return [found](const Copy&) { return found; };
}
const auto untouched = [](const Copy&) {};
// The same bytes at the same length, but with a newer change time, which sets oldAgain apart from
// untouched.
const auto putBack = [](const Copy& c) { writeAt(c.file, c.oldBytes, 0, c.oldBytes.size()); };

}  // namespace

TEST(FoundFile, TellsTheCopysOwnWorkFromAFileWrittenSince) {
  // Every row runs on every pair of sizes, so a step added here must work for new files shorter
  // than, longer than and as long as the old one, and for files within a page.
  const std::vector<Row> rows = {
      {"untouched", untouched, always(FoundFile::untouched)},
      {"its mode changed since", [](const Copy& c) { ASSERT_EQ(fchmod(c.file, 0600), 0); },
       always(FoundFile::oldAgain)},
      {"the old file put back", putBack, always(FoundFile::oldAgain)},
      {"lengthened, nothing written yet", written(pageOf(0)), foundWritten(pageOf(0))},
      {"the first page written", written(firstPage), foundWritten(firstPage)},
      {"half written", written(pageOf(0.5)), foundWritten(pageOf(0.5))},
      {"written to its last page", written(pageOf(0.9999)), foundWritten(pageOf(0.9999))},
      {"written, not yet cut to its length", written(allOfIt), always(FoundFile::whole)},
      {"written and cut to its length",
       [](const Copy& c) {
         c.writeNew(c.newBytes.size());
         // Drops what is left of the old tail. The row before stops short of this cut and must be
         // found whole too.
         ASSERT_EQ(ftruncate(c.file, off_t(c.newBytes.size())), 0);
       },
       always(FoundFile::whole)},
      {"a later save of the same kind over it",
       [](const Copy& c) {
         // Emptied first, so no old byte survives; what is left shares only the header with the
         // copy's new file.
         ASSERT_EQ(ftruncate(c.file, 0), 0);
         writeAt(c.file, picture(c.newBytes.size(), 99), 0, c.newBytes.size());
       },
       always(FoundFile::changed)},
      {"a later save with the new file's start and the old file's end",
       [](const Copy& c) {
         Bytes later = randomBytes(c.oldBytes.size(), 98);
         // The shared start ends 10 bytes past a page boundary. For 3000 old and 2000 new bytes,
         // bytes 0 to 9 are the new file's, 10 to 2249 belong to neither, and 2250 to 2999 are the
         // old file's. A matching start and end must not pass for a half-done copy.
         const size_t start = std::min(pageOf(0.25)(c) + 10, c.newBytes.size()), end = c.oldBytes.size() * 3 / 4;
         // The later save is as long as the old file, which may be shorter than the new file's
         // start.
         std::copy(c.newBytes.begin(), c.newBytes.begin() + long(std::min(start, later.size())), later.begin());
         std::copy(c.oldBytes.begin() + long(end), c.oldBytes.end(), later.begin() + long(end));
         writeAt(c.file, later, 0, later.size());
       },
       always(FoundFile::changed)},
      {"half written, then the old file's end edited",
       [](const Copy& c) {
         c.writeNew(pageOf(0.5)(c));
         // Only the last byte is written, at the end of the longer of the two lengths, which is
         // the file's length after writeNew. It lies past what the copy had written, so it must
         // still be noticed.
         writeAt(c.file, Bytes(c.longest(), 0x5A), c.longest() - 1, c.longest());
       },
       always(FoundFile::changed)},
      {"emptied", [](const Copy& c) { ASSERT_EQ(ftruncate(c.file, 0), 0); }, always(FoundFile::changed)},
      {"untouched, the new file gone", untouched, always(FoundFile::untouched), Seen::withoutTheNewFile},
      {"put back, the new file gone", putBack, always(FoundFile::oldAgain), Seen::withoutTheNewFile},
      {"half written, the new file gone", written(pageOf(0.5)),
       foundWritten(pageOf(0.5), Seen::withoutTheNewFile), Seen::withoutTheNewFile},
      {"untouched, the old file unread at the copy", untouched, always(FoundFile::untouched), Seen::withoutOldPages},
      {"half written, the old file unread at the copy", written(pageOf(0.5)),
       foundWritten(pageOf(0.5), Seen::withoutOldPages), Seen::withoutOldPages},
      {"untouched, the record an earlier version's", untouched, always(FoundFile::unchecked), Seen::asWritten, true},
      {"untouched, unreadable now", untouched, always(FoundFile::untouched), Seen::unreadable},
      {"half written, unreadable now", written(pageOf(0.5)), foundWritten(pageOf(0.5), Seen::unreadable),
       Seen::unreadable},
  };
  // The two large lengths, 3145851 and 2621485, run 123 and 45 bytes past a round boundary, so a
  // partly filled last page is covered; 1048576 ends exactly on one.
  const struct {
    const char* what;
    size_t oldSize, newSize;
  } sizes[] = {{"within a page, shorter", 3000, 2000},
               {"within a page, longer", 2000, 3000},
               {"pages, shorter", (3u << 20) + 123, (5u << 19) + 45},
               {"pages, longer", (5u << 19) + 45, (3u << 20) + 123},
               {"pages, as long", 1u << 20, 1u << 20}};
  TempFolder temp;
  int checked = 0;
  for (const auto& size : sizes) {
    const Bytes oldBytes = randomBytes(size.oldSize, 1), newBytes = picture(size.newSize, 2);
    for (const Row& row : rows) {
      const std::string trace = std::string(size.what) + ": " + row.what;
      SCOPED_TRACE(trace);
      const std::string path = temp / "file", newPath = temp / "new";
      // Gives each row a new file, not one with the mode or length that the row before left.
      std::remove(path.c_str());
      std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(oldBytes.data()), long(oldBytes.size()));
      std::ofstream(newPath, std::ios::binary).write(reinterpret_cast<const char*>(newBytes.data()), long(newBytes.size()));
      const int file = open(path.c_str(), O_RDWR | O_CLOEXEC), newFile = open(newPath.c_str(), O_RDONLY | O_CLOEXEC);
      ASSERT_GE(file, 0);
      ASSERT_GE(newFile, 0);
      struct stat found {};
      ASSERT_EQ(fstat(file, &found), 0);
      CopyRecord record{path, newPath, found.st_dev, found.st_ino, off_t(newBytes.size()), found.st_mode,
                        found.st_gid, !row.earlierVersion, found.st_size, found.st_ctim, {}, 0, {}};
      // Digests and status must be taken before the row's step, since the record describes the
      // file as the copy found it.
      if (row.seen != Seen::withoutOldPages) record.oldPages = pageDigests(file, found.st_size).value();
      row.after({oldBytes, newBytes, file});
      struct stat now {};
      ASSERT_EQ(fstat(file, &now), 0);
      // The status is passed apart from the descriptor, so size and change time can still be
      // judged when the contents cannot be read.
      const FoundFile seen =
          examineCopiedFile(row.seen == Seen::unreadable ? -1 : file, now,
                            row.seen == Seen::withoutTheNewFile ? -1 : newFile, record);
      EXPECT_STREQ(name(seen), name(row.expected({oldBytes, newBytes, file})));
      close(file);
      close(newFile);
      ++checked;
    }
  }
  // 21 rows on 5 pairs of sizes print 105 when no ASSERT ends the test early.
  std::printf("checked %d cases, skipped none\n", checked);
}

// The same for a copy that makes room ahead of the old bytes: each of its
// steps leaves the file a length of its own, the old bytes whole behind the
// room until they are cut off.
TEST(FoundFile, TellsRoomAheadOfTheOldBytesFromAFileWrittenSince) {
  TempFolder temp;
  const off_t block = 4096;
  const auto makeRoom = [block](const Copy& c) {
    // Room can only be inserted in whole file system blocks, so the new size is rounded up: 2000
    // bytes take 4096, 2621485 take 2625536, and 1048576 stay as they are. The file then measures
    // room plus old size, 7096 bytes for 3000 old ones.
    const off_t room = (off_t(c.newBytes.size()) + block - 1) / block * block;
    ASSERT_EQ(fallocate(c.file, FALLOC_FL_INSERT_RANGE, 0, room), 0);
  };
  const auto roomWritten = [makeRoom](const Cut& cut) {
    return [makeRoom, cut](const Copy& c) {
      makeRoom(c);
      writeAt(c.file, c.newBytes, 0, cut(c));
    };
  };
  const struct {
    const char* what;
    std::function<void(const Copy&)> after;
    // A plain value is enough here: the room always lengthens the file, so even a cut at 0 is
    // part, whatever the sizes.
    FoundFile expected;
    bool unreadable = false;
  } rows[] = {
      {"untouched", untouched, FoundFile::untouched},
      {"the old file put back", putBack, FoundFile::oldAgain},
      {"room made", roomWritten(pageOf(0)), FoundFile::part},
      {"room made, half written", roomWritten(pageOf(0.5)), FoundFile::part},
      {"room made, written to its last page", roomWritten(pageOf(0.9999)), FoundFile::part},
      {"room made and written", roomWritten(allOfIt), FoundFile::whole},
      {"written, the old bytes cut off",
       [&](const Copy& c) {
         roomWritten(allOfIt)(c);
         // One cut removes both the unused end of the room and the old bytes behind it.
         ASSERT_EQ(ftruncate(c.file, off_t(c.newBytes.size())), 0);
       },
       FoundFile::whole},
      {"room made and taken out again",
       [&](const Copy& c) {
         makeRoom(c);
         const off_t room = (off_t(c.newBytes.size()) + block - 1) / block * block;
         // Takes out exactly the room put in, so the old bytes are back in place and only the
         // change time tells that something happened.
         ASSERT_EQ(fallocate(c.file, FALLOC_FL_COLLAPSE_RANGE, 0, room), 0);
       },
       FoundFile::oldAgain},
      {"half written, then the old file's end edited",
       [&](const Copy& c) {
         roomWritten(pageOf(0.5))(c);
         struct stat now {};
         // The length has to be asked for, since it now includes the room; the last byte is still
         // the old file's.
         ASSERT_EQ(fstat(c.file, &now), 0);
         writeAt(c.file, Bytes(size_t(now.st_size), 0x5A), size_t(now.st_size) - 1, size_t(now.st_size));
       },
       FoundFile::changed},
      {"a later save of the same kind over it",
       [](const Copy& c) {
         ASSERT_EQ(ftruncate(c.file, 0), 0);
         writeAt(c.file, picture(c.newBytes.size(), 99), 0, c.newBytes.size());
       },
       FoundFile::changed},
      {"untouched, unreadable now", untouched, FoundFile::untouched, true},
      {"room made, unreadable now", roomWritten(pageOf(0.5)), FoundFile::unchecked, true},
  };
  const struct {
    const char* what;
    size_t oldSize, newSize;
  } sizes[] = {{"within a page", 3000, 2000}, {"pages, shorter", (3u << 20) + 123, (5u << 19) + 45},
               {"pages, longer", (5u << 19) + 45, (3u << 20) + 123}, {"pages, as long", 1u << 20, 1u << 20}};
  for (const auto& size : sizes) {
    const Bytes oldBytes = randomBytes(size.oldSize, 1), newBytes = picture(size.newSize, 2);
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(size.what) + ": " + row.what);
      const std::string path = temp / "file";
      std::remove(path.c_str());
      std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(oldBytes.data()), long(oldBytes.size()));
      const int file = open(path.c_str(), O_RDWR | O_CLOEXEC);
      ASSERT_GE(file, 0);
      // A probe that changes nothing: one byte is no whole block, so a file system that can insert
      // room answers EINVAL, and another error means it cannot. It comes before the status is
      // taken for the record.
      if (fallocate(file, FALLOC_FL_INSERT_RANGE, 0, 1) != 0 && errno != EINVAL) {
        close(file);
        GTEST_SKIP() << "the test folder's file system makes no room ahead of a file's bytes";
      }
      struct stat found {};
      ASSERT_EQ(fstat(file, &found), 0);
      std::vector<uint32_t> newPages;
      // The digests come from the bytes in memory and travel in the record. The examination is
      // therefore given -1 for the new file, which this test never creates, and must still tell
      // part from whole.
      appendPageDigests(newBytes.data(), newBytes.size(), newPages);
      // Must match the room that makeRoom inserts, or the record would describe another copy.
      const off_t room = (off_t(newBytes.size()) + block - 1) / block * block;
      const CopyRecord record{path,         temp / "new", found.st_dev,  found.st_ino,  off_t(newBytes.size()),
                              found.st_mode, found.st_gid, true,         found.st_size, found.st_ctim,
                              pageDigests(file, found.st_size).value(),   room,          newPages};
      row.after({oldBytes, newBytes, file});
      struct stat now {};
      ASSERT_EQ(fstat(file, &now), 0);
      EXPECT_STREQ(name(examineCopiedFile(row.unreadable ? -1 : file, now, -1, record)), name(row.expected));
      close(file);
    }
  }
}

namespace {

using namespace std::string_literals;

std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeText(const std::string& path, const std::string& text) {
  std::remove(path.c_str());
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

// A record reads back whole, its page digests too; a record of an earlier
// version reads as one that knows nothing of the old file, or of the new
// file, or made no room ahead of it; anything else (cut short, grown, a
// wrong count or number, room that cannot hold the new file, a link, a
// pipe) reads as none, and so does a record another may have written (one
// writable by the group or others, of two names, or another user's).
TEST(CopyRecord, ReadsBackAsWrittenOrNotAtAll) {
  TempFolder temp;
  const std::string path = temp / "copyInto-1";
  // The numbers have to agree with each other, as a record that contradicts itself is refused:
  // 5000 old bytes go with two digests, 9000 new ones with three and with room of 12288, which is
  // 9000 rounded up to blocks of 4096. Change them together.
  CopyRecord record{"/a/b c.tif", "/a/.tessavir-5-1-b c.tif", 2049, 77, 9000, 0100640, 100, true, 5000,
                    {1700000000, 123456789}, {0xDEADBEEF, 0x01020304}, 12288, {7, 8, 9}, 2050, 78};
  ASSERT_TRUE(writeCopyRecord(path, record));
  const std::optional<CopyRecord> read = readCopyRecord(path);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->target, record.target);
  EXPECT_EQ(read->temporary, record.temporary);
  EXPECT_EQ(read->device, record.device);
  EXPECT_EQ(read->inode, record.inode);
  EXPECT_EQ(read->size, record.size);
  EXPECT_EQ(read->mode, record.mode);
  EXPECT_EQ(read->group, record.group);
  EXPECT_TRUE(read->knowsOldFile);
  EXPECT_EQ(read->oldSize, record.oldSize);
  EXPECT_EQ(read->oldChanged.tv_sec, record.oldChanged.tv_sec);
  EXPECT_EQ(read->oldChanged.tv_nsec, record.oldChanged.tv_nsec);
  EXPECT_EQ(read->oldPages, record.oldPages);
  EXPECT_EQ(read->inserted, record.inserted);
  EXPECT_EQ(read->newPages, record.newPages);
  EXPECT_EQ(read->newDevice, record.newDevice);
  EXPECT_EQ(read->newInode, record.newInode);

  // The text fields, then two old pages' digests and three new ones'.
  const std::string whole = bytesOf(path);
  // Two old and three new digests of four bytes each. They follow the text fields as raw bytes.
  const size_t digestBytes = 20;
  const std::string fields = whole.substr(0, whole.size() - digestBytes), digests = whole.substr(fields.size());
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = fields;
    // Replaces the first match only. The text looked for must be among the fields, or the replace
    // throws.
    text.replace(text.find(from), from.size(), to);
    return text + digests;
  };
  // The literal is split after each \0 so that a following digit is not read as part of the
  // escape; the s suffix keeps the zero bytes inside the string.
  writeText(path, "tessavir copy into a file 1\0/a/b c.tif\0/t\0" "1\0" "2\0" "3\0" "4\0" "5\0"s);
  ASSERT_TRUE(readCopyRecord(path)) << "an earlier version's record";
  EXPECT_FALSE(readCopyRecord(path)->knowsOldFile);
  // Takes off the last two fields, the new file's device and inode, to get the form headed "file
  // 3".
  const std::string aheadFields = fields.substr(0, fields.size() - "2050\0" "78\0"s.size());
  std::string ahead = aheadFields;
  ahead.replace(ahead.find("file 4"), 6, "file 3");
  writeText(path, ahead + digests);
  ASSERT_TRUE(readCopyRecord(path)) << "an earlier version's record, which knew nothing of the new file";
  EXPECT_EQ(readCopyRecord(path)->newPages, record.newPages);
  EXPECT_EQ(readCopyRecord(path)->newInode, 0u);
  // Takes off the room and the count of new pages as well, and with them the new digests: only the
  // first 8 bytes, the two old ones, are written.
  std::string plainFields = ahead.substr(0, ahead.size() - "12288\0" "3\0"s.size());
  plainFields.replace(plainFields.find("file 3"), 6, "file 2");
  writeText(path, plainFields + digests.substr(0, 8));
  ASSERT_TRUE(readCopyRecord(path)) << "an earlier version's record of a plain copy";
  EXPECT_EQ(readCopyRecord(path)->oldPages, record.oldPages);
  EXPECT_EQ(readCopyRecord(path)->inserted, 0);
  std::string unread = fields;
  // An octal escape ends after three digits, so \0002 is a zero byte and then the digit 2. The
  // zero bytes around the counts keep the search from matching inside a longer number.
  const std::string counts = "\0002\00012288\0003\0"s;
  unread.replace(unread.find(counts), counts.size(), "\0000\0000\0000\0"s);
  writeText(path, unread);
  ASSERT_TRUE(readCopyRecord(path)) << "an old file that could not be read";
  EXPECT_TRUE(readCopyRecord(path)->oldPages.empty());
  // Each entry departs from the good record in one respect, with the rest kept in step where
  // needed. The wrong count gets four more bytes, so only the old size of 5000 contradicts its
  // three pages; the record without new pages loses their 12 digest bytes too.
  const struct {
    const char* what;
    std::string bytes;
  } refused[] = {{"cut short", whole.substr(0, whole.size() - 1)},
                 {"grown", whole + "x"},
                 {"fewer digests than the counts say", fields + digests.substr(0, 16)},
                 {"a count that is not the pages'", replaced("\0002\00012288"s, "\0003\00012288"s) + "1234"},
                 {"a negative size", replaced("\0009000\0"s, "\000-900\0"s)},
                 {"nanoseconds past a second", replaced("123456789", "1234567890")},
                 {"a relative target", replaced("/a/b c.tif", "a/b c.tif")},
                 {"another heading", replaced("file 4", "file 9")},
                 {"a new file's inode that is no number", replaced("\00078\0"s, "\0007x\0"s)},
                 {"room shorter than the new file", replaced("\00012288\0"s, "\0008192\0"s)},
                 {"room not whole pages", replaced("\00012288\0"s, "\00012289\0"s)},
                 {"room without the new file's pages", replaced("\0003\0"s, "\0000\0"s).substr(0, whole.size() - 12)},
                 {"empty", ""}};
  for (const auto& r : refused) {
    SCOPED_TRACE(r.what);
    writeText(path, r.bytes);
    EXPECT_FALSE(readCopyRecord(path));
  }
  writeText(path, whole);
  // The same bytes must be accepted first, so that the refusals below can only come from the
  // file's mode, names, owner or kind.
  ASSERT_TRUE(readCopyRecord(path));
  for (const mode_t mode : {0620, 0602}) {
    chmod(path.c_str(), mode);
    EXPECT_FALSE(readCopyRecord(path)) << "writable by others: " << std::oct << mode;
  }
  // Back to a private mode, so that the second name alone is the reason for the next refusal.
  chmod(path.c_str(), 0600);
  ASSERT_EQ(link(path.c_str(), (temp / "second name").c_str()), 0);
  EXPECT_FALSE(readCopyRecord(path)) << "of two names";
  std::remove((temp / "second name").c_str());
  // Only root can give a file away, so for other users this check is left out.
  if (geteuid() == 0) {
    ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    EXPECT_FALSE(readCopyRecord(path)) << "another user's";
  }
  // The link leads to a complete record, so it is refused for being a link and not for what it
  // holds.
  writeText(temp / "real", whole);
  std::remove(path.c_str());
  ASSERT_EQ(symlink((temp / "real").c_str(), path.c_str()), 0);
  EXPECT_FALSE(readCopyRecord(path)) << "a link";
  std::remove(path.c_str());
  // Opening a pipe to read can wait for a writer forever, so the reader must turn it down without
  // waiting.
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  EXPECT_FALSE(readCopyRecord(path)) << "a pipe";
}
