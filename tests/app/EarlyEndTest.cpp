// A run that ends before its result gives the session back as it was and
// says why. Every command of the menu is run in each way it can end early:
// with files of another kind in its slots (the table's own small files,
// whose sizes many commands refuse; the other bit depth; PNG files where
// TIFF files go; an HDF file of no known product; gray TIFF files where
// pictures, bundles, HDF products, spectral libraries and elevation cells
// go), with number boxes holding text that is no number, with every dialog
// cancelled (a form's Cancel button, a save dialog's Cancel, No to a
// question), with its forms closed by their close box or Escape, the forms
// it waits in too (the subset form, the registration form, the Point
// Spectrum Form), with no points given to the registration form, and, for
// the Help pages, with no program to show them; a few commands also after
// another's early end, or with files no row takes. A run shows a result
// when a window on screen holds a picture it did not hold (not an empty
// one), a file is written, a result line is logged, a criteria bar moves or
// a result control comes up; what a run waiting in a form shows before
// that form is closed is its input. Closing a form the run waits in, or a
// form's close box where it has a Cancel, ends the run: nothing is made
// after it, and nothing is told after a dialog is cancelled: nothing failed.
// A form whose closing is its OK goes on as OK. A run without a result says
// why in a message, unless the user cancelled it, takes its windows off the
// screen and leaves the menus, every form (the main window's controls among
// them), the session's values, the files in their slots, the file counter
// and its box as they were. Run again at once, it does what it did; File |
// Open of one more file then puts that file in the next slot. The whole
// table runs with Information Messages off and again on, as the program
// starts.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QtTest/QTest>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "CommandSights.h"
#include "RunResults.h"
#include "SessionValues.h"
#include "WindowPictures.h"
#include "app/MainMenuTable.h"
#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/ImageForm5.h"
#include "display/RGBForm.h"
#include "display/ResampleInputBox.h"
#include "formats/l1g/L1GDataEntryForm.h"
#include "geometry/RegistrationForm.h"
#include "geometry/SubsetDataEntryForm.h"
#include "spectral/points/SpectralForm.h"
#include "support/FileBytes.h"
#include "support/FormStates.h"

