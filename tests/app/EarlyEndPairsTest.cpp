// Every ordered pair of commands that share a dialog, a command and itself
// among them, on the second one's files (or, where those do not offer the
// first, the first's own) and without File | Close between them. The first
// runs with every control of each dialog it shows moved to an end and is
// ended on one of its dialogs in a way that dialog offers: its Cancel, its
// close box (the window manager's close where it shows none), Escape, "abc"
// typed in its boxes and OK. A command paired with
// itself is ended in every such way on every dialog it shows (at the
// dialog's first showing); paired with another, at the shared dialog in one
// of the ways it offers, each pair another. Where the run ends early, every
// form (ticks, positions, texts, picks, pictures, what is on screen, where
// the focus is) and the session's values are as they were before it, and
// the second asks, tells, logs, shows and writes what it does on a fresh
// start of those files. Where the command goes on after the ending, it
// shows its result. A dialog shown by more than twenty commands pairs each
// of them with itself and the three after it in its list. What cannot be
// run is counted and printed with why.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QtTest/QTest>
#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "CommandSights.h"
#include "RunResults.h"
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
constexpr Way ways[] = {Way::cancel, Way::closeBox, Way::escape, Way::typedText};

struct Ending {
  Way way;
  size_t form;       // the dialog of the run it ends at (the ones before answered OK)
  std::string name;  // that dialog's
  bool operator<(const Ending& o) const { return std::tie(form, name, way) < std::tie(o.form, o.name, o.way); }
  bool operator==(const Ending& o) const { return std::tie(form, name, way) == std::tie(o.form, o.name, o.way); }
};

std::string named(const Ending& e) {
  static const char* const wayNames[] = {"Cancel", "the close box", "Escape", "\"abc\" typed and OK"};
  return std::string(wayNames[int(e.way)]) + " on its dialog " + std::to_string(e.form + 1) + " (" + e.name + ")";
}

