/*
 * Passes log lines and progress to the session's feedback object, and funnels the failure reports
 * through reportRefusal. That function logs first, then picks the kind of message by whether a
 * FileIsTheResult guard is counted as running. The guard must therefore be alive for as long as
 * its command can report a failure.
 */
#include "writers/SaveFeedback.h"

#include "session/Feedback.h"
#include "writers/OutputFile.h"
#include "vcl/Application.h"
#include "vcl/FileDialog.h"

void saveLog(const std::string& line) { feedback().log(line); }

void pumpSaveMessages() { feedback().pump(); }

RowProgress::RowProgress(int count) {
  feedback().setProgressShown(true);
  // The constructor shares restart, so a first loop and a later one begin from the same range and
  // position.
  restart(count);
}

RowProgress::~RowProgress() { feedback().setProgressShown(false); }

void RowProgress::restart(int count) { feedback().setProgressRange(count); }

void RowProgress::step() { feedback().stepProgress(); }

void RowProgress::stepAndPump() {
  step();
  pumpSaveMessages();
}

namespace {
// A count, not a flag, so guards can nest: with two running, the end of the inner one takes it
// from 2 to 1 and active() stays true.
int savesRunning = 0;
}  // namespace

FileIsTheResult::FileIsTheResult(bool saving) : saving_(saving) {
  // A guard built with false leaves the count alone, and its destructor does the same.
  if (saving_) ++savesRunning;
}

FileIsTheResult::~FileIsTheResult() {
  if (saving_) --savesRunning;
}

bool FileIsTheResult::active() { return savesRunning > 0; }

bool chooseResultFile(TSaveDialog& dialog) {
  if (dialog.Execute()) return true;
  EndCommandEarly();
  return false;
}

void reportRefusal(const std::string& logLine, const std::string& message) {
  // Logged before the Application test, so the line is kept even when there is no one to show a
  // box to.
  saveLog(logLine);
  if (!Application) return;
  if (FileIsTheResult::active())
    Refuse(message);
  else
    ShowMessage(message);
}

void reportOpenFailure(const std::string& logLine) {
  reportRefusal(logLine,
                "Output file could not be opened.  Check to see of another application is using it.");
}

void reportWriteFailure() {
  // A file in a folder that takes no new file is written first in the
  // scratch folder, whose disk is then the one that may be full.
  const std::string scratch = outputWrittenInScratchFolder();
  // With no scratch folder in use the text reads "(the disk may be full)"; otherwise it names that
  // folder's disk.
  reportRefusal("could not write output file",
                "The output file could not be written completely (the disk " +
                    (scratch.empty() ? std::string() : "of the scratch folder " + scratch + " ") +
                    "may be full).  The incomplete file was deleted.");
}

void reportKeptElsewhere(const std::string& file, const std::string& kept, bool fileUnchanged) {
  reportRefusal("could not write into the output file; the new file is " + kept,
                file + " could not be replaced: the new file could not be written into it (the disk "
                "may be full), and " + file + (fileUnchanged ? " is as it was." : " may now be incomplete.") +
                    "  The complete new file is " + kept + ".");
}

void reportNothingToSave() {
  reportRefusal("nothing to save", "There is no image data to save.  No file was written.");
}

void reportTooLarge() {
  reportRefusal("image too large for the file format",
                "The image is too large for this file format.  No file was written.");
}

void reportSizeMismatch() {
  reportRefusal("image size does not match the file",
                "The image data does not match the size of the file to save.  "
                "No file was written.");
}

void reportReadFailure() {
  reportRefusal("could not read the image data",
                "The image data could not be read to its end.  No file was written.");
}