namespace {

namespace fs = std::filesystem;

struct WrongKind {
  const char* name;
  std::map<std::string, std::string> replaced;  // file kind -> the kind put in its place
};

const WrongKind wrongKinds[] = {
    {"the table's files", {}},
    {"the other bit depth", {{"gray8", "gray16"}, {"gray16", "gray8"}, {"gray8x2", "gray16x2"}}},
    {"PNG files", {{"gray8", "png"}, {"gray16", "png"}, {"rgb", "png"}, {"float32", "png"}, {"gray8x2", "png"}}},
    {"an HDF file of no known product", {{"gray8", "hdf"}, {"gray16", "hdf"}, {"chunky5x16", "hdf"}}},
    {"TIFF files for pictures, bundles and other files",
     {{"bmp", "gray8"}, {"jpg", "gray8"}, {"png", "gray8"}, {"rgb", "gray8"}, {"hdf", "gray16"},
      {"text", "gray8"}, {"planar4", "gray8"}, {"planar6", "gray8"}, {"planar8", "gray8"},
      {"chunky4", "gray8"}, {"chunky5x16", "gray16"}, {"float32", "gray8"}, {"n34w120", "gray16"}}},
};

// The files spec with each kind replaced.
std::string replacedKinds(const std::string& spec, const std::map<std::string, std::string>& replaced) {
  std::string out;
  for (size_t start = 0; start <= spec.size();) {
    const size_t end = std::min(spec.find('+', start), spec.size());
    const std::string part = spec.substr(start, end - start);
    const size_t star = part.find('*');
    const std::string kind = part.substr(0, star);
    const auto to = replaced.find(kind);
    out += (out.empty() ? "" : "+") + (to == replaced.end() ? kind : to->second) +
           (star == std::string::npos ? "" : part.substr(star));
    start = end + 1;
  }
  return out;
}

// Number boxes given text that is no number.
struct RefusedValue {
  const char* item;
  const char* form;
  const char* control;
};

const RefusedValue refusedValues[] = {
    {"FixedKernelSize51", "Form40", "kernelSizeComboBox"},
    {"VariableKernelSize1", "Form40", "kernelSizeComboBox"},
    {"N2DImageTransform1", "Form39", "scaleFactorComboBox"},
    {"MagnitudeFilter1", "Form39", "scaleFactorComboBox"},
    {"AdjustableGaussianLowPassFilter1", "Form39", "scaleFactorComboBox"},
    {"OneIndependentVariable1", "DataEntryForm", "linearRegressionComboBox"},
    {"CalibrateWorldView2Band1", "Form27", "Edit1"},
    {"CalibrateEO1ALIBand1", "Form27", "Edit2"},
};

// Runs with files no row takes, or after another command ended early.
struct OtherRun {
  const char* item;
  const char* files;
  const char* before;  // as the row's
  const char* what;
  std::function<void(TForm*)> typed = {};  // what the person types into the forms before OK
};

const OtherRun otherRuns[] = {
    {"DisplayOneFile", "l1gBare", "", "an L1G band without its metadata file, 150 x 200 typed",
     [](TForm* form) {
       if (form != L1GDataEntryForm) return;
       L1GDataEntryForm->lengthEditBox->typeText("150");
       L1GDataEntryForm->widthEditBox->typeText("200");
     }},
    {"XIONGAlgorithm", "gray8*2", "PanSharpenfromRGBComposite1", "Pan Sharpen from RGB Composite ended early first"},
};

// File | Open, Close and Exit set the menus themselves.
bool setsTheMenus(const std::string& item) {
  return item == "Open1" || item == "Close1" || item == "CloseRGBComparisonFormandReset1" || item == "Exit1";
}

// How the user answers what the run asks.
enum class Ending {
  answered,   // OK, a file name, the subset box, the registration form's Enter
  cancelled,  // Cancel buttons (the close box where there is none), Cancel in save dialogs, No
  closed,     // forms closed by their close box; a form waited in by Escape when run again
};

// What the next step of the session relies on.
struct SessionView {
  std::set<std::string> enabled;
  std::vector<std::string> slotFiles;
  int fileCounter = 0;
  std::string counterBox;
  std::map<std::string, std::string> mainWindowControls;  // each shown or not, enabled or not, ticked or not
  bool operator==(const SessionView&) const = default;
};

std::string controlState(const TControl& control) {
  std::string state = control.Visible() ? "shown" : "hidden";
  state += control.Enabled() ? ", enabled" : ", disabled";
  if (const auto* box = dynamic_cast<const TCheckBox*>(&control)) state += box->Checked() ? ", ticked" : ", unticked";
  if (const auto* radio = dynamic_cast<const TRadioButton*>(&control))
    state += radio->Checked() ? ", ticked" : ", unticked";
  return state;
}

SessionView sessionView(const Harness& h) {
  SessionView v;
  v.enabled = menuItemsWhere(h, [](const TMenuItem& item) { return item.Enabled(); });
  const TMainWindow& w = *h.main();
  for (int k = 0; k < Session::slotCount; ++k) v.slotFiles.push_back(w.fileNameSlots[k] + " " + w.extensionSlots[k]);
  v.fileCounter = w.fileCounter;
  v.counterBox = w.fileCounterTextBox->Caption();
  for (TComponent* component : w.Components())
    if (auto* control = dynamic_cast<TControl*>(component)) v.mainWindowControls[control->Name()] = controlState(*control);
  return v;
}

// How after differs from before, in words ("" when alike).
std::string differences(const SessionView& before, const SessionView& after) {
  std::string lost, gained, said;
  for (const std::string& name : before.enabled)
    if (!after.enabled.count(name)) lost += " " + name;
  for (const std::string& name : after.enabled)
    if (!before.enabled.count(name)) gained += " " + name;
  if (!lost.empty()) said += " leaves disabled" + lost + ";";
  if (!gained.empty()) said += " leaves enabled" + gained + ";";
  for (size_t k = 0; k < before.slotFiles.size(); ++k)
    if (before.slotFiles[k] != after.slotFiles[k])
      said += " slot " + std::to_string(k + 1) + " holds \"" + after.slotFiles[k] + "\", not \"" + before.slotFiles[k] + "\";";
  if (before.fileCounter != after.fileCounter)
    said += " file counter " + std::to_string(after.fileCounter) + ", not " + std::to_string(before.fileCounter) + ";";
  if (before.counterBox != after.counterBox)
    said += " counter box \"" + after.counterBox + "\", not \"" + before.counterBox + "\";";
  for (const auto& [name, state] : before.mainWindowControls)
    if (after.mainWindowControls.at(name) != state)
      said += " main window's " + name + " " + after.mainWindowControls.at(name) + ", not " + state + ";";
  return said;
}

// The forms a run waits in: for the subset box, the registration's points,
// the point spectra's picks.
std::vector<TForm*> formsRunsWaitIn() { return {Form10, Form31, spectralForm}; }

// Answers with a count of what it cancelled, and notes for each message how
// many forms had been shown modally before it.
class EndingHarness : public SightHarness {
 public:
  Ending ending = Ending::answered;
  size_t formsAnswered = 0;   // the run's first forms answered all the same
  size_t runForms = 0;        // forms the run has shown
  int cancelled = 0;          // dialogs cancelled or closed, questions answered No
  int cancelledAtStart = 0;   // as the run started
  bool closeDiffers = false;  // a form came up whose Cancel is not its close box
  bool escapeTurn = false;    // a form waited in is closed by Escape, not its close box
  std::map<size_t, size_t> modalsBeforeMessage;  // by the message's index
  // What the run had made when it was first cancelled, where that ends it:
  // a form it waits in closed, or a form closed by its close box that has
  // a Cancel, which the close box does.
  std::optional<Made> atFirstCancel;
  std::string firstCancelled;
  // The messages given when the run's first dialog was cancelled, and that dialog.
  size_t messagesAtCancel = 0;
  std::string cancelledFirst;

