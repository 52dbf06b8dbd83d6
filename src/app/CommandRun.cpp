#include "app/CommandRun.h"

#include <algorithm>
#include <memory>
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
        earlyEnds_(Application->earlyEnds()) {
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
    lies_();
  }

 private:
  inline static const std::set<const TControl*> noControls = {};
  TMainWindow& w_;
  SessionRecord session_;
  std::set<const void*> arrays_;
  std::function<void()> lies_;
  int earlyEnds_;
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
  // An item that answers while another command runs (File | Exit) leaves
  // that command's session as it stands.
  static int depth = 0;
  struct Nested {
    Nested() { ++depth; }
    ~Nested() { --depth; }
  } nested;
  // Another command ends a wait: what the waiting run did is kept.
  if (depth == 1) waiting = Waiting{};
  // Every command, an open among them, starts from the files as they were
  // opened, whatever the command before it moved.
  if (depth == 1 && item != "Close1" && item != "Exit1") w.putBackOpenedFiles();
  if (setsTheMenus(item)) {
    command();
    return;
  }
  auto run = std::make_unique<RunRecord>(w);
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
  if (form.form && form.form->Visible()) waiting = {std::move(run), form.form, std::move(form.release)};
}
