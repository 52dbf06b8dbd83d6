#pragma once
#include <sys/stat.h>

#include "platform/CopyRecord.h"

// What a file holds that a copy into it (CopyIntoFile.h) was writing when
// its copy of the program ended, told from the copy's record.
enum class FoundFile {
  untouched,  // the old file, its inode unchanged since: the copy wrote nothing
  oldAgain,   // the old file's bytes, but written since (a copy of it put back)
  part,       // the new file's first bytes and the old file's after them, as the copy leaves it
              // (or the old file whole after room made ahead of it, some new bytes in it)
  whole,      // the new file whole (the old file's end, or all of it, may still follow it)
  changed,    // anything else: written since by another (a later save)
  unchecked,  // it cannot be read, or the record keeps nothing to check it against
};

// `file` is the file open for reading (-1 where it cannot be read), `now`
// its status, and `newFile` the copy's whole new file (-1 when it is gone).
FoundFile examineCopiedFile(int file, const struct stat& now, int newFile, const CopyRecord& record);
