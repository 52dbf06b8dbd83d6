#pragma once
#include <string>

// An output is written under a temporary name in the folder of its final
// name and renamed over that name only once it is whole: the file it
// replaces stays as it was until then, and no half-written file ever
// carries the final name. The temporary name says which running copy made
// it: ".tessavir-<copy>-<count>-" and as much of the final name as fits.
// While a temporary exists, a note in the claimed scratch folder of the
// copy names it, so that a later start that finds the copy ended (its lock
// free) removes the temporary with the copy's folder.

// Creates the temporary for finalPath, with the permissions a plain create
// of finalPath would give. Its descriptor (open for writing), or -1 with
// errno set.
int createOutputTemporary(const std::string& finalPath, std::string& temporaryPath);
// Renames the temporary over finalPath; false when that fails, the
// temporary then removed.
bool putOutputTemporaryInPlace(const std::string& temporaryPath, const std::string& finalPath);
// Removes a temporary that is not to be finished.
void removeOutputTemporary(const std::string& temporaryPath);
// Removes every temporary of this copy not yet renamed, with its note. Safe
// in a signal handler.
void removeOpenOutputTemporaries();
// Removes the temporaries an ended copy's notes in copyFolder name, and the
// notes: only files of this user whose names carry that copy's mark.
void removeNotedOutputTemporaries(const std::string& copyFolder, const std::string& copyName);
