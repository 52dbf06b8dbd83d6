#pragma once
#include <sys/types.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

// What becomes of a copy into a file (CopyIntoFile.h) that was under way
// when its copy of the program ended. Its records lie in the ended copy's
// folder of the cache and in the state folder (CacheFolder.h), both private
// to this user: only such a record, which nobody else can have written, is
// acted on. The new file it names is read into the file, moved into sight
// or deleted only where it is the very file recorded (its device and
// inode), this user's and writable by nobody else; the file is written
// into only where it is the file recorded. A hidden file beside a file is
// never taken at its word: File | Open settles the hidden new files of the
// folder opened by their records in the state folder or the cache, and
// moves into sight those of ended copies that no record names, but in a
// folder where others may rename this user's files (writable by others,
// not sticky), where a name says nothing of whose file it is.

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
    unrecorded,     // a hidden new file beside a file that no record names, of an ended copy: now `kept`
  };
  // What the file holds where the copy was not finished.
  enum class Found { asItWas, incomplete, unknown };
  End end;
  std::string file, kept;
  Found found = Found::unknown;
  bool folderGone = false;  // goneSince: the file's folder is gone too
};

// A start settles what ended copies left in one list, the newest record
// first wherever it lies: of two crashed copies into one file the later
// save is finished, and the earlier then finds the file changed since.
// The copies of more than finishedAfterTheWindow bytes, and every older one
// after the first of them, are left for after the start's window.
constexpr off_t finishedAfterTheWindow = off_t(4) << 20;
// Adds the records of an ended copy's folder (its lock held by this start)
// to the list; gives the new files they name.
std::set<std::string> queueEndedCopy(const std::string& copyFolder, const std::string& copyName);
// Adds the records in the state folder of the copies whose folder is in no
// cache (the cache that held it is lost). A record of a copy whose folder
// was found ended without it is removed (that copy never began to write),
// as are the part records of ended copies; a running copy's are left.
void queueCopiesTheCacheLost(const std::vector<std::string>& endedCopies,
                             const std::vector<std::string>& runningCopies);
// Settles the listed copies in order, never waiting for a lock: at the
// start, the large ones stay listed for after the window. Gives the ended
// copies' folders that hold a record still listed (waiting for another
// copy of the program, or for after the window).
std::set<std::string> settleListedCopies(bool start);
bool copiesListed();
// Keeps in sight the new files an ended copy left in its folder
// unrecorded (a copy into a file that failed, kept by an earlier version),
// but for those a record still names.
void keepLeftOverNewFiles(const std::string& copyFolder, const std::string& copyName,
                          const std::set<std::string>& recorded);

// Told, before each block of a finish, the bytes written of its whole:
// for every thread, and for the calling thread alone.
using FinishProgress = std::function<void(const std::string& file, off_t done, off_t size)>;
void setFinishProgress(FinishProgress progress);
void setThreadFinishProgress(FinishProgress progress);

// Where a copy keeps the record that outlives the cache: in the state
// folder ("" where there is none that only this user can write).
std::string stateRecordOf(const std::string& temporary);

// Settles the hidden new files in the folder of `file` (which is being
// opened): the copy whose record the cache lost, or whose folder was moved
// here, is finished or its new file named, as a start does; a copy that
// may still run is left alone; a new file of an ended copy that no record
// names is moved into sight.
void settleCopiesBeside(const std::string& file);
// What the settling found since the last call (from any thread).
std::vector<InterruptedCopy> takeInterruptedCopies();
