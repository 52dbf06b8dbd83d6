#pragma once
#include <time.h>
#include <functional>
#include <set>
#include <string>
#include <vector>

// A whole new file written into the very file it replaces, where a rename
// would not keep that file what it was (OutputTemporaries.h), made as safe
// against a crash as a rename: a record of the copy naming both files and
// what the file was then (CopyRecord.h) is on the disk before the file
// changes, and goes only once the file is whole and on the disk. Where the
// file system can, the new bytes go into room made ahead of the old ones,
// which are cut off once the new are on the disk, so that they reach the
// disk once; elsewhere the new file is on the disk before it is copied over
// the old bytes. A start of the program that finds the record of
// a copy that ended finishes that copy, but only over the file as the copy
// left it (FoundFile.h): a file written since, by a later save or a copy put
// back, is left alone and the new file kept in sight. The file is locked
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
// copy at `record`. The temporary is removed once copied, else kept in
// sight (KeptNewFiles.h).
CopyIntoResult copyIntoFile(const std::string& temporary, const std::string& target, int locked,
                            const std::string& record);
// Whether a copy may make room ahead of the old bytes where the file
// system can (the tests try the plain copy there too).
void setRoomAheadAllowed(bool allowed);
// The record's file name for an output temporary's count.
std::string copyRecordName(unsigned count);

// How a copy into a file that was under way when its copy of the program
// ended came out at a later start.
struct InterruptedCopy {
  enum class End {
    finished,       // the file holds the new file whole
    waiting,        // another copy of the program is writing the file: finished once it is done
    notFinished,    // the file could not be written (or checked); the new file is `kept`
    changedSince,   // the file was written since (a later save, a copy put back): left alone; the new file is `kept`
    replacedSince,  // the name holds another file now: left alone; the new file is `kept` ("" when gone)
    goneSince,      // the file is gone; the new file is `kept` ("" when gone too)
    lost,           // the new file is gone
    moved,          // neither the file nor its new file (`kept`) is where it was, nor their folder
    leftOver,       // a new file an earlier save left in the scratch folder, now `kept`
  };
  // What the file holds where the copy was not finished.
  enum class Found { asItWas, incomplete, unknown };
  End end;
  std::string file, kept;
  Found found = Found::unknown;
  bool folderGone = false;  // goneSince: the file's folder is gone too
};

// What the records of an ended copy's folder named: every temporary they
// named, and those whose records stay for now: the copies waiting for
// another copy of the program that holds their file's lock (tried again
// at the next settling), and those whose file and new file are no longer
// where they were (looked for again at the next start).
struct RecordedCopies {
  std::set<std::string> named, stay;
  bool waiting = false;
};
// A start settles what ended copies left before any window is up: there
// the copies of more than finishedAfterTheWindow bytes, and every older one
// after the first of them (the newest save of a file still wins), are left
// waiting as for a lock, to be finished by settleWaitingCopies once the
// window is up, their progress told.
constexpr off_t finishedAfterTheWindow = off_t(4) << 20;
void setStartSettling(bool start);
// Told, before each block of a finish, the bytes written of its whole.
using FinishProgress = std::function<void(const std::string& file, off_t done, off_t size)>;
void setFinishProgress(FinishProgress progress);

// Finishes the copies that the records in an ended copy's folder name (only
// into files of this user's, from temporaries with that copy's mark),
// never waiting for a lock, and removes the records of those it settled.
RecordedCopies finishInterruptedCopies(const std::string& copyFolder, const std::string& copyName);
// When the newest record in an ended copy's folder was written (zero when
// it holds none), and whether one such time is later than another: the
// folders are settled newest first, as the records in each.
timespec newestCopyRecord(const std::string& copyFolder);
bool newerCopyRecord(const timespec& a, const timespec& b);
// Keeps in sight the new files an ended copy left in its folder
// unrecorded (a copy into a file that failed, kept by an earlier version),
// but for those a record still names.
void keepLeftOverNewFiles(const std::string& copyFolder, const std::string& copyName,
                          const std::set<std::string>& recorded);
// Where a copy keeps its record besides the cache's, so that it outlives
// the cache: in the state folder ("" where that would not be private), and
// beside a new file written in its file's folder, so that it goes with the
// files.
std::string besideRecordOf(const std::string& temporary);
std::string stateRecordOf(const std::string& temporary);
// A start's last settling: the ended copies whose cache records are lost,
// by their records in the state folder, finished where the new file lies
// beside its file, else told of (their new files went with the cache).
void settleCopiesTheCacheLost();
// Settles the ended copies whose records lie in the folder of `file` (which
// is being opened): the copy of a file there whose record the cache lost,
// or whose folder was moved here, is finished or its new file named, as a
// start does; a copy another copy of the program is making is left alone.
void settleCopiesBeside(const std::string& file);
// What the finishing found since the last call.
std::vector<InterruptedCopy> takeInterruptedCopies();
