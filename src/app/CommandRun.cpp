#include "app/CommandRun.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/MainWindow.h"
#include "display/PictureTurns.h"
#include "session/SessionRecord.h"
#include "vcl/FormRecord.h"

namespace {

// File | Open, Close and Exit set the menus themselves; the batch entries
// hand the session to the batch form, and what runs there is their result.
bool setsTheMenus(const std::string& item) {
  static const std::set<std::string> items = {"Open1",
                                              "Close1",
                                              "CloseRGBComparisonFormandReset1",
                                              "Exit1",
                                              "SubsetSixBands2",
                                              "BatchProcessPanSharpenFiles1",
                                              "BatchProcessFiveFiles1",
                                              "BatchProcessFiveFilesAJISANEAlgorithm1",
                                              "BatchProcessRGBTrueColorCompositeETM1",
                                              "BatchProcess1",
                                              "BatchProcess2"};
  return items.count(item) != 0;
}

// The band slots' file names and extensions.
struct SlotNames {
  std::array<std::string, TMainWindow::slotCount> names, extensions;
  explicit SlotNames(const TMainWindow& w) {
    std::copy_n(w.fileNameSlots, names.size(), names.begin());
    std::copy_n(w.extensionSlots, extensions.size(), extensions.begin());
  }
  bool sameAt(const TMainWindow& w, size_t slot) const {
    return w.fileNameSlots[slot] == names[slot] && w.extensionSlots[slot] == extensions[slot];
  }
};

// Commands that read a band through another slot move the files' names
// there and leave them so. The next run reads the files as they were
// opened: a slot that still holds what the last finished run left gets
// back what it held before that run. The point spectra's moved names are
// kept for their form, which puts them in order itself.
struct LastRunsSlots {
  std::optional<SlotNames> before, left;
};
LastRunsSlots lastRunsSlots;

void putBackNamesMovedByLastRun(TMainWindow& w) {
  if (!lastRunsSlots.left || w.namesPastPanSlot) return;
  const SlotNames& before = *lastRunsSlots.before;
  for (size_t slot = 0; slot < before.names.size(); ++slot)
    if (lastRunsSlots.left->sameAt(w, slot)) {
      w.fileNameSlots[slot] = before.names[slot];
      w.extensionSlots[slot] = before.extensions[slot];
    }
}

// What a command may change of the session, taken as it begins: every form
// (the main window's log keeps what it logged), the session's values, the
// band arrays in the slots and how the pictures lie.
class RunRecord {
 public:
  explicit RunRecord(TMainWindow& w)
      : w_(w),
        session_(w),
        arrays_(w.slotArrays()),
        lies_(recordPictureLies()),
        earlyEnds_(Application->earlyEnds()),
        lastRunsSlots_(lastRunsSlots) {
    const std::set<const TControl*> log = {w.Memo1};
    for (TForm* form : Application->forms()) forms_.emplace_back(form, form->record(form == &w ? log : noControls));
  }

  bool endedEarly() const { return Application->earlyEnds() != earlyEnds_; }

  void giveBack() {
    w_.releaseSlotArrays(arrays_);
    // The windows the command showed go before those it hid come back; the
    // session's values last, whatever the windows' closing set.
    for (bool shownThen : {false, true})
      for (const auto& [form, record] : forms_)
        if (record->visible == shownThen) form->restoreRecord(*record);
    session_.putBack(w_);
    lastRunsSlots = lastRunsSlots_;
    lies_();
  }

 private:
  inline static const std::set<const TControl*> noControls = {};
  TMainWindow& w_;
  SessionRecord session_;
  std::set<const void*> arrays_;
  std::function<void()> lies_;
  int earlyEnds_;
  LastRunsSlots lastRunsSlots_;
  std::vector<std::pair<TForm*, std::unique_ptr<FormRecord>>> forms_;
};

// A run waiting in a form, and what its step was to work on.
struct Waiting {
  std::unique_ptr<RunRecord> run;
  TForm* form = nullptr;
  std::function<void()> release;
  bool stepDone = false;
};
Waiting named;    // the form the running command waits in (no run yet)
Waiting waiting;  // a run that waits in a form

void endEarly(RunRecord& run, const std::function<void()>& release) {
  if (release) release();
  run.giveBack();
}

// The form a run waits in has closed: the run ends with what its step made,
// or early.
void formClosed(TForm& form) {
  if (waiting.form != &form || form.Visible()) return;
  Waiting ended = std::exchange(waiting, Waiting{});
  if (ended.stepDone) return;
  EndCommandEarly();
  endEarly(*ended.run, ended.release);
}

bool showsCancel(const TForm& form) {
  for (TComponent* component : form.Components())
    if (auto* button = dynamic_cast<TButton*>(component); button && button->Cancel && button->Showing()) return true;
  return false;
}

// The closing of a form a run may wait in, however it comes; the step that
// closes it is judged once it has ended. Escape presses its Cancel, or
// closes it as its close box does.
void watchClosing(TForm& form) {
  static std::set<TForm*> watched;
  if (!watched.insert(&form).second) return;
  form.OnHide = [&form, hidden = form.OnHide](TObject* sender) {
    if (hidden) hidden(sender);
    if (waiting.form == &form) Application->afterCommand([&form] { formClosed(form); });
  };
  form.OnKeyPress = [&form, pressed = form.OnKeyPress](TObject* sender, char& key) {
    if (pressed) pressed(sender, key);
    if (key != VK_ESCAPE || waiting.form != &form || Application->commandRunning() || showsCancel(form)) return;
    key = 0;
    form.Close();
  };
}

}  // namespace

const char* const notTiffOrL1gInput =
    "Input files are not acceptable TIFF or L1G format.  You may have input the wrong format or the file bit count "
    "may be incompatible with your menu selection.";
const char* const notSixteenBitInput = "Unable to read a 16-bit band file.  Check your input files.";
const char* const onlyTiffInput = "This utility can only compute TIFF format images.";
const char* const notAcceptableFileType = "Not an acceptable file type.";

bool readOrSay(const std::function<bool()>& read, const std::string& why) {
  const int told = Application->messageBoxesShown();
  if (read()) return true;
  if (Application->messageBoxesShown() == told)
    Refuse(why);
  else
    EndCommandEarly();
  return false;
}

void awaitForm(TForm& form, std::function<void()> release) {
  watchClosing(form);
  named.form = &form;
  named.release = std::move(release);
}

void awaitedStepDone() { waiting.stepDone = true; }

void runMenuCommand(TMainWindow& w, const std::string& item, const std::function<void()>& command) {
  // Another command ends a wait: what the waiting run did is kept.
  waiting = Waiting{};
  if (setsTheMenus(item)) {
    // A file opened goes where the names stand; anything else starts anew.
    if (item != "Open1") lastRunsSlots = {};
    command();
    return;
  }
  auto run = std::make_unique<RunRecord>(w);
  putBackNamesMovedByLastRun(w);
  const SlotNames found(w);
  named = Waiting{};
  try {
    command();
  } catch (...) {
    // A command stopped by an error it did not catch has ended early too.
    EndCommandEarly();
    endEarly(*run, std::exchange(named, Waiting{}).release);
    throw;
  }
  Waiting form = std::exchange(named, Waiting{});
  if (run->endedEarly()) {
    endEarly(*run, form.release);
    return;
  }
  lastRunsSlots = {found, SlotNames(w)};
  if (form.form && form.form->Visible()) waiting = {std::move(run), form.form, std::move(form.release)};
}
