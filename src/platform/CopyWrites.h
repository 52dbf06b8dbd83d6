#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/CopyRecord.h"

// The writes a copy into a file (CopyIntoFile.h) and the finish of an
// interrupted one (InterruptedCopies.h) share.

enum class Written { none, part, whole };

// Takes the file's lock without waiting.
bool tryLock(int fd);
// Room on the disk for the file's `size` bytes, taken before it changes: a
// full disk is found while the file is still as it was.
bool reserve(int to, off_t size);
// Room for a new file of `size` bytes ahead of the file's old bytes (0 where
// none can be made), and the room taken out again: the file as it was, on
// the disk.
off_t roomAhead(int to, const struct stat& file, off_t size);
bool removeRoom(int to, off_t room);
// Whether a copy may make room ahead of the old bytes where the file
// system can (the tests try the plain copy there too).
void setRoomAheadAllowed(bool allowed);
// The new file's bytes from `from` into the room ahead of the old bytes
// (made here unless `made`), on the disk, and then the old bytes cut off.
// Where a step fails the room is taken out again, and the file is as it was.
Written writeAhead(int from, int to, const CopyRecord& record, bool made, const std::function<void()>& beforeNextBlock);
// The `size` bytes of `from` into `to` over its old bytes, the digests of
// the pages written to `pages`.
Written writeInto(int from, int to, off_t size, const std::function<void()>& beforeNextBlock,
                  std::vector<uint32_t>& pages);
// What a copy leaves in the file, kept so that the next copy into it need
// not read its pages again; those digests where the file is still as that
// copy left it; and the digests of the file's pages, from there, else read.
void keepKnownPages(const std::string& target, int to, std::vector<uint32_t> pages);
std::optional<std::vector<uint32_t>> knownPageDigests(const struct stat& file);
std::vector<uint32_t> oldPageDigests(int to, const struct stat& file);
