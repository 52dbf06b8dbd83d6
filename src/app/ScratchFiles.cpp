#include "app/ScratchFiles.h"

#include <utility>

#include "platform/CopyIntoFile.h"
#include "platform/ScratchFolder.h"
#include "session/Feedback.h"
#include "vcl/Application.h"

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
  for (const std::string& name : programScratchFiles()) deleteScratchFile(name);
  removeScratchFolder();
}

namespace {

// The log line and the message (none when the file holds the new file).
std::pair<std::string, std::string> interruptedSaveTexts(const InterruptedCopy& copy) {
  const std::string kept = "  The complete new file is " + copy.kept + ".";
  switch (copy.end) {
    case InterruptedCopy::End::finished:
      return {"finished the interrupted save of " + copy.file, ""};
    case InterruptedCopy::End::kept:
      return {"could not finish the interrupted save of " + copy.file + "; the new file is " + copy.kept,
              "The save of " + copy.file + " was interrupted and could not be finished now: " + copy.file +
                  " may be incomplete." + kept};
    case InterruptedCopy::End::keptReplaced:
      return {"the file of an interrupted save was replaced since: " + copy.file + "; the new file is " + copy.kept,
              "The save of " + copy.file + " was interrupted, and " + copy.file +
                  " has been replaced since; it was left as it is." + kept};
    case InterruptedCopy::End::lost:
      return {"the new file of the interrupted save of " + copy.file + " is gone",
              "The save of " + copy.file + " was interrupted, and its new file is gone: " + copy.file +
                  " may be incomplete."};
    case InterruptedCopy::End::leftOver:
      return {"a file an earlier save left was moved to " + copy.kept,
              "A new file that an earlier save could not put in place was moved to " + copy.kept + "."};
  }
  return {};
}

}  // namespace

void reportInterruptedSaves() {
  for (const InterruptedCopy& copy : takeInterruptedCopies()) {
    const std::pair<std::string, std::string> texts = interruptedSaveTexts(copy);
    feedback().log(texts.first);
    if (!texts.second.empty()) Application->postToEventLoop([message = texts.second] { ShowMessage(message); });
  }
}
