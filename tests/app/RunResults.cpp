/*
 * Works out what a menu command did by comparing the program's state before and after it. For a
 * single answer, runStartNow is taken first and resultSince is asked afterwards: it tries the
 * windows and files, then the criteria bars, then the command's own entry in otherResults, and
 * stops at the first that shows something. RunWatch instead collects what happened between begin
 * and seen, by remembering how far the harness's records had grown. Both ways find written files
 * by comparing two fileStamps maps.
 */
#include "RunResults.h"

#include <sys/stat.h>

#include <filesystem>
#include <regex>

#include "MenuReachTable.h"
#include "app/MainWindow.h"
#include "spectral/analyzer/SpectralCriteriaForm.h"
#include "support/FilesAndCommands.h"
#include "support/Harness.h"
#include "vcl/Application.h"

namespace fs = std::filesystem;

namespace {

std::vector<int> criteriaBars() {
  std::vector<int> positions;
  for (TTrackBar* bar : spectralCriteriaForm->bandTrackBars) positions.push_back(bar->Position());
  return positions;
}

// A window of pictures with none drawn, which shows nothing made.
bool leftEmpty(const std::string& window) {
  // Stays false for a window without a picture control, so madeSince can still report such a
  // window.
  bool pictures = false;
  for (TComponent* component : dynamic_cast<TForm*>(Application->findGlobal(window))->Components())
    if (auto* image = dynamic_cast<TImage*>(component)) {
      if (!image->Picture()->Bitmap()->Empty()) return false;
      pictures = true;
    }
  return pictures;
}

// Commands whose result is a line of the log (its beginning), a control of
// the main window that comes on screen, the box kept for a save item, or a
// window taken off the screen.
struct ResultShown {
  const char* logLine;
  const char* mainWindowControl;
  const char* saveOffered = nullptr;
  const char* windowClosed = nullptr;
};
const std::map<std::string, ResultShown> otherResults = {
    {"Close1", {"Free memory is:", nullptr}},
    {"CloseRGBComparisonFormandReset1", {nullptr, nullptr, nullptr, "RGBComparisonForm"}},
    {"ComputePearsonsCorrelationCoefficient1", {"Pearson's coefficient is:", nullptr}},
    {"OneIndependentVariable1", {"Coefficient of determination is:", nullptr}},
    {"TwoIndependentVariables1", {"b1 is: ", nullptr}},
    {"ThreeIndependentVariables1", {"The solution vector is", nullptr}},
    {"FourIndependentVariables1", {"The solution vector is", nullptr}},
    {"ComputeRunningAverage1", {nullptr, "resetButton"}},
    {"SubsetFourBands1", {nullptr, nullptr, "GeoTiff3"}},
    {"SubsetFiveBands1", {nullptr, nullptr, "GeoTiff3"}},
};

// The File | Save items that can be clicked.
std::set<std::string> savesOffered(const Harness& h) {
  // The item sits two levels below File: its parent is a submenu, whose own parent must be File1.
  return menuItemsWhere(h, [](const TMenuItem& item) {
    const TMenuItem* menu = item.Parent();
    return item.Enabled() && menu && menu->Parent() && menu->Parent()->Name() == "File1";
  });
}

}  // namespace

FileStamps fileStamps(const Harness& h) {
  FileStamps stamps;
  std::error_code error;
  // With an error_code a failure does not throw: the iterator becomes the end one, and the stamps
  // gathered so far are returned.
  for (fs::recursive_directory_iterator it(h.tempDir(), error), end; it != end; it.increment(error)) {
    if (it->path().string().starts_with(h.scratchDir())) continue;
    struct stat s {};
    // Time in nanoseconds, size and inode: a file replaced by another of the same size can still
    // be told by its time or inode. 2 s and 5 ns make 2000000005.
    if (stat(it->path().c_str(), &s) == 0 && S_ISREG(s.st_mode))
      stamps[it->path().string()] = {int64_t(s.st_mtim.tv_sec) * 1000000000 + s.st_mtim.tv_nsec, s.st_size,
                                     uint64_t(s.st_ino)};
  }
  return stamps;
}

