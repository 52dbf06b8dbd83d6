/*
 * Deletes the program's scratch files and reports how interrupted saves came out.
 * reportInterruptedSaves turns each outcome into a log line and, where the user must know, a
 * message posted to the event loop. If copies still wait, it starts a timer whose ticks run
 * retryWaitingCopies, which tries to settle them and then reports again, until none waits. The
 * timer pointer is shared by the two, and showFinishProgress draws the progress for both.
 */
#include "app/ScratchFiles.h"

#include <time.h>

#include <algorithm>
#include <climits>
#include <utility>

#include "platform/CacheFolder.h"
#include "platform/FileNames.h"
#include "platform/InterruptedCopies.h"
#include "platform/ScratchFolder.h"
#include "session/Feedback.h"
#include "vcl/Application.h"
#include "vcl/Form.h"
#include "vcl/Timer.h"

// The list is built on the first call and kept until the program ends, so callers may hold the
// reference.
const std::vector<std::string>& programScratchFiles() {
  static const std::vector<std::string> names = {
      // The RGB result planes handed to the save commands.
      "bArrayScratchFile.bin", "gArrayScratchFile.bin", "rArrayScratchFile.bin",
      // Pan sharpening: the bands and the hue and saturation planes.
      "blueArrayScratchFile.bin", "greenArrayScratchFile.bin", "redArrayScratchFile.bin",
      "hueArrayScratchFile.bin", "satArrayScratchFile.bin",
      // The hyperspherical angles of the AJISANE transform.
      "phi1ArrayScratchFile.bin", "phi2ArrayScratchFile.bin", "phi3ArrayScratchFile.bin",
      // Spectral unmixing outputs.
      "outfile1ScratchFile.bin", "outfile2ScratchFile.bin", "outfile3ScratchFile.bin",
      "outfile4ScratchFile.bin", "outfile5ScratchFile.bin",
      // A large band copied aside for display.
      "band80ScratchFile.bin"};
  return names;
}

void deleteProgramScratchFiles() {
  // The files go first, because the folder can be removed only once it is empty.
  for (const std::string& name : programScratchFiles()) deleteScratchFile(name);
  removeScratchFolder();
}

namespace {

std::string foundText(const InterruptedCopy& copy) {
  switch (copy.found) {
    case InterruptedCopy::Found::asItWas:
      return copy.file + " is as it was.";
    case InterruptedCopy::Found::incomplete:
      return copy.file + " is incomplete.";
    case InterruptedCopy::Found::unknown:
      // Leaves the switch for the cautious wording below, which claims neither that the file is
      // whole nor that it is damaged.
      break;
  }
  return copy.file + " may be incomplete.";
}

// The log line and the message (none when the file holds the new file, or
// while the copy waits to be finished).
std::pair<std::string, std::string> interruptedSaveTexts(const InterruptedCopy& copy) {
  const std::string& file = copy.file;
  const std::string saved = "The save of " + file + " was interrupted";
  // Starts with two spaces because it is appended after a sentence that has already ended.
  const std::string kept = "  The complete new file is " + copy.kept + ".";
  switch (copy.end) {
    case InterruptedCopy::End::finished:
      return {"finished the interrupted save of " + file, ""};
    // Finished and waiting copies have an empty second text, so reportInterruptedSaves logs them
    // without a message.
    case InterruptedCopy::End::waiting:
      return {"the interrupted save of " + file + " waits for another copy of the program, which is saving " + file,
              ""};
    case InterruptedCopy::End::notFinished:
      return {"could not finish the interrupted save of " + file + "; the new file is " + copy.kept,
              saved + " and could not be finished: " + foundText(copy) + kept};
    case InterruptedCopy::End::changedSince:
      return {"the file of an interrupted save was changed since: " + file + "; the new file is " + copy.kept,
              saved + ", and " + file + " has been changed since; it was left as it is." + kept};
    case InterruptedCopy::End::replacedSince:
      // An empty kept means there is no new file left to point to, so the text must not name one.
      if (copy.kept.empty())
        return {"the file of an interrupted save was replaced since, and its new file is gone: " + file,
                saved + ", and " + file + " has been replaced since; it was left as it is.  Its new file is gone."};
      return {"the file of an interrupted save was replaced since: " + file + "; the new file is " + copy.kept,
              saved + ", and " + file + " has been replaced since; it was left as it is." + kept};
    case InterruptedCopy::End::goneSince:
      if (copy.kept.empty())
        return {"the file of an interrupted save and its new file were deleted since: " + file,
                saved + ", and " + file + " and its new file have been deleted since."};
      // Tested after the empty kept, so this text can name the new file that remains although the
      // folder is gone.
      if (copy.folderGone)
        return {"the folder of an interrupted save is gone: " + file + "; the new file is " + copy.kept,
                saved + ", and " + file + " is no longer there: its folder has been moved, renamed or deleted." +
                    kept};
      return {"the file of an interrupted save was deleted since: " + file + "; the new file is " + copy.kept,
              saved + ", and " + file + " has been deleted since." + kept};
    case InterruptedCopy::End::lost:
      return {"the new file of the interrupted save of " + file + " is gone",
              saved + ", and its new file is gone: " + foundText(copy)};
    case InterruptedCopy::End::moved:
      return {"the file of an interrupted save and its new file are no longer where they were: " + file +
                  "; the new file was " + copy.kept,
              saved + ", and neither " + file + " nor its new file is where it was: their folder has been moved, "
                  "renamed or deleted.  " + foundText(copy) + "  The complete new file is the hidden file " +
                  ExtractFileName(copy.kept) + " in that folder; should the folder come back to its place "
                  "within 30 days, the next start finishes the save, and opening one of its files "
                  "where it is now finishes it there."};
    case InterruptedCopy::End::leftOver:
      return {"a file an earlier save left was moved to " + copy.kept,
              "A new file that an earlier save could not put in place was moved to " + copy.kept + "."};
    case InterruptedCopy::End::unrecorded:
      return {"a hidden new file of an interrupted save of " + file + ", of which no record was found, was moved to " +
                  copy.kept,
              "A save of " + file + " was interrupted and no record of it was found: its hidden new file was moved "
              "to " + copy.kept + ".  It may be incomplete."};
  }
  return {};
}

// While copies wait for other copies of the program, or for the window,
// tried again every half second, between commands, as a command of their
// own (the menus refuse others meanwhile); stopped once none waits.
TTimer* waitingCopies = nullptr;

// The files the finish on its own thread began, logged, and its progress
// on the bar.
void showBackgroundFinish() {
  // One snapshot serves both lines, so the files begun and the current position belong together.
  const BackgroundFinish now = backgroundFinish();
  for (const auto& [file, size] : now.begun) showFinishProgress(file, 0, size);
  if (now.running && !now.file.empty()) showFinishProgress(now.file, now.done, now.size);
}

void retryWaitingCopies() {
  // The timer stays enabled, so a tick that falls into a running command is simply tried again at
  // the next one.
  if (Application->commandRunning()) return;
  // Starts as true so that the timer is stopped only after settleWaitingCopies has said that
  // nothing waits.
  bool stillWaiting = true;
  Application->runCommand([&] {
    // The start's finish on its own thread is shown until it is done.
    for (showBackgroundFinish(); backgroundFinish().running; showBackgroundFinish()) {
      Application->ProcessMessages();
      // Ten milliseconds: the loop keeps the window responsive without using a whole processor
      // while it waits.
      const timespec pause{0, 10000000};
      nanosleep(&pause, nullptr);
    }
    // Runs only after the loop above has seen the background finish end, so the two do not work on
    // the copies at once.
    stillWaiting = settleWaitingCopies();
  });
  feedback().setProgressShown(false);
  // This may enable the timer again, so the decision to stop it has to come after.
  reportInterruptedSaves();
  if (!stillWaiting) waitingCopies->setEnabled(false);
}

}  // namespace