bool onView(const TControl* control) {
  for (const TControl* c = control; c && c != control->ParentForm(); c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

// The boxes a person types numbers into.
std::vector<TControl*> typingBoxes(TForm* form) {
  std::vector<TControl*> boxes;
  for (TComponent* component : form->Components()) {
    auto* control = dynamic_cast<TControl*>(component);
    if (!control || !onView(control)) continue;
    if (auto* edit = dynamic_cast<TEdit*>(control); edit && !edit->ReadOnly()) boxes.push_back(edit);
    if (auto* combo = dynamic_cast<TComboBox*>(control); combo && combo->Style() == csDropDown) boxes.push_back(combo);
  }
  return boxes;
}

// The button Enter presses, or the one the harness takes for OK.
TButton* okButton(TForm* form) {
  for (TComponent* c : form->Components())
    if (auto* button = dynamic_cast<TButton*>(c); button && button->Default && button->Showing()) return button;
  auto* ok = dynamic_cast<TButton*>(form->FindComponent("Button1"));
  return ok && ok->Visible() ? ok : nullptr;
}

bool hasCloseBox(const TForm& form) { return form.BorderIcons() & biSystemMenu; }

// Why the dialog, as it is shown, offers no such ending ("" when it does).
std::string notOffered(TForm* form, Way way) {
  switch (way) {
    case Way::cancel:
      return shownCancel(*form) ? "" : "the dialog shows no Cancel";
    case Way::closeBox:
      // A dialog without a close box of its own is still closed by the
      // window manager (Alt+F4, its menu), which sends the same close.
      return "";
    case Way::escape: {
      // Escape presses a Cancel button, else it is the close box.
      for (TComponent* c : form->Components())
        if (auto* button = dynamic_cast<TButton*>(c); button && button->Cancel && button->Visible()) return "";
      return hasCloseBox(*form) ? "" : "the dialog has neither a Cancel button nor a close box for Escape";
    }
    case Way::typedText:
      if (typingBoxes(form).empty()) return "the dialog has no box to type in";
      return okButton(form) ? "" : "the dialog has no OK to take what is typed";
  }
  return "";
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
  return {allFormStates(h.main()->Memo1), sessionValues(*h.main()), focusOfForms()};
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

// A dialog as the first command showed it, answered OK: its name and the
// endings it offers, or why not.
struct ShownDialog {
  std::string name;
  std::map<Way, std::string> notOffered;  // the ways it does not offer, with why
};

// Records what a person meets in the second command's run, and ends the
// first command's run on one of its dialogs.
class PairHarness : public SightHarness {
 public:
  std::vector<std::string> record;
  bool recording = false;
  // The first command's run answered OK, its dialogs noted.
  bool discovering = false;
  std::vector<ShownDialog> shown;
  // The first command's run, ended as `end` says; with a rotation, at the
  // first showing of end's dialog, in the way of those it offers that the
  // rotation picks.
  bool ending = false;
  Ending end{};
  int rotation = -1;
  size_t formsShown = 0;
  bool toMaximum = true;
  bool endingTaken = false;  // the ending's dialog came
  bool endingGone = false;   // it came, with the controls moved no longer offering the ending
  std::string endingFault;   // the dialog did not do what the ending asks
  bool refusedInPlace = false;  // "abc" refused by the dialog itself, which stayed up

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
    if (discovering) {
      ShownDialog d{form->Name(), {}};
      for (Way way : ways)
        if (std::string why = notOffered(form, way); !why.empty()) d.notOffered[way] = why;
      shown.push_back(d);
      return mrNone;
    }
    if (!ending) return mrNone;
    const size_t index = formsShown++;
    moveEveryControl(form, toMaximum);
    // The dialogs before the ending's, and any after it, answered OK.
    if (endingTaken || endingGone || form->Name() != end.name || (rotation < 0 && index != end.form)) return mrNone;
    if (rotation >= 0) {
      std::vector<Way> offered;
      for (Way way : ways)
        if (notOffered(form, way).empty()) offered.push_back(way);
      if (!offered.empty()) end = {offered[size_t(rotation) % offered.size()], index, end.name};
    }
    if (!notOffered(form, end.way).empty()) {
      endingGone = true;
      return mrNone;
    }
    endingTaken = true;
    form->Show();
    switch (end.way) {
      case Way::cancel:
        shownCancel(*form)->Click();
        break;
      case Way::closeBox: {
        QCloseEvent close;
        QApplication::sendEvent(form->widget(), &close);
        break;
      }
      case Way::escape:
        QTest::keyClick(form->widget()->windowHandle(), Qt::Key_Escape);
        break;
      case Way::typedText: {
        for (TControl* box : typingBoxes(form)) {
          if (auto* edit = dynamic_cast<TEdit*>(box)) edit->typeText("abc");
          if (auto* combo = dynamic_cast<TComboBox*>(box)) combo->typeText("abc");
        }
        const size_t messagesBefore = messages.size();
        okButton(form)->Click();
        refusedInPlace = form->ModalResult() == mrNone && messages.size() > messagesBefore;
        break;
      }
    }
    Application->ProcessMessages();
    if (form->ModalResult() == mrNone && !refusedInPlace)
      endingFault = named(end) + " leaves the dialog up";
    if (form->ModalResult() == mrNone) {
      // Still up: the person closes it to go on.
      QCloseEvent close;
      QApplication::sendEvent(form->widget(), &close);
    }
    form->Hide();
    return form->ModalResult() != mrNone ? form->ModalResult() : mrCancel;
  }
};

// File | Close, File | Open of the files, then the steps ("A,B"); false
// when a step is refused.
bool reachSession(PairHarness& h, const char* files, const std::string& steps) {
  closeSession(h);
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

// The steps the second command takes on the session: none where the
// session's own steps are its steps.
std::string stepsOn(const Reach& second, const std::string& sessionSteps) {
  return second.before == sessionSteps ? "" : second.before;
}

// The second command after its steps, recorded as a person meets it.
void recordRun(PairHarness& h, const Reach& row, const std::string& steps) {
  h.record.clear();
  if (!takeStepsBefore(h, steps)) {
    h.record.push_back("steps refused: " + steps);
    return;
  }
  const size_t logFrom = h.log().size();
  h.recording = true;
  clickCommand(h, row);
  h.recordResult(logFrom);
  h.recording = false;
}

// One dialog's pairs whose second commands are some of its commands: one process each.
struct Part {
  const SharedDialog* dialog;
  size_t from, to;  // the seconds, by their place in the dialog's list
};

void PrintTo(const Part& p, std::ostream* os) {
  *os << p.dialog->form << " " << p.dialog->commands[p.from] << " .. " << p.dialog->commands[p.to - 1];
}

// How far a first command stands before its second in the dialog's list:
// every command for a dialog of twenty or fewer, else itself and the three before.
size_t stepsOf(const SharedDialog& d) { return d.commands.size() <= 20 ? d.commands.size() : 4; }

// Parts of about sixteen pairs; the analyzers and calibrations show up to
// nine dialogs a run, each ended in turn: half as many.
std::vector<Part> parts() {
  std::vector<Part> all;
  for (const SharedDialog& d : sharedDialogs) {
    // The batch entries hand the session to the batch form: what runs there is theirs.
    if (d.form == "Form11") continue;
    const size_t pairs = d.form == "gapForm" || d.form == "spectralCriteriaForm" ? 8 : 16;
    const size_t seconds = std::max<size_t>(1, pairs / stepsOf(d)), n = d.commands.size();
    for (size_t from = 0; from < n; from += seconds) all.push_back({&d, from, std::min(n, from + seconds)});
  }
  return all;
}

// The files both commands of a pair run on, after the first's steps.
struct Session {
  std::string files, before;
  bool operator<(const Session& o) const { return std::tie(files, before) < std::tie(o.files, o.before); }
};

// One run of the test: the first command ended, then the second. A first
// command paired with itself is ended in turn in every way each of its
// dialogs offers; paired with another, at the shared dialog in one of the
// ways it offers, each pair of the first another.
struct Case {
  std::string first, second;
  Ending end;
  int rotation = -1;
};

class EarlyEndPairs : public ::testing::TestWithParam<Part> {};

TEST_P(EarlyEndPairs, GiveEveryFormBackAndTheNextCommandRunsAsOnAFreshStart) {
  const Part& part = GetParam();
  const SharedDialog& dialog = *part.dialog;
  PairHarness h;
  CaseTally& tally = h.tally;
  h.countsRuns = false;
  ASSERT_TRUE(h.click("Off1"));
  // The classifiers' random start the same in every run.
  setClusterSeedSource([] { return 1u; });

  std::vector<Case> cases;
  for (size_t s = part.from; s < part.to; ++s) {
    const size_t n = dialog.commands.size();
    const std::string& second = dialog.commands[s];
    for (size_t step = 0; step < stepsOf(dialog); ++step) {
      const std::string& first = dialog.commands[(s + n - step) % n];
      if (step > 0) {
        cases.push_back({first, second, {Way::cancel, 0, dialog.form}, int(step)});
        continue;
      }
      // Itself: every ending of every dialog it shows on its own files, answered OK.
      const Reach& row = rowOf(first);
      const std::string what = first + " then itself";
      if (!reachSession(h, row.files, row.before) || !reachable(h, first)) {
        tally.skipped(what, "its own files do not offer it");
        continue;
      }
      h.shown.clear();
      h.discovering = true;
      clickCommand(h, row);
      h.discovering = false;
      if (h.shown.empty()) tally.skipped(what, "it shows no dialog on its own files");
      // Each dialog at its first showing: the per-band forms the analyzers
      // show again and again are ended at each showing by RunsEndingEarly.
      std::set<std::string> dialogs;
      for (size_t f = 0; f < h.shown.size(); ++f) {
        if (!dialogs.insert(h.shown[f].name).second) continue;
        for (Way way : ways) {
          const Ending e{way, f, h.shown[f].name};
          if (const auto why = h.shown[f].notOffered.find(way); why != h.shown[f].notOffered.end())
            tally.skipped(first + ": " + named(e), why->second);
          else
            cases.push_back({first, second, e});
        }
      }
    }
  }

  // The pair runs on the second's files where they offer both commands (a
  // first refused there before the shared dialog, again on its own), else on
  // the first's own where they do; the cases of one second and session
  // together.
  std::map<std::tuple<std::string, std::string, Session>, bool> offers;
  auto offered = [&](const std::string& item, const std::string& steps, const Session& session) {
    const auto known = offers.find({item, steps, session});
    if (known != offers.end()) return known->second;
    return offers[{item, steps, session}] = reachSession(h, session.files.c_str(), session.before) &&
                                            takeStepsBefore(h, steps) && reachable(h, item);
  };
  struct Run {
    Case c;
    Session session;
    bool again = false;  // on the first's own files, the second's having shown no shared dialog
  };
  std::vector<Run> runs;
  for (const Case& c : cases) {
    const Reach& first = rowOf(c.first);
    std::optional<Session> session;
    for (const char* files : {rowOf(c.second).files, first.files}) {
      const Session candidate{files, first.before};
      if (offered(c.first, "", candidate) && offered(c.second, stepsOn(rowOf(c.second), first.before), candidate)) {
        session = candidate;
        break;
      }
    }
    if (session)
      runs.push_back({c, *session});
    else
      tally.skipped(c.first + " then " + c.second, "no session offers both: neither the second's files nor the first's");
  }
  std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
    return std::tie(a.c.second, a.session) < std::tie(b.c.second, b.session);
  });

  // The second command on a fresh start of its files, after the first's
  // steps. What a finished run accepted is kept, some of it past File |
  // Close (a "Retain Settings" ticked): it runs twice, and the second run
  // is the one compared, from the state its own run leaves. The cases of
  // one second and session share it, until a run of the first that went
  // on, or a fault, may have left another state.
  std::string freshFor;  // second|files|steps of the fresh record held
  std::vector<std::string> fresh;
  size_t caseIndex = 0;
  for (size_t next = 0; next < runs.size(); ++next) {
    const Run run = runs[next];
    const Case& c = run.c;
    const Reach& first = rowOf(c.first);
    const Reach& second = rowOf(c.second);
    std::string what = c.first + " ended " + (c.rotation < 0 ? "by " + named(c.end) : "at " + c.end.name) +
                       ", then " + c.second;
    SCOPED_TRACE(what);
    const Session* session = &run.session;
    const char* files = session->files.c_str();
    const std::string steps = stepsOn(second, first.before);
    const std::string group = c.second + "|" + session->files + "|" + session->before;
    if (freshFor != group) {
      freshFor.clear();
      bool reached = true;
      for (int time = 0; time < 2 && reached; ++time)
        if ((reached = reachSession(h, files, first.before))) recordRun(h, second, steps);
      if (!reached) {
        tally.skipped(what, "the files of the pair cannot be opened");
        continue;
      }
      fresh = h.record;
      freshFor = group;
    }
    if (std::any_of(fresh.begin(), fresh.end(), [](const std::string& line) {
          return line.starts_with("refused: ") || line.starts_with("steps refused: ");
        })) {
      tally.skipped(what, "no session offers both: where the first runs, the second is not offered");
      continue;
    }

    // The first command ended, then the second.
    if (!reachSession(h, files, first.before)) {
      tally.skipped(what, "the files of the pair cannot be opened");
      freshFor.clear();
      continue;
    }
    const Whole was = wholeNow(h);
    const RunStart start = runStartNow(h);
    h.ending = true;
    h.formsShown = 0;
    h.end = c.end;
    h.rotation = c.rotation;
    h.endingTaken = h.endingGone = h.refusedInPlace = false;
    h.endingFault.clear();
    h.toMaximum = caseIndex++ % 2 == 0;
    const int earlyEnds = Application->earlyEnds();
    clickCommand(h, first);
    h.ending = false;
    if (c.rotation >= 0) what = c.first + " ended by " + named(h.end) + ", then " + c.second;
    const Session own{first.files, first.before};
    if (!h.endingTaken && !h.endingGone && c.rotation >= 0 && !run.again && own.files != session->files &&
        offered(c.first, "", own) && offered(c.second, steps, own)) {
      // Refused before its dialog on the second's files: on its own, then.
      runs.push_back({c, own, true});
      freshFor.clear();
      continue;
    }
    if (!h.endingTaken) {
      tally.skipped(what, h.endingGone ? "with its controls moved, the dialog offers no such ending"
                                       : c.rotation >= 0 ? "the first does not show the shared dialog there"
                                                         : "with its controls moved, the first no longer shows that dialog");
      freshFor.clear();
      continue;
    }
    if (h.refusedInPlace) {
      tally.skipped(what, "the dialog refuses \"abc\" itself and stays up (then closed by its close box)");
      freshFor.clear();
      continue;
    }
    const int failuresBefore = ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
    if (!h.endingFault.empty()) ADD_FAILURE() << c.first << ": " << h.endingFault;
    if (Application->earlyEnds() == earlyEnds) {
      // It went on, as its command does after that ending: it keeps what it made.
      tally.checked("went on");
      if (resultSince(h, c.first, start).empty())
        ADD_FAILURE() << c.first << " goes on after " << named(h.end)
                      << " but shows no result, and is not a run that ended early";
      freshFor.clear();
      continue;
    }
    tally.checked("ended early");
    const Whole now = wholeNow(h);
    for (const auto& [kind, was_, now_] : {std::tuple{"form", &was.forms, &now.forms},
                                          std::tuple{"session value", &was.session, &now.session},
                                          std::tuple{"focus", &was.focus, &now.focus}})
      for (const std::string& change : changes(*was_, *now_))
        ADD_FAILURE() << c.first << " ended by " << named(h.end) << " leaves " << kind << " " << change;

    recordRun(h, second, steps);
    if (h.record != fresh) {
      std::vector<std::string> expected = fresh, seen = h.record, missing, extra;
      std::sort(expected.begin(), expected.end());
      std::sort(seen.begin(), seen.end());
      std::set_difference(expected.begin(), expected.end(), seen.begin(), seen.end(), std::back_inserter(missing));
      std::set_difference(seen.begin(), seen.end(), expected.begin(), expected.end(), std::back_inserter(extra));
      std::string lines;
      for (const std::string& m : missing) lines += "\n  fresh start: " + m;
      for (const std::string& e : extra) lines += "\n  after:       " + e;
      ADD_FAILURE() << c.second << " after " << c.first << " ended by " << named(h.end)
                    << " is not what a fresh start shows:" << lines;
    }
    // A fault may leave the session otherwise: the next fresh start is recorded anew.
    if (::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() != failuresBefore)
      freshFor.clear();
  }
}

INSTANTIATE_TEST_SUITE_P(Table, EarlyEndPairs, ::testing::ValuesIn(parts()),
                         [](const ::testing::TestParamInfo<Part>& info) {
                           return info.param.dialog->form + "_" + std::to_string(info.index);
                         });

}  // namespace
