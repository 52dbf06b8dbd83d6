#pragma once
#include <set>
#include <string>
#include <vector>

// A whole new file written into the very file it replaces, where a rename
// would not keep that file what it was (OutputTemporaries.h), made as safe
// against a crash as a rename: the new file is on the disk before the first
// old byte changes, and so is a record of the copy naming both files; the
// record goes only once the file is whole and on the disk. A start of the
// program that finds the record of a copy that ended finishes that copy
// (finishInterruptedCopies). The file is locked while it is written, so that
// two copies of the program never write it at once: the last save wins whole.

struct CopyIntoResult {
  bool copied = false;
  bool fileUnchanged = true;  // when not copied: whether the file is as it was
  std::string kept;           // when not copied: where the whole new file is now
};
// Writes `temporary` (whole, on the disk) into `target`, the record of the
// copy at `record`. The temporary is removed once copied, else kept in
// sight (KeptNewFiles.h).
CopyIntoResult copyIntoFile(const std::string& temporary, const std::string& target, const std::string& record);
// The record's file name for an output temporary's count.
std::string copyRecordName(unsigned count);

// How a copy into a file that was under way when its copy of the program
// ended came out at the next start.
struct InterruptedCopy {
  enum class End {
    finished,      // the file holds the new file whole
    kept,          // could not be finished: the file may be incomplete; the new file is `kept`
    keptReplaced,  // the name holds another file now, left alone; the new file is `kept`
    lost,          // the new file is gone: the file may be incomplete
    leftOver,      // a new file an earlier save left in the scratch folder, now `kept`
  };
  End end;
  std::string file, kept;
};
// Finishes the copies that the records in an ended copy's folder name (only
// into files of this user's, from temporaries with that copy's mark), and
// removes the records. Gives the temporaries they named, finished or kept.
std::set<std::string> finishInterruptedCopies(const std::string& copyFolder, const std::string& copyName);
// Keeps in sight the new files an ended copy left in its folder
// unrecorded (a copy into a file that failed, kept by an earlier version).
void keepLeftOverNewFiles(const std::string& copyFolder, const std::string& copyName);
// What the finishing found since the last call.
std::vector<InterruptedCopy> takeInterruptedCopies();
