#pragma once
#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The digests of the pages of a file a save will copy into, read on a pool
// thread while the save writes its new file: a file the last copy did not
// leave must be read whole for them, cold from the disk as often as not.

// Starts reading the digests of the file `target` names (unless the last
// copy into it left them); any read started before is waited for and let go.
void readOldPagesAhead(const std::string& target);
// The digests read ahead, where the file was the same from the read's start
// to its end and is the file `file` describes (device, inode, size and
// change time), else none; the read is let go either way.
std::optional<std::vector<uint32_t>> oldPagesReadAhead(const struct stat& file);