  EndingHarness() {
    answerFirst = [this](TForm* form) { return answered(form); };
  }
  std::function<TModalResult(TForm*)> refusing;  // types into a form before it is answered

  int messageBox(const std::string& text, const std::string& caption, int flags) override {
    modalsBeforeMessage[messages.size()] = modalForms.size();
    const int answer = SightHarness::messageBox(text, caption, flags);
    const int buttons = flags & 0xF;
    if (ending == Ending::answered || formsAnswered > 0 || buttons == MB_OK) return answer;
    noteCancel();
    return buttons == MB_OKCANCEL ? IDCANCEL : IDNO;
  }
  bool executeSaveDialog(TSaveDialog* dialog) override {
    if (cancels) noteCancel();
    return SightHarness::executeSaveDialog(dialog);
  }

  // The form a run left waiting, ended as the ending says (the
  // registration form answered by Enter with no points): true when it was.
  bool endWaitingForm() {
    TForm* form = waitingForm();
    if (!form) return false;
    if (ending == Ending::answered) {
      if (form != Form31) return false;
      Form31->Button1->Click();
    } else {
      noteCancel(form->Name(), true);
      closeDiffers = true;
      TButton* cancel = shownCancel(*form);
      if (ending == Ending::cancelled && cancel) {
        cancel->Click();
      } else if (ending == Ending::closed && escapeTurn) {
        QTest::keyClick(form->widget()->windowHandle(), Qt::Key_Escape);
      } else {
        QCloseEvent close;
        QApplication::sendEvent(form->widget(), &close);
      }
    }
    Application->ProcessMessages();
    return true;
  }

  // A run starts: nothing cancelled yet.
  void startRun() {
    shownAtStart.clear();
    for (TForm* form : formsRunsWaitIn())
      if (form->Visible()) shownAtStart.insert(form);
    runForms = 0;
    cancelledAtStart = cancelled;
    atFirstCancel.reset();
  }

 private:
  // A form the run showed and left up for the person (one left from an
  // earlier command is not the run's).
  TForm* waitingForm() const {
    for (TForm* form : formsRunsWaitIn())
      if (form->Visible() && !shownAtStart.count(form)) return form;
    return nullptr;
  }

  std::set<TForm*> shownAtStart;

  // A dialog cancelled, closed or answered No; what the run had made when
  // the first of them ends it.
  void noteCancel(const std::string& what = "", bool ends = false) {
    if (cancelled++ != cancelledAtStart) return;
    messagesAtCancel = messages.size();
    cancelledFirst = what.empty() ? "a question or a save dialog" : what;
    if (!ends) return;
    atFirstCancel = madeNow(*this);
    firstCancelled = what;
  }

