// A run that reached its end keeps what it made, whatever the switches and
// whatever its pictures look like. Every command of the menu runs answered
// OK on its files with Information Messages off and again on (the start-up
// state, whose hints come first): both runs finish, or both end early and
// tell the same; a finished run shows its result, and both leave the same
// windows with the same pictures, the same items enabled and the same files
// written. And the
// results that look like what was shown before them stay: Tasseled Cap
// without its colour picture, and ENHG, NDVI and NBR drawn in grey over the
// band they were made from.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CommandSights.h"
#include "RunResults.h"
#include "WindowPictures.h"
#include "app/GapForm.h"
#include "app/MainWindow.h"
#include "classify/KMeansLibrary.h"

namespace fs = std::filesystem;

namespace {

// What a run leaves for the person: windows with their pictures, the items
// they can click, how many files it wrote.
struct Left {
  Pictures pictures;
  std::set<std::string> windows, enabled;
  size_t filesWritten = 0;
};

std::set<std::string> savedFiles(const Harness& h) {
  std::set<std::string> files;
  for (const auto& entry : fs::directory_iterator(h.tempDir()))
    if (entry.path().filename().string().starts_with("saved")) files.insert(entry.path().filename().string());
  return files;
}

Left leftBy(const Harness& h, const std::set<std::string>& filesBefore) {
  size_t written = 0;
  for (const std::string& file : savedFiles(h)) written += !filesBefore.count(file);
  return {windowPictures(), windowsOnScreen(), menuItemsWhere(h, [](const TMenuItem& i) { return i.Enabled(); }),
          written};
}

template <class Set>
std::string listed(const Set& items) {
  std::string said;
  for (const auto& item : items) said += " " + item;
  return said.empty() ? " nothing" : said;
}

// How a run ended: early (and what it told then), or finished with what it left.
struct Outcome {
  bool endedEarly = false;
  std::vector<std::string> told;  // the messages of the run
  std::string result;             // what shows the run's result ("" none)
  Left left;
};

std::string toldLines(const std::vector<std::string>& told) {
  std::string said;
  for (const std::string& text : told) said += " \"" + text + "\"";
  return said.empty() ? " nothing" : said;
}

// The reason a run gave for ending early: what it told without the hints,
// which come first with them.
bool sameReason(const std::vector<std::string>& withHints, const std::vector<std::string>& without) {
  return withHints.size() >= without.size() && std::equal(without.rbegin(), without.rend(), withHints.rbegin());
}

// Each row runs twice: twenty rows a process.
constexpr size_t rowsPerPart = 20;

class FinishedRuns : public ::testing::TestWithParam<std::string> {};

TEST_P(FinishedRuns, KeepWhatTheyMadeWithHintsOnOrOff) {
  SightHarness h;
  // A case is a row run both ways and compared.
  h.countsRuns = false;
  CaseTally& tally = h.tally;
  // The classifiers' random start the same both times.
  setClusterSeedSource([] { return 1u; });
  std::map<std::string, Outcome> withoutHints;
  for (bool hints : {false, true}) {
    ASSERT_TRUE(h.click(hints ? "On1" : "Off1"));
    for (const Reach* row : runnableRows(GetParam())) {
      if (std::string(row->files) == "none") {
        if (hints) tally.skipped(row->item, "it takes no files: nothing of a session to keep");
        continue;
      }
      int earlyEnds = 0;
      size_t messages = 0;
      std::set<std::string> filesBefore;
      RunStart start;
      h.beforeCommand = [&] {
        earlyEnds = Application->earlyEnds();
        messages = h.messages.size();
        filesBefore = savedFiles(h);
        start = runStartNow(h);
      };
      const bool ran = h.run(*row);
      h.beforeCommand = nullptr;
      const auto without = withoutHints.find(row->item);
      if (!ran) {
        if (hints && without != withoutHints.end())
          ADD_FAILURE() << row->item << " cannot be reached with Information Messages on, only off";
        continue;
      }
      Outcome outcome{Application->earlyEnds() != earlyEnds, {}, resultSince(h, row->item, start),
                      leftBy(h, filesBefore)};
      for (size_t i = messages; i < h.messages.size(); ++i) outcome.told.push_back(h.messages[i].text);
      if (!hints) {
        withoutHints[row->item] = outcome;
        continue;
      }
      if (without == withoutHints.end()) {
        ADD_FAILURE() << row->item << " cannot be reached with Information Messages off, only on";
        continue;
      }
      const Outcome& off = without->second;
      if (outcome.endedEarly != off.endedEarly) {
        tally.checked("ending early one way only");
        ADD_FAILURE() << row->item << " ends early with Information Messages " << (outcome.endedEarly ? "on" : "off")
                      << " only; with them on it tells" << toldLines(outcome.told) << ", off"
                      << toldLines(off.told);
        continue;
      }
      if (outcome.endedEarly) {
        tally.checked("ended early both ways");
        if (!sameReason(outcome.told, off.told))
          ADD_FAILURE() << row->item << " ends early telling" << toldLines(outcome.told)
                        << " with Information Messages on, and" << toldLines(off.told) << " with them off";
        continue;
      }
      tally.checked("finished both ways");
      for (const auto& [run, said] : {std::pair{&std::as_const(outcome), "on"}, std::pair{&off, "off"}})
        if (run->result.empty())
          ADD_FAILURE() << row->item << " ends with Information Messages " << said
                        << " without a result, and not as a run that ended early";
      if (outcome.left.windows != off.left.windows)
        ADD_FAILURE() << row->item << " with hints leaves on screen" << listed(outcome.left.windows) << ", without"
                      << listed(off.left.windows);
      if (outcome.left.enabled != off.left.enabled)
        ADD_FAILURE() << row->item << " with hints leaves enabled" << listed(outcome.left.enabled) << ", without"
                      << listed(off.left.enabled);
      if (outcome.left.pictures != off.left.pictures)
        ADD_FAILURE() << row->item << " with hints leaves other pictures in"
                      << listed(differingPictures(outcome.left.pictures, off.left.pictures));
      if (outcome.left.filesWritten != off.left.filesWritten)
        ADD_FAILURE() << row->item << " with hints writes " << outcome.left.filesWritten << " files, without "
                      << off.left.filesWritten;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Menu, FinishedRuns, ::testing::ValuesIn(menuParts(rowsPerPart)),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// Results that look like what the window showed before them.
TEST(FinishedRunsLikeTheirInput, StayOnScreenWithTheirSaves) {
  SightHarness h;
  for (bool hints : {true, false}) {
    SCOPED_TRACE(hints ? "hints on" : "hints off");
    ASSERT_TRUE(h.click(hints ? "On1" : "Off1"));
    // Tasseled Cap computes its three components without drawing them.
    h.answerFirst = [](TForm* form) {
      if (form == gapForm) gapForm->RenderImageCheckBox->setChecked(false);
      return mrNone;
    };
    ASSERT_TRUE(h.run(rowOf("TasseledCapTransformation1")));
    EXPECT_FALSE(menuItemsWhere(h, [](const TMenuItem& i) {
                   return i.Enabled() && i.Parent() && i.Parent()->Parent() &&
                          i.Parent()->Parent()->Name() == "File1";
                 }).empty())
        << "Tasseled Cap without its picture offers no save";
    h.answerFirst = nullptr;
    // The index drawn in grey over the band window that showed its input.
    for (const char* index : {"ENHG", "NDVI", "NBR1"}) {
      SCOPED_TRACE(index);
      h.afterOpen = [&h] { h.main()->grayscaleCheck->setChecked(true); };
      ASSERT_TRUE(h.run(rowOf(index)));
      h.afterOpen = nullptr;
      EXPECT_FALSE(windowsOnScreen().empty()) << "the result's window is gone";
    }
  }
}

}  // namespace
