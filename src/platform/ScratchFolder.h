#pragma once
#include <string>

// The program's scratch folder: one folder per user,
// $XDG_CACHE_HOME/tessavir/Scratchfile (default ~/.cache/tessavir/Scratchfile).
// The fixed file names inside it are the program's own.
std::string scratchFolder();
// Full path of a scratch file by its fixed name ("band80ScratchFile.bin").
std::string scratchPath(const std::string& fileName);
// Creates the folder (mode 0700, parents as needed); false when it cannot.
bool createScratchFolder();
// Removes the folder when empty; nothing happens otherwise.
void removeScratchFolder();
// Deletes one scratch file by its fixed name; a missing file is no error.
void deleteScratchFile(const std::string& fileName);
// Points the folder elsewhere (tests give each process its own); "" restores the default.
void setScratchFolder(const std::string& folder);
