#pragma once
#include <sys/types.h>
#include <time.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The record of a copy into a file (CopyIntoFile.h), on the disk before the
// first byte of the file changes. Besides the two files it keeps what the
// file was when the copy began, so that a start after a crash can tell the
// file as that copy left it from a file written since (FoundFile.h).
struct CopyRecord {
  std::string target, temporary;
  // The file written into, known by its device and inode; its mode and
  // group say who may read the new file should it have to be kept.
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;  // of the new file
  mode_t mode = 0;
  gid_t group = 0;
  // What the file was as the copy began: false for a record of an earlier
  // version, which kept none of it.
  bool knowsOldFile = false;
  off_t oldSize = 0;
  timespec oldChanged{};  // its inode's change time, which every later write moves on
  // A digest of each page of the old file (recordPage bytes); empty when
  // the file could not be read.
  std::vector<uint32_t> oldPages;
  // Where the new file goes into room made ahead of the old bytes, which are
  // cut off only once it is on the disk (CopyIntoFile.h): that room's
  // length, and a digest of each page of the new file, by which a start
  // tells a whole new file from one a crash cut short. Zero and empty for a
  // plain copy over the old bytes.
  off_t inserted = 0;
  std::vector<uint32_t> newPages;
  // The new file, known by its device and inode: only that file is ever
  // read into the file, moved into sight or deleted. Zero in a record of an
  // earlier version, which kept none of it.
  dev_t newDevice = 0;
  ino_t newInode = 0;
};

constexpr off_t recordPage = 4096;

// Whether one record was written later than another (by their times of
// last change): records are settled newest first.
bool newerCopyRecord(const timespec& a, const timespec& b);

// A digest of a page's bytes (the last page of a file may be shorter).
uint32_t pageDigest(const unsigned char* bytes, size_t size);
// The digests of `size` bytes that begin at a page, page by page, appended
// to `digests`; worked out on all cores.
void appendPageDigests(const unsigned char* bytes, size_t size, std::vector<uint32_t>& digests);
// The digests of the first `size` bytes of the open file, page by page;
// nullopt when they cannot be read (a file this user may write but not
// read) or when they are too many to keep.
std::optional<std::vector<uint32_t>> pageDigests(int fd, off_t size);

// Written and on the disk, with its name; false (nothing left) when it cannot be.
bool writeCopyRecord(const std::string& path, const CopyRecord& record);
// Written whole under its name, or not at all, but not waited for on the
// disk: for what only saves work (a crash may leave the older one or none).
bool writeCopyRecordUnsynced(const std::string& path, const CopyRecord& record);
// The record at `path`, when it is a plain file that holds one whole and
// that nobody but this user can have written: this user's, of one name, and
// writable by nobody else (its folder must be private too: privateToThisUser).
std::optional<CopyRecord> readCopyRecord(const std::string& path);
