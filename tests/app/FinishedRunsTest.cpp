// A run that reached its end keeps what it made, whatever the switches and
// whatever its pictures look like. Every command of the menu runs answered
// OK on its files with Information Messages off and again on (the start-up
// state, whose hints come first): both runs leave the same windows with the
// same pictures, the same items enabled and the same files written. And the
// results that look like what was shown before them stay: Tasseled Cap
// without its colour picture, and ENHG, NDVI and NBR drawn in grey over the
// band they were made from.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CommandSights.h"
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

// The windows whose pictures are not the same in both.
std::set<std::string> differing(const Pictures& a, const Pictures& b) {
  std::set<std::string> names;
  for (const auto& [name, digest] : a)
    if (!b.count(name) || b.at(name) != digest) names.insert(name);
  for (const auto& [name, digest] : b)
    if (!a.count(name)) names.insert(name);
  return names;
}

class FinishedRuns : public ::testing::TestWithParam<std::string> {};

TEST_P(FinishedRuns, KeepWhatTheyMadeWithHintsOnOrOff) {
  SightHarness h;
  // The classifiers' random start the same both times.
  setClusterSeedSource([] { return 1u; });
  std::map<std::string, Left> withoutHints;
  for (bool hints : {false, true}) {
    ASSERT_TRUE(h.click(hints ? "On1" : "Off1"));
    for (const Reach* row : runnableRows(GetParam())) {
      if (std::string(row->files) == "none") continue;
      int earlyEnds = 0;
      std::set<std::string> filesBefore;
      h.beforeCommand = [&] {
        earlyEnds = Application->earlyEnds();
        filesBefore = savedFiles(h);
      };
      if (!h.run(*row)) continue;
      // A command that refuses the table's small files ends early both ways.
      if (Application->earlyEnds() != earlyEnds) continue;
      const Left left = leftBy(h, filesBefore);
      if (!hints) {
        withoutHints[row->item] = left;
        continue;
      }
      const auto without = withoutHints.find(row->item);
      if (without == withoutHints.end()) {
        ADD_FAILURE() << row->item << " ends early with Information Messages off, not on";
        continue;
      }
      if (left.windows != without->second.windows)
        ADD_FAILURE() << row->item << " with hints leaves on screen" << listed(left.windows) << ", without"
                      << listed(without->second.windows);
      if (left.enabled != without->second.enabled)
        ADD_FAILURE() << row->item << " with hints leaves enabled" << listed(left.enabled) << ", without"
                      << listed(without->second.enabled);
      if (left.pictures != without->second.pictures)
        ADD_FAILURE() << row->item << " with hints leaves other pictures in" << listed(differing(left.pictures, without->second.pictures));
      if (left.filesWritten != without->second.filesWritten)
        ADD_FAILURE() << row->item << " with hints writes " << left.filesWritten << " files, without "
                      << without->second.filesWritten;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Menu, FinishedRuns, ::testing::ValuesIn(menuParts()),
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