  TModalResult answered(TForm* form) {
    const size_t index = runForms++;
    if (refusing) return refusing(form);
    if (ending == Ending::answered || index < formsAnswered) return mrNone;
    TButton* cancel = shownCancel(*form);
    const bool closeBox = form->BorderIcons() & biSystemMenu;
    closeDiffers |= cancel && closeBox;
    const bool pressCancel = cancel && (ending == Ending::cancelled || !closeBox);
    // A form whose closing is its OK is read as closed: no cancel.
    if (pressCancel || !form->ClosingGoesOn) noteCancel(form->Name(), cancel && !pressCancel);
    if (pressCancel) {
      cancel->Click();
    } else {
      QCloseEvent close;  // as the window manager closes it
      QApplication::sendEvent(form->widget(), &close);
    }
    return form->ModalResult() != mrNone ? form->ModalResult() : mrCancel;
  }

};

// One run's view: what it may show and what it leaves of the session.
struct RunView {
  SessionView session;
  StateView forms;  // every form, the log left out
  std::map<std::string, std::string> values;  // the session's
  std::set<std::string> windows;
  RunStart start;  // to tell what the run made
  size_t messagesBefore = 0, modalsBefore = 0;
  int cancelledBefore = 0;
  bool openOffered = false;
  int earlyEndsBefore = 0;  // the program's count of runs that ended early
};

StateView formsNow() { return allFormStates(MainWindow->Memo1); }

RunView viewNow(EndingHarness& h) {
  return {sessionView(h), formsNow(), sessionValues(*h.main()), windowsOnScreen(), runStartNow(h), h.messages.size(),
          h.modalForms.size(), h.cancelled, reachable(h, "Open1"), Application->earlyEnds()};
}

// Each key whose value differs, "key: was -> now", the first few.
template <class Map>
std::string changed(const Map& was, const Map& now) {
  std::string said;
  int listed = 0;
  for (const auto& [key, value] : was)
    if (const auto found = now.find(key); (found == now.end() || found->second != value) && listed++ < 6)
      said += "\n  " + key + ": " + value + " -> " + (found == now.end() ? "(gone)" : found->second);
  return said;
}

// What a run asked and told, to compare a run with the one before.
std::vector<std::string> asked(const EndingHarness& h, const RunView& v) {
  std::vector<std::string> steps;
  for (size_t i = v.messagesBefore; i < h.messages.size(); ++i) steps.push_back("message: " + h.messages[i].text);
  for (size_t i = v.modalsBefore; i < h.modalForms.size(); ++i) steps.push_back("form: " + h.modalForms[i]);
  return steps;
}

std::string listed(const std::vector<std::string>& steps) {
  std::string said;
  for (const std::string& step : steps) said += " [" + step + "]";
  return said.empty() ? " nothing" : said;
}

// A run that ended early: what it said and what it left.
void checkEarlyEnd(EndingHarness& h, const Reach& row, const RunView& v, const std::string& where,
                   std::set<std::string>& faults) {
  // The command's own hint, shown whatever the Information Messages say,
  // comes before its dialogs; the same text with nothing after it is a refusal.
  const std::string hint = std::string(row.first).starts_with("box: ") ? std::string(row.first).substr(5) : "";
  bool told = h.cancelled != v.cancelledBefore;
  for (size_t i = v.messagesBefore; i < h.messages.size(); ++i)
    told |= h.messages[i].text != hint || h.modalsBeforeMessage.at(i) == h.modalForms.size();
  if (Application->earlyEnds() == v.earlyEndsBefore)
    faults.insert(where + "ends without a result, and not as a run that ended early");
  if (!told) {
    const std::vector<std::string> log = h.log();
    faults.insert(where + "ends without a result and without a word (the log ends \"" +
                  (log.size() > v.start.logBefore ? log.back() : std::string("(nothing logged)")) + "\")");
  }
  std::string left;
  for (const std::string& name : windowsOnScreen())
    if (!v.windows.count(name)) left += " " + name;
  if (!left.empty()) faults.insert(where + "ends without a result and leaves on screen" + left);
  const std::string changedSession = differences(v.session, sessionView(h));
  if (!changedSession.empty()) faults.insert(where + "ends without a result and" + changedSession);
  if (const std::string forms = changed(v.forms, formsNow()); !forms.empty())
    faults.insert(where + "ends without a result and leaves forms otherwise:" + forms);
  if (const std::string values = changed(v.values, sessionValues(*h.main())); !values.empty())
    faults.insert(where + "ends without a result and leaves session values otherwise:" + values);
}

// The run, and when it ended early, the same command again at once, as a
// user who reads the message may do: it asks and tells the same and ends
// the same way; then one more file opened goes into the next slot. Returns
// how many forms the run showed.
size_t runTwice(EndingHarness& h, const Reach& row, RunView& view, const std::string& what,
                std::set<std::string>& faults) {
  const std::string where = std::string(row.item) + " with " + what + ": ";
  if (!h.run(row)) return 0;
  const size_t forms = h.runForms;
  // What the run shows before the form it waits in is closed is its input.
  const RunView waitStart = viewNow(h);
  const bool waited = h.endWaitingForm();
  if (h.atFirstCancel) {
    if (const std::string made = madeSince(h, *h.atFirstCancel); !made.empty())
      faults.insert(where + "goes on after " + h.firstCancelled + " is closed: it " + made);
  }
  // Nothing failed after a cancel: nothing is told.
  if (h.cancelled != view.cancelledBefore)
    for (size_t i = h.messagesAtCancel; i < h.messages.size(); ++i)
      faults.insert(where + "says \"" + h.messages[i].text + "\" after " + h.cancelledFirst + " is cancelled");
  if (!resultSince(h, row.item, (waited ? waitStart : view).start).empty()) return forms;
  checkEarlyEnd(h, row, view, where, faults);
  const RunView first = view;
  const std::vector<std::string> firstAsked = asked(h, first);
  if (reachable(h, row.item)) {
    view = viewNow(h);
    h.startRun();
    h.click(row.item);
    Application->ProcessMessages();
    h.escapeTurn = true;
    h.endWaitingForm();
    h.escapeTurn = false;
    if (const std::vector<std::string> again = asked(h, view); again != firstAsked)
      faults.insert(where + "run again, asks or tells" + listed(again) + " where the first time it asked or told" +
                    listed(firstAsked));
    else
      checkEarlyEnd(h, row, view, where + "run again, ", faults);
  }
  // One more file, of slot 1's kind under a new name.
  const int next = first.session.fileCounter + 1;
  if (!first.openOffered || next >= 12 || !reachable(h, "Open1")) return forms;
  const std::string held = h.main()->fileNameSlots[0];
  const std::string more = h.tempPath("onemore" + fs::path(held).extension().string());
  std::error_code error;
  if (!fs::copy_file(held, more, fs::copy_options::overwrite_existing, error)) return forms;
  h.open({more});
  if (h.main()->fileNameSlots[next] != more || h.main()->fileCounterTextBox->Caption() != std::to_string(next + 1))
    faults.insert(where + "File | Open of one more file puts it in slot " +
                  std::to_string(h.main()->fileCounter + 1) + " (counter box \"" +
                  h.main()->fileCounterTextBox->Caption() + "\"), not in slot " + std::to_string(next + 1));
  return forms;
}

// Each row runs a dozen times and more, its dialogs cancelled in turn: a
// part holds rows of about twenty files in all (the analyzers show a dialog
// a band).
std::vector<std::string> menuPartsByFiles() {
  return menuParts(20, [](const Reach& row) { return 1 + filesOf(row); });
}

// A part of the menu, with Information Messages on (the start-up state) or off.
struct MenuPart {
  std::string part;
  bool hints;
};

void PrintTo(const MenuPart& p, std::ostream* os) { *os << p.part << (p.hints ? " with hints" : " without hints"); }

std::vector<MenuPart> menuPartsWithHints() {
  std::vector<MenuPart> all;
  for (bool hints : {false, true})
    for (const std::string& part : menuPartsByFiles()) all.push_back({part, hints});
  return all;
}

class RunsEndingEarly : public ::testing::TestWithParam<MenuPart> {};

TEST_P(RunsEndingEarly, GiveTheSessionBackAsItWasAndSayWhy) {
  EndingHarness h;
  if (!GetParam().hints) ASSERT_TRUE(h.click("Off1"));
  RunView view;
  h.beforeCommand = [&] {
    view = viewNow(h);
    h.startRun();
  };
  std::set<std::string> faults;
  auto runAs = [&](const Reach& row, Ending ending, const std::string& what, size_t formsAnswered = 0) {
    SCOPED_TRACE(std::string(row.item) + " with " + what);
    h.ending = ending;
    h.formsAnswered = formsAnswered;
    h.cancels = ending != Ending::answered && formsAnswered == 0;
    return runTwice(h, row, view, what, faults);
  };
  const std::vector<const Reach*> rows = runnableRows(GetParam().part);
  for (const Reach* row : rows) {
    if (setsTheMenus(row->item)) {
      h.tally.skipped(row->item, "File | Open, Close and Exit set the menus themselves: nothing to give back");
      continue;
    }
    if (std::string(row->files) == "none") {
      // A Help page that no program can show.
      if (!std::string(row->first).starts_with("shell: ")) {
        h.tally.skipped(row->item, "it takes no files and shows no page: no way to end it early");
        continue;
      }
      h.shellLaunchSucceeds = false;
      runAs(*row, Ending::answered, "no program to show the page");
      h.shellLaunchSucceeds = true;
      continue;
    }
    std::set<std::string> specs;
    size_t forms = 0;  // the forms a run with the table's files shows
    for (const WrongKind& kind : wrongKinds) {
      const std::string spec = replacedKinds(row->files, kind.replaced);
      if (!specs.insert(spec).second) continue;  // the same files as a kind before
      // A command that works on what another showed takes no files of its own.
      if (*row->before && !kind.replaced.empty()) {
        h.tally.skipped(std::string(row->item) + " with " + kind.name,
                        "it works on what the command before it showed: no files of its own to replace");
        continue;
      }
      Reach r = *row;
      r.files = spec.c_str();
      const size_t shown = runAs(r, Ending::answered, kind.name + (" (" + spec + ")"));
      if (kind.replaced.empty()) forms = shown;
    }
    h.closeDiffers = false;
    runAs(*row, Ending::cancelled, "every dialog cancelled");
    if (h.closeDiffers)
      runAs(*row, Ending::closed, "every form closed by its close box or Escape");
    else
      h.tally.skipped(std::string(row->item) + " with every form closed by its close box or Escape",
                      "no form of the run has a close box beside its Cancel: the cancelled run is that run");
    for (size_t answered = 1; answered < forms; ++answered)
      runAs(*row, Ending::cancelled, "form " + std::to_string(answered + 1) + " cancelled", answered);
  }
  for (const OtherRun& other : otherRuns) {
    const Reach& row = rowOf(other.item);
    if (std::find(rows.begin(), rows.end(), &row) == rows.end()) continue;
    Reach r = row;
    r.files = other.files;
    r.before = other.before;
    h.refusing = [&](TForm* form) {
      if (other.typed) other.typed(form);
      return mrNone;
    };
    runAs(r, Ending::answered, other.what);
    h.refusing = nullptr;
  }
  for (const RefusedValue& refused : refusedValues) {
    const Reach& row = rowOf(refused.item);
    if (std::find(rows.begin(), rows.end(), &row) == rows.end()) continue;
    h.refusing = [&](TForm* form) {
      if (form->Name() != refused.form) return mrNone;
      TComponent* box = form->FindComponent(refused.control);
      if (auto* combo = dynamic_cast<TComboBox*>(box)) combo->setText("abc");
      if (auto* edit = dynamic_cast<TEdit*>(box)) edit->setText("abc");
      return mrNone;
    };
    runAs(row, Ending::answered, std::string("\"abc\" in ") + refused.control);
    h.refusing = nullptr;
  }
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

INSTANTIATE_TEST_SUITE_P(Menu, RunsEndingEarly, ::testing::ValuesIn(menuPartsWithHints()),
                         [](const ::testing::TestParamInfo<MenuPart>& info) {
                           return info.param.part + (info.param.hints ? "_hintsOn" : "_hintsOff");
                         });

// What a run made: the windows' pictures, the messages and log lines it gave
// (the elapsed time and the save dialog's numbered names left out), and the
// files written, by name and content.
struct RunMade {
  Pictures pictures;
  std::vector<std::string> told;
  std::map<std::string, std::string> files;
  bool operator==(const RunMade&) const = default;
};

// "saved2.tif" and "saved20-1.tif" as "saved.tif" and "saved0-1.tif".
std::string withoutSaveNumber(std::string text) {
  for (size_t at = text.find("saved"); at != std::string::npos; at = text.find("saved", at + 5)) {
    size_t digits = at + 5;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
    // The save dialog's number is one digit here; a tile's row and column follow it.
    text.erase(at + 5, std::min<size_t>(1, digits - at - 5));
  }
  return text;
}

RunMade madeBy(const Harness& h, size_t messagesBefore, size_t logBefore, const FileStamps& filesBefore) {
  RunMade made{windowPictures(), {}, {}};
  for (size_t i = messagesBefore; i < h.messages.size(); ++i) made.told.push_back("box: " + h.messages[i].text);
  const std::vector<std::string>& log = h.log();
  for (size_t i = logBefore; i < log.size(); ++i)
    if (!log[i].starts_with("Elapsed processing time")) made.told.push_back(withoutSaveNumber(log[i]));
  for (const auto& [name, stamp] : fileStamps(h))
    if (filesBefore.find(name) == filesBefore.end() || filesBefore.at(name) != stamp) {
      const std::vector<uint8_t> bytes = readBytes(name);
      made.files[withoutSaveNumber(name)] = std::string(bytes.begin(), bytes.end());
    }
  return made;
}

struct OnlyOk {
  const char* item;
  const char* files;
  const char* form;
  bool goesOn;                           // its closing is its OK; else it ends the command
  std::function<void(TForm*)> shown = {};  // what the person sets in the form before closing it or OK
  bool resampled = false;                  // "Resample Grayscale Image" ticked after the files are opened
  const char* leftOnScreen = nullptr;      // a window its closing leaves shown where OK closes it
};

// Every number the end-member boxes of three end members take.
void typeEndMembers(TForm* form) {
  for (int row = 0; row < 6; ++row)
    for (int member = 0; member < 3; ++member)
      dynamic_cast<TEdit*>(form->FindComponent("Edit" + std::to_string(row) + std::to_string(member)))
          ->setText(std::to_string(0.1 * (row + 1) + 0.2 * member).substr(0, 4));
}

const OnlyOk onlyOkForms[] = {
    // Read after they close, however they closed.
    {"computeNDVI", "gray8*3", "Form43", true},
    {"GrayscaleImage1", "gray8", "Form48", true},
    {"N2DImageTransform1", "gray8", "Form39", true},
    {"JPEGBMP1", "bmp", "imageProcessingInputBox", true},
    {"CreateGrayscaleTiles", "gray8", "Form32", true},
    {"DisplayOneFile", "aster", "Form49", true},
    {"DisplayOneFile", "modis", "Form50", true},
    {"SixDNBands", "gray8*7", "Form37", true},
    {"ThreeEndMembers1", "gray8*6", "Form41", true, typeEndMembers},
    {"ManualInput3", "gray16*4", "Form52", true},
    {"HormannDEMMethod", "rgb+gray16", "Form46", true},
    {"ShadowReduction", "rgb+gray16", "Form47", true},
    {"BandRatio", "gray8*2", "bandRatioForm", true},
    {"SPOTApproximateSurfaceReflectance", "gray8", "bandRatioForm", true},
    {"DarkAreaTechnique2", "gray8*3", "bandRatioForm", true},
    {"OneIndependentVariable1", "gray8*2", "DataEntryForm", true},
    {"GrayscaleImage2", "gray8", "gammaForm", true, {}, false, "thumbnailForm"},
    {"DisplayOneFile", "gray8", "ResampleInputBox", true,
     [](TForm*) { ResampleInputBox->resampleComboBox->pickItem(0); }, true},
    // Closed without OK, these end their command.
    {"BroveyTransform", "gray8*3+gray8x2", "PanSharpenForm", false},
    {"FixedKernelSize51", "gray8", "Form40", false},
};

void PrintTo(const OnlyOk& c, std::ostream* os) { *os << c.item << " closing " << c.form; }

class FormsWithOnlyOk : public ::testing::TestWithParam<OnlyOk> {};

// A form with only OK closed by a real close event (its close box, or the
// window manager's close where it shows none): where its command reads it
// after it closes, the command goes on with the values shown and makes and
// tells what OK makes and tells, and the run did not end early; the
// pan-sharpening count form and the PSF parameters end their command:
// nothing is drawn and the session is as before the run.
TEST_P(FormsWithOnlyOk, ClosedGoOnAsOkOrEndTheirCommand) {
  const OnlyOk& c = GetParam();
  SightHarness h;
  ASSERT_TRUE(h.click("Off1"));
  if (c.resampled)
    h.afterOpen = [&h] {
      TCheckBox* box = h.main()->resamplingCheckBox;
      if (box->Enabled() && box->Visible() && !box->Checked()) box->Click();
    };
  bool close = true, shown = false;
  h.answerFirst = [&](TForm* form) {
    if (c.shown && form->Name() == c.form) c.shown(form);
    if (!close || form->Name() != c.form) return mrNone;
    shown = true;
    QCloseEvent closeBox;
    QApplication::sendEvent(form->widget(), &closeBox);
    return form->ModalResult();
  };
  SessionView before;
  size_t messages = 0, lines = 0;
  int earlyEnds = 0;
  Made then;
  h.beforeCommand = [&] {
    before = sessionView(h);
    messages = h.messages.size();
    lines = h.log().size();
    then = madeNow(h);
    earlyEnds = Application->earlyEnds();
  };
  Reach row = rowOf(c.item);
  row.files = c.files;
  ASSERT_TRUE(h.run(row));
  ASSERT_TRUE(shown) << c.form << " is not shown";
  RunMade closed = madeBy(h, messages, lines, then.files);
  // The window the closing leaves on screen, where OK closes it.
  auto leftShown = [&c] {
    return c.leftOnScreen && dynamic_cast<TForm*>(Application->findGlobal(c.leftOnScreen))->Visible();
  };
  EXPECT_EQ(leftShown(), c.leftOnScreen != nullptr);
  if (c.leftOnScreen) closed.pictures.erase(c.leftOnScreen);
  if (!c.goesOn) {
    EXPECT_GT(Application->earlyEnds(), earlyEnds) << "the run is not known to have ended early";
    EXPECT_EQ(differences(before, sessionView(h)), "");
    EXPECT_EQ(madeSince(h, then), "");
    return;
  }
  EXPECT_EQ(Application->earlyEnds(), earlyEnds) << "closing " << c.form << " ended the run early";
  close = false;
  ASSERT_TRUE(h.run(row));
  RunMade answered = madeBy(h, messages, lines, then.files);
  EXPECT_FALSE(leftShown());
  if (c.leftOnScreen) answered.pictures.erase(c.leftOnScreen);
  EXPECT_EQ(closed.told, answered.told);
  EXPECT_TRUE(closed.pictures == answered.pictures) << "the windows show otherwise than after OK";
  EXPECT_TRUE(closed.files == answered.files) << "the files written differ from OK's";
}

INSTANTIATE_TEST_SUITE_P(Table, FormsWithOnlyOk, ::testing::ValuesIn(onlyOkForms),
                         [](const ::testing::TestParamInfo<OnlyOk>& info) {
                           return std::string(info.param.item) + "_" + info.param.form;
                         });

}  // namespace

// Three bands open, Calibrate WorldView2Band cancelled: the session still
// holds the three, and the file opened next is band 4.
TEST(CancelledCalibration, KeepsTheBandsAndTheNextFileIsTheFourth) {
  SightHarness h;
  const std::vector<std::string> files = reachFiles(h, "gray16*4", sightPicture);
  ASSERT_TRUE(h.open({files[0], files[1], files[2]}));
  h.answerFirst = [](TForm* form) {
    for (TComponent* c : form->Components())
      if (auto* button = dynamic_cast<TButton*>(c); button && button->Visible() && button->Caption() == "Cancel")
        button->Click();
    return mrCancel;
  };
  ASSERT_TRUE(h.click("CalibrateWorldView2Band1"));
  ASSERT_EQ(h.modalForms, std::vector<std::string>{"Form27"});
  EXPECT_TRUE(reachable(h, "Open1"));
  EXPECT_EQ(h.main()->fileCounterTextBox->Caption(), "3");
  ASSERT_TRUE(h.open({files[3]}));
  EXPECT_TRUE(h.logContains("Band 4 is: " + files[3]));
  EXPECT_EQ(h.main()->fileCounterTextBox->Caption(), "4");
  for (int k = 0; k < 4; ++k) EXPECT_EQ(h.main()->fileNameSlots[k], files[size_t(k)]) << "slot " << k + 1;
}
