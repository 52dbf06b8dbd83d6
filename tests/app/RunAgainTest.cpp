// Every command of the menu run to its end on its files, then again on the
// same files without File | Close: the second run asks, tells, logs, shows
// and writes what the first did (the first runs on files just opened, as
// on a fresh start). Every band of the files differs from every other, so
// that a band read in the place of another shows. The classifiers' random
// start is the same for both runs. What cannot be run again is counted and
// printed with why.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CommandSights.h"
#include "RunResults.h"
#include "WindowPictures.h"
#include "app/MainWindow.h"
#include "classify/KMeansLibrary.h"
#include "support/FilesAndCommands.h"

namespace {

// The names of saved files carry a count of the saves: "saved3.tif" is
// "saved#.tif". The free memory logged is the machine's.
std::string withoutSaveCount(const std::string& text) {
  static const std::regex count("saved[0-9]+"), memory("Free memory is: [0-9]+");
  return std::regex_replace(std::regex_replace(text, count, "saved#"), memory, "Free memory is: #");
}

// The files a run wrote or changed, by their names less the save count, with their bytes.
std::multimap<std::string, std::vector<uint8_t>> written(const FileStamps& before, const FileStamps& after) {
  std::multimap<std::string, std::vector<uint8_t>> files;
  for (const auto& [path, stamp] : after) {
    const auto then = before.find(path);
    if (then == before.end() || then->second != stamp)
      files.emplace(withoutSaveCount(path.substr(path.find_last_of('/') + 1)), readBytes(path));
  }
  return files;
}

// What a run did: how it ended, what it told and logged, what it left.
struct RunSeen {
  bool endedEarly = false;
  std::vector<std::string> told, logged;
  std::set<std::string> forms;  // shown modally, in order of first showing
  Pictures pictures;
  std::multimap<std::string, std::vector<uint8_t>> files;
};

template <class Lines>
std::string lines(const Lines& said) {
  std::string text;
  for (const std::string& line : said) text += "\n    \"" + line + "\"";
  return text.empty() ? " nothing" : text;
}

// The commands whose second run works on what the first one made.
const char* const onShownPicture = "it works on the picture shown, which its first run changed";
const std::map<std::string, std::string> onTheirOwnResult = {
    {"ZoomOut", onShownPicture},
    {"FlipImageNS1", onShownPicture},
    {"RotateImage180Degrees1", onShownPicture},
    {"Flipped1", "each run mirrors the band the first run read and holds"},
    // The first large-model save clears the 8-bit display switch: the
    // second writes the same gray picture as a three-component JPEG.
    {"jpg1", "its first save turns the 8-bit display off, which the second saves by"},
    // Reached with the subset still waiting for its box: the first save
    // cuts it and draws its bands, the second saves the bands then shown.
    {"bmp2", "its first run cuts the subset that waits for its box"},
};
// Normal draws the band the first run read and holds, without reading it
// again; the first five-band camera run logs one TIFF header preview more
// than the second. Their pictures and files are compared, not their logs.
const std::set<std::string> logsOtherwise = {"Normal1", "Five12BitBands1"};

class RunAgain : public ::testing::TestWithParam<std::string> {};

// Each row runs twice: ten rows a process.
constexpr size_t rowsPerPart = 10;

TEST_P(RunAgain, TheSecondRunDoesWhatTheFirstDid) {
  SightHarness h;
  h.countsRuns = false;
  h.picture.bandStep = 29;
  CaseTally& tally = h.tally;
  setClusterSeedSource([] { return 1u; });
  for (const Reach* row : runnableRows(GetParam())) {
    if (std::string(row->files) == "none") {
      tally.skipped(row->item, "it takes no files");
      continue;
    }
    if (const auto own = onTheirOwnResult.find(row->item); own != onTheirOwnResult.end()) {
      tally.skipped(row->item, own->second);
      continue;
    }
    int earlyEnds = 0;
    size_t messages = 0, logged = 0, modal = 0;
    FileStamps filesBefore;
    h.beforeCommand = [&] {
      earlyEnds = Application->earlyEnds();
      messages = h.messages.size();
      logged = size_t(h.main()->Memo1->Lines->Count());
      modal = h.modalForms.size();
      filesBefore = fileStamps(h);
    };
    const auto ran = [&] {
      RunSeen run;
      run.endedEarly = Application->earlyEnds() != earlyEnds;
      for (size_t i = messages; i < h.messages.size(); ++i) run.told.push_back(withoutSaveCount(h.messages[i].text));
      const TStrings& log = *h.main()->Memo1->Lines;
      for (int i = int(logged); i < log.Count(); ++i)
        if (!log[i].starts_with("Elapsed processing time")) run.logged.push_back(withoutSaveCount(log[i]));
      for (size_t i = modal; i < h.modalForms.size(); ++i) run.forms.insert(h.modalForms[i]);
      run.pictures = windowPictures();
      run.files = written(filesBefore, fileStamps(h));
      return run;
    };
    if (!h.run(*row)) continue;
    const RunSeen first = ran();
    if (first.endedEarly) {
      tally.skipped(row->item, "its first run ends early on its files");
      continue;
    }
    if (!h.runAgain(*row)) {
      tally.skipped(row->item, "the menu does not offer it again after its run");
      continue;
    }
    h.beforeCommand = nullptr;
    const RunSeen second = ran();
    tally.checked(second.files.empty() ? "run twice" : "run twice, writing files");
    const std::string item = row->item;
    if (second.endedEarly) {
      ADD_FAILURE() << item << " run again ends early, telling" << lines(second.told);
      continue;
    }
    EXPECT_EQ(first.told, second.told) << item << " tells" << lines(first.told) << "\n  and run again"
                                       << lines(second.told);
    if (!logsOtherwise.count(item))
      EXPECT_EQ(first.logged, second.logged) << item << " logs" << lines(first.logged) << "\n  and run again"
                                           << lines(second.logged);
    EXPECT_EQ(first.forms, second.forms) << item << " run again shows other forms";
    EXPECT_TRUE(first.pictures == second.pictures)
        << item << " run again leaves other pictures in"
        << lines(differingPictures(first.pictures, second.pictures));
    EXPECT_TRUE(first.files == second.files) << item << " run again writes other files or other bytes";
  }
}

INSTANTIATE_TEST_SUITE_P(Menu, RunAgain, ::testing::ValuesIn(menuParts(rowsPerPart)),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
