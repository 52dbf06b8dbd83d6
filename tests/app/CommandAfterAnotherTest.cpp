// Every command after every other command that runs on the same files, and
// after each batch form opened and left by its close box between them,
// without File | Close: it asks, tells, logs, shows and writes what it
// does on a fresh start of those files. Every band of the files differs
// from every other, so that a band read in the place of another shows.
//
// The commands of one file set (and those of as many band files of the
// other depth) follow one another in a walk that takes
// every ordered pair once (an Euler circuit of all the pairs), in parts a
// process each. A command the menu does not offer after the one before it
// is counted as such, and the walk goes on from a fresh start of it. What
// is compared of each run is what it made: the windows whose pictures it
// changed, the files it wrote, what it told, logged and showed modally.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CommandSights.h"
#include "RunResults.h"
#include "WindowPictures.h"
#include "classify/KMeansLibrary.h"

namespace {

// The batch forms, opened and left between two commands.
const std::set<std::string> batchForms = {"SubsetSixBands2",
                                          "BatchProcessPanSharpenFiles1",
                                          "BatchProcessFiveFiles1",
                                          "BatchProcessFiveFilesAJISANEAlgorithm1",
                                          "BatchProcessRGBTrueColorCompositeETM1",
                                          "BatchProcess1",
                                          "BatchProcess2"};

// The commands whose result is made from what the command before them left
// on screen or in the session, as they are meant to.
const std::map<std::string, std::string> onWhatWasLeft = {
    {"ZoomOut", "it works on the picture shown"},
    {"FlipImageNS1", "it works on the picture shown"},
    {"RotateImage180Degrees1", "it works on the picture shown"},
    {"Flipped1", "it mirrors the band the command before read and holds"},
    {"Normal1", "it draws the band the command before read and holds"},
};

// The Linear Regression commands leave the Data Entry form's box ticked and
// the coefficients they found in it, as the form keeps them: a command that
// shows that form after them computes with them.
const std::set<std::string> regressions = {"OneIndependentVariable1", "TwoIndependentVariables1",
                                           "ThreeIndependentVariables1", "FourIndependentVariables1"};
bool takesWhatTheFormKept(const std::string& before, const std::set<std::string>& formsShown) {
  return regressions.count(before) && formsShown.count("DataEntryForm");
}

// The File | Save items save what the command before drew.
bool savesWhatIsShown(const Reach& row) { return headerOf(row.item) == "File1"; }

// Why a command's run is not compared ("" when it is).
std::string notCompared(const Reach& row) {
  if (batchForms.count(row.item)) return "a batch form, only opened and left";
  if (const auto left = onWhatWasLeft.find(row.item); left != onWhatWasLeft.end()) return left->second;
  if (savesWhatIsShown(row)) return "it saves what the command before it drew";
  return "";
}

// The same number of band files of the other depth ("gray8*6" for
// "gray16*6"): a command of several 8-bit bands may take 16-bit ones too,
// and the other way round. "" for any other file set.
std::string otherDepth(const std::string& files) {
  for (const auto& [from, to] : {std::pair{"gray8*", "gray16*"}, std::pair{"gray16*", "gray8*"}})
    if (files.starts_with(from) && files.find('+') == std::string::npos)
      return to + files.substr(std::string(from).size());
  return "";
}

// The commands of each file set (with those of the same number of band
// files of the other depth), and the batch forms with them.
std::map<std::string, std::vector<const Reach*>> commandsByFiles() {
  std::map<std::string, std::vector<const Reach*>> own;
  std::vector<const Reach*> forms;
  for (const Reach& row : menuReaches()) {
    if (row.disabledBecause || row.first == switchOnly) continue;
    if (batchForms.count(row.item))
      forms.push_back(&row);
    else if (std::string(row.files) != "none")
      own[row.files].push_back(&row);
  }
  std::map<std::string, std::vector<const Reach*>> sets;
  for (const auto& [files, rows] : own) {
    std::vector<const Reach*>& set = sets[files] = rows;
    if (const auto other = own.find(otherDepth(files)); other != own.end())
      set.insert(set.end(), other->second.begin(), other->second.end());
    if (set.size() > 1) set.insert(set.end(), forms.begin(), forms.end());
  }
  std::erase_if(sets, [](const auto& set) { return set.second.size() < 2; });
  return sets;
}

// Every ordered pair of n nodes once, the second of each pair right after
// its first: an Euler circuit of the complete directed graph, from node 0.
std::vector<size_t> everyPairInTurn(size_t n) {
  std::vector<std::vector<size_t>> next(n);
  for (size_t a = 0; a < n; ++a)
    for (size_t b = n; b-- > 0;)
      if (b != a) next[a].push_back(b);
  std::vector<size_t> stack{0}, circuit;
  while (!stack.empty()) {
    const size_t at = stack.back();
    if (next[at].empty()) {
      circuit.push_back(at);
      stack.pop_back();
    } else {
      stack.push_back(next[at].back());
      next[at].pop_back();
    }
  }
  std::reverse(circuit.begin(), circuit.end());
  return circuit;
}

// One process's part of a file set's walk: its runs, the first after a
// fresh start.
struct Part {
  std::string name, files;
  std::vector<const Reach*> runs;
};

// Pairs a process; fewer where each run reads a whole DTED cell (1201 x
// 1201 posts).
size_t pairsPerPart(const std::string& files) { return files == "n34w120" ? 24 : 240; }

const std::vector<Part>& parts() {
  static const std::vector<Part> all = [] {
    std::vector<Part> made;
    for (const auto& [files, rows] : commandsByFiles()) {
      const std::vector<size_t> walk = everyPairInTurn(rows.size());
      std::string stem;
      for (const char c : files) stem += c == '*' ? 'x' : c == '+' ? '_' : c;
      const size_t pairs = pairsPerPart(files);
      for (size_t first = 0, count = 1; first + 1 < walk.size(); first += pairs, ++count) {
        Part part{stem + "_part" + std::to_string(count), files, {}};
        for (size_t k = first; k < std::min(walk.size(), first + pairs + 1); ++k)
          part.runs.push_back(rows[walk[k]]);
        made.push_back(std::move(part));
      }
    }
    return made;
  }();
  return all;
}

std::vector<std::string> partNames() {
  std::vector<std::string> names;
  for (const Part& part : parts()) names.push_back(part.name);
  return names;
}

const Part& partNamed(const std::string& name) {
  return *std::find_if(parts().begin(), parts().end(), [&](const Part& p) { return p.name == name; });
}

// The windows whose pictures a run changed.
Pictures changed(const RunWatch& watch, const Pictures& after) {
  Pictures made = after;
  std::erase_if(made, [&](const auto& window) {
    const auto before = watch.picturesBefore().find(window.first);
    return before != watch.picturesBefore().end() && before->second == window.second;
  });
  return made;
}

// The windows whose pictures differ between a fresh run and a run after
// another: those the fresh run made that the other does not hold, and
// those the other changed that the fresh run did not make and that it
// leaves on screen (a window it took off the screen is none).
std::set<std::string> otherPictures(const Pictures& fresh, const Pictures& after, const Pictures& changedAfter) {
  std::set<std::string> other;
  for (const auto& [window, picture] : fresh)
    if (after.at(window) != picture) other.insert(window);
  const std::set<std::string> shown = windowsOnScreen();
  for (const auto& [window, picture] : changedAfter)
    if (!fresh.count(window) && shown.count(window)) other.insert(window);
  return other;
}

// The row run on a fresh start of the part's files; false when the menu
// does not offer it there.
bool runFresh(SightHarness& h, const Reach& row, const std::string& files) {
  if (files == row.files) return h.run(row);
  reachRow(h, row, {reachFiles(h, files, h.picture)});
  return !::testing::Test::HasFatalFailure() && h.runAgain(row);
}

class CommandAfterAnother : public ::testing::TestWithParam<std::string> {};

TEST_P(CommandAfterAnother, DoesWhatItDoesOnAFreshStart) {
  const Part& part = partNamed(GetParam());
  SightHarness h;
  h.countsRuns = false;
  h.picture.bandStep = 29;
  CaseTally& tally = h.tally;
  setClusterSeedSource([] { return 1u; });
  RunWatch watch(h);
  h.beforeCommand = [&] { watch.begin(); };

  // Each command's run on a fresh start of the files.
  std::map<std::string, RunSeen> fresh;
  for (const Reach* row : part.runs)
    if (notCompared(*row).empty() && !fresh.count(row->item) && runFresh(h, *row, part.files)) {
      fresh[row->item] = watch.seen();
      fresh[row->item].pictures = changed(watch, fresh[row->item].pictures);
    }

  const Reach* before = part.runs.front();
  if (!runFresh(h, *before, part.files)) return;
  for (size_t k = 1; k < part.runs.size(); ++k) {
    const Reach& row = *part.runs[k];
    const std::string pair = std::string(row.item) + " after " + before->item;
    if (!takeStepsBefore(h, row.before) || !reachable(h, row.item)) {
      tally.skipped(pair, "the menu does not offer it after the command before");
      if (runFresh(h, row, part.files)) before = &row;
      continue;
    }
    h.runAgain(row);
    const Reach& previous = *std::exchange(before, &row);
    const RunSeen after = watch.seen();
    if (const std::string why = notCompared(row); !why.empty()) {
      tally.skipped(row.item, why);
      continue;
    }
    const auto first = fresh.find(row.item);
    if (first == fresh.end()) {
      tally.skipped(row.item, "it is not offered on a fresh start of these files");
      continue;
    }
    const RunSeen& want = first->second;
    if (takesWhatTheFormKept(previous.item, want.forms)) {
      tally.skipped(pair, "it takes what the Data Entry form kept of the regression before it");
      continue;
    }
    tally.checked();
    EXPECT_EQ(want.endedEarly, after.endedEarly) << pair << " ends " << (after.endedEarly ? "early" : "at its result")
                                                 << ", telling" << quotedLines(after.told);
    EXPECT_EQ(want.told, after.told) << pair << " tells" << quotedLines(after.told) << "\n  where fresh it tells"
                                     << quotedLines(want.told);
    EXPECT_EQ(want.logged, after.logged) << pair << " logs" << quotedLines(after.logged)
                                         << "\n  where fresh it logs" << quotedLines(want.logged);
    EXPECT_EQ(want.forms, after.forms) << pair << " shows other forms";
    const std::set<std::string> pictures = otherPictures(want.pictures, after.pictures, changed(watch, after.pictures));
    EXPECT_TRUE(pictures.empty()) << pair << " leaves other pictures in" << quotedLines(pictures);
    EXPECT_TRUE(want.files == after.files) << pair << " writes other files or other bytes";
  }
}

INSTANTIATE_TEST_SUITE_P(Sets, CommandAfterAnother, ::testing::ValuesIn(partNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
