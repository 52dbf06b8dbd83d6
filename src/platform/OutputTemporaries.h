#pragma once
#include <set>
#include <string>

// An output is written under a temporary name and put in place only once it
// is whole: the file it replaces stays as it was until then, and no
// half-written file ever carries the final name. The temporary name says
// which running copy made it: ".tessavir-<copy>-<count>-" and as much of
// the final name as fits. While a temporary exists, a note in the claimed
// scratch folder of the copy names it, so that a later start that finds the
// copy ended (its lock free) removes the temporary with the copy's folder.
//
// A new file is renamed into place as soon as it is written. A replaced
// file stays what it was: the temporary beside it has the file's mode from
// the start (never more), and its owner and group, its extended attributes
// and access list, and reaches the disk before the rename. Where a rename
// cannot keep that (an owner, group or attribute this user cannot give,
// more than one name, a folder that takes no new file), the whole new file
// is written first, beside the file or else in the scratch folder, and then
// copied into the file itself (CopyIntoFile.h).

struct OutputTemporary {
  std::string path;
  bool replaces = false;  // a file is there under the final name
  bool copiedIn = false;  // put in place by copying it into that file
  bool inScratch = false; // in the scratch folder, not beside the final name
  std::string record;     // where a copy into the file keeps its record
};

// Creates the temporary for finalPath, a name that is no link. Its
// descriptor (open for writing), or -1 with errno set.
int createOutputTemporary(const std::string& finalPath, OutputTemporary& temporary);
// Waits for the temporary's bytes to reach the disk where it is to be
// renamed over a file; a new file is not waited for, nor one to be copied
// into its file (CopyIntoFile.h). fd is the temporary's descriptor.
bool syncOutputTemporary(int fd, const OutputTemporary& temporary);

enum class OutputPlacing {
  placed,
  failed,     // nothing changed; the temporary removed
  keptWhole,  // the copy into the file failed; the temporary stays, whole
  givenUp,    // the person gave up waiting for another copy writing the file: nothing changed, the temporary removed
};
// Puts the whole temporary in place of finalPath. A temporary kept whole is
// no longer this copy's to remove: it is kept in sight, at `kept`
// (KeptNewFiles.h); fileUnchanged then says whether the file is as it was.
OutputPlacing putOutputTemporaryInPlace(const OutputTemporary& temporary, const std::string& finalPath,
                                        bool& fileUnchanged, std::string* kept = nullptr);
// Removes a temporary that is not to be finished.
void removeOutputTemporary(const std::string& temporaryPath);
// Writes again the notes of this copy's temporaries not yet put in place,
// its scratch folder having been made again (emptied by someone else).
void noteOpenOutputTemporariesAgain();
// Removes every temporary of this copy not yet put in place, with its note,
// once a copy into a file under way has ended (the ending signals wait on
// the thread that copies). Safe in a signal handler.
void removeOpenOutputTemporaries();
// What an ended copy left in its folder copyFolder once the copies into
// files it recorded (`recorded`, their new files) are settled
// (InterruptedCopies.h): the temporaries its notes name removed (only files
// of this user, of one name, whose names carry that copy's mark), and whole
// new files it kept there put in sight; the notes go.
void settleEndedCopyNotes(const std::string& copyFolder, const std::string& copyName,
                          const std::set<std::string>& recorded);
// Whether path is a temporary of that copy: its name carries the copy's
// mark and a count; finalName then gives the rest of the name.
bool isOutputTemporaryOf(const std::string& path, const std::string& copyName, std::string* finalName = nullptr);
