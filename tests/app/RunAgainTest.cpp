// Every command of the menu run to its end on its files, then again on the
// same files without File | Close: the second run asks, tells, logs, shows
// and writes what the first did (the first runs on files just opened, as
// on a fresh start). Every band of the files differs from every other, so
// that a band read in the place of another shows. The classifiers' random
// start is the same for both runs. What cannot be run again is counted and
// printed with why.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "CommandSights.h"
#include "RunResults.h"
#include "WindowPictures.h"
#include "app/MainWindow.h"
#include "classify/KMeansLibrary.h"

namespace {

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
    RunWatch watch(h);
    h.beforeCommand = [&] { watch.begin(); };
    const auto ran = [&] { return watch.seen(); };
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
      ADD_FAILURE() << item << " run again ends early, telling" << quotedLines(second.told);
      continue;
    }
    EXPECT_EQ(first.told, second.told) << item << " tells" << quotedLines(first.told) << "\n  and run again"
                                       << quotedLines(second.told);
    if (!logsOtherwise.count(item))
      EXPECT_EQ(first.logged, second.logged) << item << " logs" << quotedLines(first.logged) << "\n  and run again"
                                           << quotedLines(second.logged);
    EXPECT_EQ(first.forms, second.forms) << item << " run again shows other forms";
    EXPECT_TRUE(first.pictures == second.pictures)
        << item << " run again leaves other pictures in"
        << quotedLines(differingPictures(first.pictures, second.pictures));
    EXPECT_TRUE(first.files == second.files) << item << " run again writes other files or other bytes";
  }
}

INSTANTIATE_TEST_SUITE_P(Menu, RunAgain, ::testing::ValuesIn(menuParts(rowsPerPart)),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
