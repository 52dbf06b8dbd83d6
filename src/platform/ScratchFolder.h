#pragma once
#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

// The program's scratch folder. Each running copy has one of its own,
// Scratchfile-<pid> in the cache folder (CacheFolder.h: normally
// $XDG_CACHE_HOME/tessavir or ~/.cache/tessavir), so that two copies never
// touch each other's files; the fixed file names inside it are the
// program's own.
std::string scratchFolder();
// This copy's name among the running copies: what follows "Scratchfile-" in
// its claimed folder's name, else its process id.
std::string scratchCopyName();
// Whether this copy holds its folder's lock (and works in that folder):
// what it leaves there is swept by a later start once it has ended.
bool scratchFolderClaimed();
// The private folder that holds every copy's folder, for what the copies
// share and outlives them; "" until this copy has claimed its own there.
std::string sharedCacheFolder();
// The user's home folder ($HOME, else the account's).
std::string homeFolder();
// Full path of a scratch file by its fixed name ("band80ScratchFile.bin").
std::string scratchPath(const std::string& fileName);
// Creates the folder (mode 0700, parents as needed); false when it cannot.
// A copy that has claimed its folder and finds it gone (the cache emptied
// meanwhile) takes its lock again first, and notes its temporaries again.
bool createScratchFolder();
// A folder of this user's, private, with its parents as needed (those
// missing made private); false when it cannot be, or is someone else's.
bool createPrivateFolder(const std::string& folder);
// Removes the folder when empty; nothing happens otherwise.
void removeScratchFolder();
// Deletes one scratch file by its fixed name; a missing file is no error.
void deleteScratchFile(const std::string& fileName);
// Points the folder elsewhere (tests give each process its own); "" restores the default.
void setScratchFolder(const std::string& folder);

// Takes this copy's folder for the life of the process: a lock on
// Scratchfile-<pid>.lock beside it, held open, marks the copy as running
// (the kernel lets go of it however the process ends), and a file in it
// names the process (its number, when it started, in which boot). First
// settles what copies that no longer run left behind, here and in the
// folders an earlier start may have chosen instead (otherCacheFolders in
// CacheFolder.h), and the one folder all copies once shared. A copy has ended when nobody holds its lock, or,
// where its lock file is gone, when no process of its number runs, or one
// that is not the one its folder names. Of its folder only the files named
// in ownFileNames, the output temporaries the copy noted (OutputTemporaries.h)
// and the folders then empty are deleted, once the copies into files it
// recorded are finished (CopyIntoFile.h, takeInterruptedCopies says how).
// A copy into a file that another copy of the program is writing is never
// waited for here, nor a large one finished (CopyIntoFile.h): settleWaitingCopies
// finishes them later. Until the
// process ends, releaseScratchFolder runs at exit and on SIGTERM, SIGINT
// and SIGHUP. False when no lock could be taken: the copy then works
// unmarked in its folder.
bool claimScratchFolder(const std::vector<std::string>& ownFileNames);
// The copies into files the claim left for after the window are finished
// on a thread of their own, begun by the claim (a message that waits for
// its answer never keeps them waiting). What that thread is doing: the
// files it began to finish since the last call, and the one it writes.
struct BackgroundFinish {
  bool running = false;
  std::vector<std::pair<std::string, off_t>> begun;  // each file and its new file's size
  std::string file;
  off_t done = 0, size = 0;
};
BackgroundFinish backgroundFinish();
void waitForBackgroundFinish();
// Tries again, without waiting, the copies into files the claim left
// waiting for other copies of the program (their folders held by this copy
// meanwhile), once the thread is done; true while some still wait.
bool settleWaitingCopies();
bool copiesWaitingToSettle();
// The folders of a copy of that name in the cache folders (CacheFolder.h),
// and whether it may still run: its lock is held, or, where its lock is in
// no cache, a process of its number runs.
std::vector<std::string> copyFoldersOf(const std::string& copyName);
bool copyMayBeRunning(const std::string& copyName);
// Deletes this copy's output temporaries not yet renamed and, with a claim,
// its own files, its folder and its lock; the process is ending.
void releaseScratchFolder();
