// Every ordered pair of commands that share a dialog, a command and itself
// among them, on the second one's files and without File | Close between
// them. The first runs with every control of each dialog it shows moved to
// an end and ends early, in turn each way it can: Cancel on each of its
// dialogs, its close box, Escape, "abc" typed in its number boxes. Then
// every form (ticks, positions, texts, picks, pictures, what is on screen,
// where the focus is) and the session's values are as they were before it,
// and the second asks, tells, logs, shows and writes what it does on a
// fresh start of those files. A dialog shown by more than twenty commands
// pairs each of them with itself and the three after it in its list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QtTest/QTest>
#include <algorithm>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "CommandSights.h"
#include "SessionValues.h"
#include "SharedDialogTable.h"
#include "WindowPictures.h"
#include "app/MainWindow.h"
#include "classify/KMeansLibrary.h"
#include "geometry/SubsetDataEntryForm.h"
#include "geometry/SubsetDialog.h"
#include "support/FormStates.h"

namespace {

enum class Way { cancel, closeBox, escape, typedText };

struct Ending {
  Way way;
  size_t form;  // the dialog of the run it ends at (the ones before answered OK)
};

std::string named(const Ending& e) {
  static const char* const ways[] = {"Cancel", "the close box", "Escape", "\"abc\" typed"};
  return std::string(ways[int(e.way)]) + " on its dialog " + std::to_string(e.form + 1);
}

bool onView(const TControl* control) {
  for (const TControl* c = control; c && c != control->ParentForm(); c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

// A person's choices at the far end of everything the dialog offers.
void moveEveryControl(TForm* form, bool toMaximum) {
  for (TComponent* component : form->Components()) {
    auto* control = dynamic_cast<TControl*>(component);
    if (!control || !onView(control)) continue;
    if (auto* bar = dynamic_cast<TTrackBar*>(control)) bar->setPosition(toMaximum ? bar->Max() : bar->Min());
    if (auto* box = dynamic_cast<TCheckBox*>(control)) box->setChecked(!box->Checked());
    if (auto* radio = dynamic_cast<TRadioButton*>(control); radio && !radio->Checked()) radio->setChecked(true);
    if (auto* edit = dynamic_cast<TEdit*>(control); edit && !edit->ReadOnly()) edit->typeText("7");
    if (auto* combo = dynamic_cast<TComboBox*>(control); combo && combo->Items()->Count() > 0)
      combo->pickItem(toMaximum ? combo->Items()->Count() - 1 : 0);
  }
}

void typeText(TForm* form) {
  for (TComponent* component : form->Components())
    if (auto* edit = dynamic_cast<TEdit*>(component); edit && onView(edit) && !edit->ReadOnly())
      edit->typeText("abc");
}

// The focus of every form on screen, by the control's name.
std::map<std::string, std::string> focusOfForms() {
  std::map<std::string, std::string> focus;
  for (TForm* form : Application->forms()) {
    if (!form->Visible()) continue;
    std::string where = "nowhere";
    for (TComponent* c : form->Components())
      if (auto* control = dynamic_cast<TControl*>(c);
          control && control->widget() && control->widget() == form->widget()->focusWidget())
        where = c->Name();
    focus[form->Name()] = where;
  }
  return focus;
}

// Everything an early end gives back; the log keeps what it logged.
struct Whole {
  StateView forms;
  std::map<std::string, std::string> session, focus;
};

Whole wholeNow(const Harness& h) {
  Whole w{allFormStates(), sessionValues(*h.main()), focusOfForms()};
  w.forms.erase("MainWindow.Memo1" + std::string(valueSuffix));
  return w;
}

template <class Map>
std::vector<std::string> changes(const Map& was, const Map& now) {
  std::vector<std::string> lines;
  for (const auto& [key, value] : was)
    if (const auto found = now.find(key); found == now.end() || found->second != value)
      lines.push_back(key + ": " + value + " -> " + (found == now.end() ? "(gone)" : found->second));
  for (const auto& [key, value] : now)
    if (!was.count(key)) lines.push_back(key + ": (none) -> " + value);
  return lines;
}

bool variesByRun(const std::string& line) {
  static const std::regex varying("Elapsed|[Mm]emory|Kb|seconds");
  return std::regex_search(line, varying);
}

// Records what a person meets in the second command's run.
class PairHarness : public SightHarness {
 public:
  std::vector<std::string> record;
  bool recording = false;
  bool ending = false;  // the first command's run, ended early
  Ending end{};
  size_t formsShown = 0;
  bool toMaximum = true;

  PairHarness() {
    answerFirst = [this](TForm* form) { return answerFirstCommand(form); };
  }
  int messageBox(const std::string& text, const std::string& caption, int flags) override {
    if (recording) record.push_back("box: " + inTestFolder(text));
    return SightHarness::messageBox(text, caption, flags);
  }
  TModalResult showModal(TForm* form) override {
    if (recording)
      for (const auto& [key, state] : formState(form)) record.push_back("dialog " + key + ": " + inTestFolder(state));
    return SightHarness::showModal(form);
  }

  // The run's files, windows and log from where it started.
  void recordResult(size_t logFrom) {
    const std::vector<std::string>& log = this->log();
    for (size_t i = logFrom; i < log.size(); ++i)
      if (!variesByRun(log[i])) record.push_back("log: " + inTestFolder(log[i]));
    for (const auto& [window, picture] : windowPictures())
      record.push_back("window " + window + ": " + std::to_string(picture));
  }

 private:
  // The test's folder and the numbers the harness gives the files saved.
  std::string inTestFolder(std::string text) const {
    for (size_t at; (at = text.find(tempDir())) != std::string::npos;) text.replace(at, tempDir().size(), "<tmp>");
    static const std::regex savedName("saved[0-9]+");
    return std::regex_replace(text, savedName, "saved#");
  }

  TModalResult answerFirstCommand(TForm* form) {
    if (!ending) return mrNone;
    const size_t index = formsShown++;
    moveEveryControl(form, toMaximum);
    if (index < end.form) return mrNone;
    form->Show();
    switch (end.way) {
      case Way::cancel:
        if (TButton* cancel = shownCancel(*form)) cancel->Click();
        break;
      case Way::closeBox: {
        QCloseEvent close;
        QApplication::sendEvent(form->widget(), &close);
        break;
      }
      case Way::escape:
        QTest::keyClick(form->widget()->windowHandle(), Qt::Key_Escape);
        break;
      case Way::typedText:
        typeText(form);
        form->Hide();
        return mrNone;
    }
    form->Hide();
    return form->ModalResult() != mrNone ? form->ModalResult() : mrCancel;
  }
};

// File | Close, File | Open of the files, then the steps ("A,B"); false
// when a step is refused.
bool reachSession(PairHarness& h, const char* files, const std::string& steps) {
  if (reachable(h, "Close1")) h.click("Close1");
  const std::vector<std::string> opened = reachFiles(h, files, sightPicture);
  if (!opened.empty() && !h.open(opened)) return false;
  return takeStepsBefore(h, steps);
}

// The command clicked on the session as it is, as SightHarness::run does
// after reaching its row.
void clickCommand(PairHarness& h, const Reach& row) {
  if (!reachable(h, row.item)) {
    h.record.push_back(std::string("refused: ") + row.item);
    return;
  }
  h.click(row.item);
  if (Form10->Visible()) {
    typePixelBox(2, 1, 12, 9);
    if (Form10->EnterButton->Enabled()) Form10->EnterButtonClick(nullptr);
  }
  Application->ProcessMessages();
}

// The second command after its steps, recorded as a person meets it.
void recordRun(PairHarness& h, const Reach& row) {
  h.record.clear();
  if (!takeStepsBefore(h, row.before)) {
    h.record.push_back(std::string("steps refused: ") + row.before);
    return;
  }
  const size_t logFrom = h.log().size();
  h.recording = true;
  clickCommand(h, row);
  h.recordResult(logFrom);
  h.recording = false;
}

struct Pair {
  std::string first, second;
};

// One dialog's pairs, a share of them: one process each.
struct Part {
  const SharedDialog* dialog;
  std::vector<Pair> pairs;
};

void PrintTo(const Part& p, std::ostream* os) { *os << p.dialog->form << " " << p.pairs.size() << " pairs"; }

std::vector<Part> parts() {
  std::vector<Part> all;
  for (const SharedDialog& d : sharedDialogs) {
    // The batch entries hand the session to the batch form: what runs there is theirs.
    if (d.form == "Form11") continue;
    std::vector<Pair> pairs;
    const size_t n = d.commands.size();
    for (size_t a = 0; a < n; ++a)
      for (size_t step = 0; step < n && (n <= 20 || step <= 3); ++step)
        pairs.push_back({d.commands[a], d.commands[(a + step) % n]});
    const size_t chunks = (pairs.size() + 29) / 30;
    for (size_t k = 0; k < chunks; ++k)
      all.push_back({&d, {pairs.begin() + long(pairs.size() * k / chunks),
                          pairs.begin() + long(pairs.size() * (k + 1) / chunks)}});
  }
  return all;
}

class EarlyEndPairs : public ::testing::TestWithParam<Part> {};

TEST_P(EarlyEndPairs, GiveEveryFormBackAndTheNextCommandRunsAsOnAFreshStart) {
  const Part& part = GetParam();
  PairHarness h;
  ASSERT_TRUE(h.click("Off1"));
  // The classifiers' random start the same in every run.
  setClusterSeedSource([] { return 1u; });
  auto* dialog = dynamic_cast<TForm*>(Application->findGlobal(part.dialog->form));
  ASSERT_NE(dialog, nullptr);
  // How many dialogs each first command shows on the files, answered OK.
  std::map<std::string, size_t> formsOf;
  std::map<std::string, size_t> endingsUsed;
  size_t pairIndex = 0;
  for (const Pair& pair : part.pairs) {
    SCOPED_TRACE(pair.first + " then " + pair.second);
    const Reach& first = rowOf(pair.first);
    const Reach& second = rowOf(pair.second);
    // Both run on the files the second takes, after the first's steps.
    const std::string session = std::string(second.files) + "|" + first.before;
    const std::string key = pair.first + "|" + session;
    if (!formsOf.count(key)) {
      if (!reachSession(h, second.files, first.before)) continue;
      const size_t before = h.modalForms.size();
      clickCommand(h, first);
      formsOf[key] = h.modalForms.size() - before;
    }
    std::vector<Ending> endings = {{Way::typedText, 0}};
    for (size_t f = 0; f < formsOf[key]; ++f)
      for (Way way : {Way::cancel, Way::closeBox, Way::escape, Way::typedText}) endings.push_back({way, f});
    const Ending end = endings[endingsUsed[key]++ % endings.size()];

    // The second command on a fresh start of the same files, after the
    // same steps. What a finished run accepted is kept, some of it past
    // File | Close (a "Retain Settings" ticked): it runs twice, and the
    // second run is the one compared, from the state its own run leaves.
    bool reached = true;
    for (int run = 0; run < 2 && reached; ++run)
      if ((reached = reachSession(h, second.files, first.before))) recordRun(h, second);
    if (!reached) continue;
    const std::vector<std::string> fresh = h.record;

    // The first command ended early, then the second.
    if (!reachSession(h, second.files, first.before)) continue;
    const Whole was = wholeNow(h);
    h.ending = true;
    h.formsShown = 0;
    h.end = end;
    h.toMaximum = pairIndex++ % 2 == 0;
    const int earlyEnds = Application->earlyEnds();
    clickCommand(h, first);
    h.ending = false;
    if (Application->earlyEnds() == earlyEnds) continue;  // it went on: what it accepted is kept
    const Whole now = wholeNow(h);
    for (const auto& [what, was_, now_] : {std::tuple{"form", &was.forms, &now.forms},
                                          std::tuple{"session value", &was.session, &now.session},
                                          std::tuple{"focus", &was.focus, &now.focus}})
      for (const std::string& change : changes(*was_, *now_))
        ADD_FAILURE() << pair.first << " ended by " << named(end) << " leaves " << what << " " << change;

    recordRun(h, second);
    if (h.record != fresh) {
      std::vector<std::string> expected = fresh, seen = h.record, missing, extra;
      std::sort(expected.begin(), expected.end());
      std::sort(seen.begin(), seen.end());
      std::set_difference(expected.begin(), expected.end(), seen.begin(), seen.end(), std::back_inserter(missing));
      std::set_difference(seen.begin(), seen.end(), expected.begin(), expected.end(), std::back_inserter(extra));
      std::string lines;
      for (const std::string& m : missing) lines += "\n  fresh start: " + m;
      for (const std::string& e : extra) lines += "\n  after:       " + e;
      ADD_FAILURE() << pair.second << " after " << pair.first << " ended by " << named(end)
                    << " is not what a fresh start shows:" << lines;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, EarlyEndPairs, ::testing::ValuesIn(parts()),
                         [](const ::testing::TestParamInfo<Part>& info) {
                           return info.param.dialog->form + "_" + std::to_string(info.index);
                         });

}  // namespace
