// Every ordered pair of commands that share a dialog, a command and itself
// among them, on the second one's files and without File | Close between
// them. The first runs with every control of each dialog it shows moved to
// an end and is ended on one of its dialogs in each way that dialog offers:
// its Cancel, its close box, Escape, "abc" typed in its boxes and OK; every
// such ending of every dialog of the first runs at least once, each pair at
// least once. Where the run ends early, every form (ticks, positions, texts,
// picks, pictures, what is on screen, where the focus is) and the session's
// values are as they were before it, and the second asks, tells, logs,
// shows and writes what it does on a fresh start of those files. Where the
// command goes on after the ending, it shows its result. A dialog shown by
// more than twenty commands pairs each of them with itself and the three
// after it in its list. What cannot be run is counted and printed with why.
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
      return hasCloseBox(*form) ? "" : "the dialog shows no close box";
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
  // The first command's run, ended as `end` says.
  bool ending = false;
  Ending end{};
  size_t formsShown = 0;
  bool toMaximum = true;
  bool endingTaken = false;  // the ending's dialog came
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
    if (index != end.form || form->Name() != end.name) return mrNone;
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

struct Pair {
  std::string first, second;
};

// One dialog's pairs, the pairs of some of its first commands: one process each.
struct Part {
  const SharedDialog* dialog;
  std::vector<Pair> pairs;
};

void PrintTo(const Part& p, std::ostream* os) { *os << p.dialog->form << " " << p.pairs.size() << " pairs"; }

// A part holds every pair of each of its first commands, so that each
// first's endings are shared out among its own pairs, and about ten pairs
// in all; the analyzers and calibrations show up to nine dialogs a run,
// each ended in turn: a first command a part.
size_t pairsPerPart(const SharedDialog& d) { return d.form == "gapForm" || d.form == "spectralCriteriaForm" ? 4 : 10; }

std::vector<Part> parts() {
  std::vector<Part> all;
  for (const SharedDialog& d : sharedDialogs) {
    // The batch entries hand the session to the batch form: what runs there is theirs.
    if (d.form == "Form11") continue;
    const size_t n = d.commands.size();
    Part part{&d, {}};
    for (size_t a = 0; a < n; ++a) {
      for (size_t step = 0; step < n && (n <= 20 || step <= 3); ++step)
        part.pairs.push_back({d.commands[a], d.commands[(a + step) % n]});
      if (part.pairs.size() >= pairsPerPart(d) || a + 1 == n) {
        all.push_back(part);
        part.pairs.clear();
      }
    }
  }
  return all;
}

// The files both commands of a pair run on, after the first's steps.
struct Session {
  std::string files, before;
  bool operator<(const Session& o) const { return std::tie(files, before) < std::tie(o.files, o.before); }
};

// One run of the test: a pair on its session, and the ending of the first command.
struct Case {
  const Pair* pair;
  Session session;
  Ending end;
};

class EarlyEndPairs : public ::testing::TestWithParam<Part> {};