Made madeNow(const Harness& h) { return {windowPictures(), fileStamps(h)}; }

std::string madeSince(const Harness& h, const Made& then) {
  const Pictures pictures = windowPictures();
  // at() throws for a name it does not hold, so both snapshots need an entry for each window on
  // screen.
  for (const std::string& name : windowsOnScreen())
    if (pictures.at(name) != then.pictures.at(name) && !leftEmpty(name)) return "shows " + name;
  return fileStamps(h) != then.files ? "writes a file" : "";
}

RunStart runStartNow(const Harness& h) {
  return {madeNow(h), criteriaBars(), h.log().size(),
          menuItemsWhere(h, [](const TMenuItem& item) { return item.Enabled(); }), windowsOnScreen()};
}

std::string resultSince(const Harness& h, const std::string& item, const RunStart& start) {
  if (std::string made = madeSince(h, start.made); !made.empty()) return made;
  if (criteriaBars() != start.bars) return "moves the criteria bars";
  const auto other = otherResults.find(item);
  if (other == otherResults.end()) return "";
  // The save item must have come on during the run; one that was enabled at the start proves
  // nothing.
  if (other->second.saveOffered && savesOffered(h).count(other->second.saveOffered) &&
      !start.enabled.count(other->second.saveOffered))
    return std::string("offers ") + other->second.saveOffered;
  const std::vector<std::string>& log = h.log();
  // Earlier lines are passed over, since a previous run may have logged the same text.
  if (other->second.logLine)
    for (size_t i = start.logBefore; i < log.size(); ++i)
      if (log[i].starts_with(other->second.logLine)) return "logs \"" + log[i] + "\"";
  if (other->second.mainWindowControl &&
      dynamic_cast<TControl*>(h.main()->FindComponent(other->second.mainWindowControl))->Visible())
    return std::string("shows ") + other->second.mainWindowControl;
  if (other->second.windowClosed && start.windows.count(other->second.windowClosed) &&
      !windowsOnScreen().count(other->second.windowClosed))
    return std::string("closes ") + other->second.windowClosed;
  return "";
}

std::string withoutSaveCount(const std::string& text) {
  // "saved12_b.tif" becomes "saved#_b.tif", so runs with different save counts compare equal. The
  // patterns are static, so they are compiled once.
  static const std::regex count("saved[0-9]+"), memory("Free memory is: [0-9]+");
  return std::regex_replace(std::regex_replace(text, count, "saved#"), memory, "Free memory is: #");
}

void RunWatch::begin() {
  earlyEnds_ = Application->earlyEnds();
  messages_ = h_.messages.size();
  logged_ = h_.log().size();
  modal_ = h_.modalForms.size();
  files_ = fileStamps(h_);
  picturesBefore_ = windowPictures();
}

RunSeen RunWatch::seen() const {
  RunSeen run;
  run.endedEarly = Application->earlyEnds() != earlyEnds_;
  for (size_t i = messages_; i < h_.messages.size(); ++i) run.told.push_back(withoutSaveCount(h_.messages[i].text));
  const std::vector<std::string>& log = h_.log();
  for (size_t i = logged_; i < log.size(); ++i)
    if (!log[i].starts_with("Elapsed processing time")) run.logged.push_back(withoutSaveCount(log[i]));
  for (size_t i = modal_; i < h_.modalForms.size(); ++i) run.forms.insert(h_.modalForms[i]);
  run.pictures = windowPictures();
  // New files and files with a changed stamp are kept. The multimap holds saved3.tif and
  // saved4.tif of one run as two entries under saved#.tif.
  for (const auto& [path, stamp] : fileStamps(h_)) {
    const auto then = files_.find(path);
    if (then == files_.end() || then->second != stamp)
      run.files.emplace(withoutSaveCount(path.substr(path.find_last_of('/') + 1)), readBytes(path));
  }
  return run;
}
