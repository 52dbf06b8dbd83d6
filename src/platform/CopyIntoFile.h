#pragma once
#include <functional>
#include <string>

// A whole new file written into the very file it replaces, where a rename
// would not keep that file what it was (OutputTemporaries.h), made as safe
// against a crash as a rename: a record of the copy naming both files and
// what the file was then (CopyRecord.h) is on the disk before the file
// changes, and goes only once the file is whole and on the disk. Where the
// file system can, the new bytes go into room made ahead of the old ones,
// which are cut off once the new are on the disk, so that they reach the
// disk once; elsewhere the new file is on the disk before it is copied over
// the old bytes. A start of the program that finds the record of a copy
// that ended finishes that copy (InterruptedCopies.h). The file is locked
// while it is written, so that two copies of the program never write it at
// once: the last save wins whole.

// How a save waits for another copy of the program that holds its file's
// lock: called with the file and a try that takes the lock without
// waiting; gives true once the lock is taken, false when the person gave
// up. Without one, a save waits on the lock itself.
using LockWait = std::function<bool(const std::string& file, const std::function<bool()>& tryLock)>;
void setLockWait(LockWait wait);

// `target` opened for a copy into it, and locked; while another copy of the
// program holds the lock, a save waits as setLockWait says. -1 when it
// cannot be opened, or when the person gave up waiting (givenUp).
int lockForCopyInto(const std::string& target, bool& givenUp);

struct CopyIntoResult {
  bool copied = false;
  bool fileUnchanged = true;  // when not copied: whether the file is as it was
  std::string kept;           // when not copied: where the whole new file is now
};
// Writes `temporary` (whole, on the disk) into `target`, opened and locked
// as `locked` (closed here; -1 when it could not be), the record of the
// copy at `record` in the scratch folder and in the state folder
// (stateRecordOf). The temporary is removed once copied, else kept in
// sight (KeptNewFiles.h).
CopyIntoResult copyIntoFile(const std::string& temporary, const std::string& target, int locked,
                            const std::string& record);
// The record's file name in the scratch folder for an output temporary's count.
inline const std::string copyRecordPrefix = "copyInto-";
std::string copyRecordName(unsigned count);