TEST_P(EarlyEndPairs, GiveEveryFormBackAndTheNextCommandRunsAsOnAFreshStart) {
  const Part& part = GetParam();
  PairHarness h;
  CaseTally& tally = h.tally;
  h.countsRuns = false;
  ASSERT_TRUE(h.click("Off1"));
  // The classifiers' random start the same in every run.
  setClusterSeedSource([] { return 1u; });

  // Whether the item can be clicked on the session after the steps.
  std::map<std::tuple<std::string, std::string, Session>, bool> offers;
  auto offered = [&](const std::string& item, const std::string& steps, const Session& session) {
    const auto known = offers.find({item, steps, session});
    if (known != offers.end()) return known->second;
    const bool reached = reachSession(h, session.files.c_str(), session.before) && takeStepsBefore(h, steps) &&
                         reachable(h, item);
    return offers[{item, steps, session}] = reached;
  };
  // The pair runs on the second's files where they offer both commands,
  // else on the first's own where they do.
  std::map<const Pair*, Session> sessionOf;
  for (const Pair& pair : part.pairs) {
    const std::string before = rowOf(pair.first).before;
    for (const char* files : {rowOf(pair.second).files, rowOf(pair.first).files}) {
      const Session session{files, before};
      if (offered(pair.first, "", session) && offered(pair.second, stepsOn(rowOf(pair.second), before), session)) {
        sessionOf[&pair] = session;
        break;
      }
    }
  }
  // The dialogs each first command shows on each session, answered OK.
  std::map<std::pair<std::string, Session>, std::vector<ShownDialog>> dialogsOf;
  for (const auto& [pair, session] : sessionOf) {
    if (dialogsOf.count({pair->first, session})) continue;
    ASSERT_TRUE(reachSession(h, session.files.c_str(), session.before));
    h.shown.clear();
    h.discovering = true;
    clickCommand(h, rowOf(pair->first));
    h.discovering = false;
    dialogsOf[{pair->first, session}] = h.shown;
  }

  // Each first command's endings shared out among its pairs: every ending
  // once, then each pair not yet run with one of its own in turn.
  std::vector<Case> cases;
  std::map<std::string, std::set<Ending>> covered;  // by first command
  std::map<std::string, size_t> pairsRun;           // by first command
  std::map<std::pair<std::string, Session>, const Pair*> firstPairOf;
  std::set<std::pair<std::string, Ending>> notedNotOffered;
  for (const Pair& pair : part.pairs) {
    const std::string what = pair.first + " then " + pair.second;
    if (!sessionOf.count(&pair)) {
      tally.skipped(what, "no session offers both: neither the second's files nor the first's do");
      continue;
    }
    const Session& session = sessionOf[&pair];
    const std::vector<ShownDialog>& dialogs = dialogsOf[{pair.first, session}];
    if (dialogs.empty()) {
      tally.skipped(what, "the first shows no dialog on the files the pair runs on");
      continue;
    }
    firstPairOf.emplace(std::pair{pair.first, session}, &pair);
    std::vector<Ending> offered;
    for (size_t f = 0; f < dialogs.size(); ++f)
      for (Way way : ways) {
        const Ending e{way, f, dialogs[f].name};
        const auto why = dialogs[f].notOffered.find(way);
        if (why == dialogs[f].notOffered.end())
          offered.push_back(e);
        else if (notedNotOffered.insert({pair.first, e}).second)
          tally.skipped(pair.first + ": " + named(e), why->second);
      }
    if (offered.empty()) {
      tally.skipped(what, "none of the first's dialogs offers an ending");
      continue;
    }
    std::set<Ending>& done = covered[pair.first];
    const auto fresh = std::find_if(offered.begin(), offered.end(), [&](const Ending& e) { return !done.count(e); });
    const Ending e = fresh != offered.end() ? *fresh : offered[pairsRun[pair.first] % offered.size()];
    ++pairsRun[pair.first];
    done.insert(e);
    cases.push_back({&pair, session, e});
  }
  // The endings no pair took, each with the first pair of its session.
  for (const auto& [key, pair] : firstPairOf) {
    const std::vector<ShownDialog>& dialogs = dialogsOf[key];
    for (size_t f = 0; f < dialogs.size(); ++f)
      for (Way way : ways) {
        const Ending e{way, f, dialogs[f].name};
        if (!dialogs[f].notOffered.count(way) && covered[pair->first].insert(e).second)
          cases.push_back({pair, key.second, e});
      }
  }
  // Grouped by the second command and its session, which a fresh start is recorded for once.
  std::stable_sort(cases.begin(), cases.end(), [](const Case& a, const Case& b) {
    return std::tie(a.pair->second, a.session) < std::tie(b.pair->second, b.session);
  });

  // The second command on a fresh start of its files, after the first's
  // steps. What a finished run accepted is kept, some of it past File |
  // Close (a "Retain Settings" ticked): it runs twice, and the second run
  // is the one compared, from the state its own run leaves. A run of the
  // first that went on, or a fault, may leave another state: then it is
  // recorded again.
  std::string freshFor;  // second|files|steps of the fresh record held
  std::vector<std::string> fresh;
  size_t caseIndex = 0;
  for (const Case& c : cases) {
    const Pair& pair = *c.pair;
    const Reach& first = rowOf(pair.first);
    const Reach& second = rowOf(pair.second);
    const std::string what = pair.first + " ended by " + named(c.end) + ", then " + pair.second;
    SCOPED_TRACE(what);
    const char* files = c.session.files.c_str();
    const std::string group = pair.second + "|" + c.session.files + "|" + c.session.before;
    if (freshFor != group) {
      bool reached = true;
      for (int run = 0; run < 2 && reached; ++run)
        if ((reached = reachSession(h, files, first.before))) recordRun(h, second, stepsOn(second, first.before));
      freshFor = reached ? group : "";
      fresh = h.record;
      if (!reached) {
        tally.skipped(what, "the session of the pair cannot be reached");
        continue;
      }
    }

    // The first command ended, then the second.
    if (!reachSession(h, files, first.before)) {
      tally.skipped(what, "the session of the pair cannot be reached");
      freshFor.clear();
      continue;
    }
    const Whole was = wholeNow(h);
    const RunStart start = runStartNow(h);
    h.ending = true;
    h.formsShown = 0;
    h.end = c.end;
    h.endingTaken = h.refusedInPlace = false;
    h.endingFault.clear();
    h.toMaximum = caseIndex++ % 2 == 0;
    const int earlyEnds = Application->earlyEnds();
    clickCommand(h, first);
    h.ending = false;
    if (!h.endingTaken) {
      tally.skipped(what, "with its controls moved, the first no longer shows that dialog");
      freshFor.clear();
      continue;
    }
    if (h.refusedInPlace) {
      tally.skipped(what, "the dialog refuses \"abc\" itself and stays up (then closed by its close box)");
      freshFor.clear();
      continue;
    }
    tally.checked();
    const int failuresBefore = ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
    if (!h.endingFault.empty()) ADD_FAILURE() << pair.first << ": " << h.endingFault;
    if (Application->earlyEnds() == earlyEnds) {
      // It went on, as its command does after that ending: it keeps what it made.
      if (resultSince(h, pair.first, start).empty())
        ADD_FAILURE() << pair.first << " goes on after " << named(c.end)
                      << " but shows no result, and is not a run that ended early";
      freshFor.clear();
      continue;
    }
    const Whole now = wholeNow(h);
    for (const auto& [kind, was_, now_] : {std::tuple{"form", &was.forms, &now.forms},
                                          std::tuple{"session value", &was.session, &now.session},
                                          std::tuple{"focus", &was.focus, &now.focus}})
      for (const std::string& change : changes(*was_, *now_))
        ADD_FAILURE() << pair.first << " ended by " << named(c.end) << " leaves " << kind << " " << change;

    recordRun(h, second, stepsOn(second, first.before));
    if (h.record != fresh) {
      std::vector<std::string> expected = fresh, seen = h.record, missing, extra;
      std::sort(expected.begin(), expected.end());
      std::sort(seen.begin(), seen.end());
      std::set_difference(expected.begin(), expected.end(), seen.begin(), seen.end(), std::back_inserter(missing));
      std::set_difference(seen.begin(), seen.end(), expected.begin(), expected.end(), std::back_inserter(extra));
      std::string lines;
      for (const std::string& m : missing) lines += "\n  fresh start: " + m;
      for (const std::string& e : extra) lines += "\n  after:       " + e;
      ADD_FAILURE() << pair.second << " after " << pair.first << " ended by " << named(c.end)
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
