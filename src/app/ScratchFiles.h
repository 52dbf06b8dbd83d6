#pragma once
// The fixed names of the program's own scratch files. Close deletes exactly
// these from the scratch folder, never a file the program did not write, and
// so do the end of the program and the start's clearing of what copies that
// no longer run left behind; a command that brings a new scratch file adds
// its name here.
#include <sys/types.h>

#include <string>
#include <vector>

const std::vector<std::string>& programScratchFiles();

// Deletes the program's scratch files and removes the folder when it is then empty.
void deleteProgramScratchFiles();

// Tells the user how the copies into files that were under way when an
// earlier copy of the program ended came out at this start: a log line
// each, and a message where the file is not the new one saved. Copies
// waiting for another copy of the program that is writing their file, and
// the large ones the start left for after the window, are finished from
// the message loop once they can be, and told then.
void reportInterruptedSaves();
// A finish's progress on the main window's bar, its file logged as it starts.
void showFinishProgress(const std::string& file, off_t done, off_t size);
// Tells the user at the start, before any save, where no folder only this
// user can write keeps the records that repair a save a crash interrupted
// once the cache is lost.
void reportUnprotectedSaves();