void showFinishProgress(const std::string& file, off_t done, off_t size) {
  // Progress is counted in units of 2 to the 20th bytes, so that large files fit the bar's int
  // range.
  constexpr int blockShift = 20;
  // A done of 0 marks the start of a file: it is logged and the bar set up before the first
  // position.
  if (done == 0) {
    feedback().log("finishing the interrupted save of " + file);
    // The added 1 keeps the range above zero for small files. A size of 5000000 gives 4 + 1 = 5,
    // and a done of 3000000 then stands at 2. The limit is applied before the cast to int, which
    // could not hold a larger value.
    feedback().setProgressRange(int(std::min<off_t>((size >> blockShift) + 1, INT_MAX)));
    feedback().setProgressShown(true);
  }
  feedback().setProgressPosition(int(std::min<off_t>(done >> blockShift, INT_MAX)));
  feedback().pump();
}

void reportInterruptedSaves() {
  // What the finish on its own thread began is logged before what it found.
  showBackgroundFinish();
  bool waiting = false;
  for (const InterruptedCopy& copy : takeInterruptedCopies()) {
    const std::pair<std::string, std::string> texts = interruptedSaveTexts(copy);
    feedback().log(texts.first);
    // The text is moved into a copy held by the callback, because texts is gone by the time the
    // event loop shows it.
    if (!texts.second.empty()) Application->postToEventLoop([message = texts.second] { ShowMessage(message); });
    waiting = waiting || copy.end == InterruptedCopy::End::waiting;
  }
  // The timer needs the main window. Without one nothing is scheduled here, and a later call has
  // to do it.
  if (!(waiting || copiesWaitingToSettle()) || !Application->MainForm()) return;
  if (!waitingCopies) {
    waitingCopies = new TTimer(Application->MainForm(), "WaitingCopies");
    waitingCopies->OnTimer = [](TObject*) { retryWaitingCopies(); };
  }
  // Soon while the start's finish runs, so that its progress is shown with the window.
  waitingCopies->setInterval(backgroundFinish().running ? 50 : 500);
  // Also restarts a timer that an earlier round had stopped, since the same one is reused.
  waitingCopies->setEnabled(true);
}

void reportUnprotectedSaves() {
  const std::string tried = stateFolderTrouble();
  // An empty text means that a suitable folder was found and there is nothing to tell.
  if (tried.empty()) return;
  feedback().log("no folder that only this user can write keeps the records of saves: " + tried);
  Application->postToEventLoop([tried] {
    ShowMessage("A save into a file of several names that is interrupted can be repaired only while the cache "
                "folder lasts: no folder that only you can write was found to keep its record (" + tried + ").");
  });
}
