// The files a batch run names after its Save Path: an earlier run's files are
// replaced only when the person agrees, and an input is never written over,
// whatever name leads to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "app/GapForm.h"
#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "batch/BatchFixture.h"
#include "geometry/SubsetDataEntryForm.h"
#include "pansharpen/CommandFixture.h"
#include "pansharpen/PanSharpenForm.h"
#include "support/AskedBeforeReplacing.h"
#include "support/ParamNames.h"
#include "support/PathForms.h"
#include "writers/ReadBack.h"
#include "writers/SaveFileNames.h"
#include "writers/SplitFileNames.h"

using namespace batch;

namespace {

// Band k of a group: a pattern of its own, 8 x 10 pixels of 30 m (the pan
// band of a four-file group 16 x 20 of 15 m).
void writeGroup(const std::vector<std::string>& paths, bool panFourth) {
  for (size_t k = 0; k < paths.size(); ++k) {
    const bool pan = panFourth && k == 3;
    writeBand(paths[k], pan ? 16 : 8, pan ? 20 : 10, pan ? 15 : 30,
              [k](int r, int c) { return unsigned(20 + 13 * k + 5 * r + 3 * c) % 200; });
  }
}

// The dialogs a mode shows inside its run, answered OK.
void answerDialogs(Harness& h) {
  h.onModal("PanSharpenForm", [](TForm*) {
    PanSharpenForm->panImageCheckBox->setChecked(false);
    imageProcessingInputBox->noHistogramAdjustButton->setChecked(true);
    return mrOk;
  });
  h.onModal("gapForm", [](TForm*) {
    gapForm->Button1->Click();
    return mrNone;
  });
  // The subset box on the first group's first band: columns 1-6, rows 2-6.
  h.onModal("Form10", [](TForm*) {
    Form10->ulX->setText("1");
    Form10->ulY->setText("2");
    Form10->lrX->setText("7");
    Form10->lrY->setText("7");
    Form10->updateCoordinateButton1->Click();
    Form10->EnterButton->Click();
    return mrNone;
  });
}

struct BatchCase {
  const char* name;
  const char* entry;
  int groupSize;
  int groups;
  const char* output;  // the Save Path's name
  // The name the writers give run `run` (or band `run` of a gap fill)
  // beside the Save Path's name.
  std::function<std::string(const std::string& chosen, int run)> outputOf;
  std::vector<int> runs;  // of the names written
  // A Save Path name whose first output is an input when typed plainly;
  // null where none can be (a picture's name never ends in ".tif").
  const char* plainClash;
};

const auto numbered = [](const char* text) {
  return [text](const std::string& chosen, int run) {
    return insertBeforeLastFour(chosen, text + std::to_string(run));
  };
};

const BatchCase batchCases[] = {
    {"four-file pan sharpening to GeoTIFF", "BatchProcessPanSharpenFiles1", 4, 2, "p.tif",
     numbered("-"), {1, 2}, "in.tif"},
    {"RGB composite to PNG", "BatchProcessRGBTrueColorCompositeETM1", 3, 2, "c.png", numbered(""),
     {1, 2}, nullptr},
    {"RGB composite to JPEG", "BatchProcessRGBTrueColorCompositeETM1", 3, 1, "c.jpg", numbered(""),
     {1}, nullptr},
    {"Hayes gap fill to GeoTIFF", "BatchProcess1", 6, 1, "g.tif", numbered("-"), {3, 2, 1},
     "in.tif"},
    {"six-band subset", "SubsetSixBands2", 6, 1, "s.tif",
     [](const std::string& chosen, int run) { return subsetRunFileName(chosen, 1, run); }, {1},
     "in.tif"},
};

void PrintTo(const BatchCase& c, std::ostream* out) { *out << c.name; }

// The group files of a case in folder, as "in-1.tif", "in-2.tif" ...
std::vector<std::string> writeInputs(const BatchCase& c, const std::string& folder) {
  std::vector<std::string> files;
  for (int g = 0; g < c.groups; ++g) {
    std::vector<std::string> group;
    for (int k = 1; k <= c.groupSize; ++k)
      group.push_back(folder + "/in-" + std::to_string(g * c.groupSize + k) + ".tif");
    writeGroup(group, c.groupSize == 4);
    files.insert(files.end(), group.begin(), group.end());
  }
  return files;
}

// The batch entry with the files added and run into output; the form's log.
std::vector<std::string> runBatch(Harness& h, const BatchCase& c,
                                  const std::vector<std::string>& files,
                                  const std::string& output) {
  std::vector<std::string> log;
  withBatchForm(h, c.entry, [&](TForm11& form) {
    addFiles(h, form, files);
    saveAndRun(h, form, output);
    log = formLog(form);
    form.CancelButton->Click();
  });
  return log;
}

const std::string nothingRun =
    "Nothing was run: these output files are input files.  Choose another Save Path.";

bool startedAGroup(const std::vector<std::string>& log) {
  return std::any_of(log.begin(), log.end(),
                     [](const std::string& line) { return line.starts_with("Run "); });
}

}  // namespace

class BatchOutputs : public testing::TestWithParam<BatchCase> {};

TEST_P(BatchOutputs, AnEarlierRunIsReplacedOnlyWhenThePersonAgrees) {
  const BatchCase& c = GetParam();
  Harness h;
  h.main()->informationMessagesOn = false;
  answerDialogs(h);
  const std::vector<std::string> files = writeInputs(c, h.tempDir());
  const std::string folder = h.tempPath("out");
  std::filesystem::create_directory(folder);
  const std::string chosen = folder + "/" + c.output;
  std::vector<std::string> outputs;
  for (int run : c.runs) outputs.push_back(c.outputOf(chosen, run));
  expectAskedBeforeReplacing(h, folder, outputs, [&] {
    h.menuItem("Close1")->setEnabled(true);
    h.click("Close1");
    runBatch(h, c, files, chosen);
  });
}

// Save Path names whose first output is an input, reached through links,
// "..", a doubled slash or a hard link: the run is refused as the plain
// name's is, before its first group starts, and the input keeps its bytes.
TEST_P(BatchOutputs, AnInputIsNeverWrittenOverWhateverTheName) {
  const BatchCase& c = GetParam();
  Harness h;
  h.main()->informationMessagesOn = false;
  answerDialogs(h);
  const std::string folder = h.tempPath("bdata");
  std::filesystem::create_directory(folder);
  std::vector<std::string> files = writeInputs(c, folder);
  const auto derive = [&](const std::string& chosen) { return c.outputOf(chosen, c.runs.front()); };
  // The input the plain name writes onto; the first input takes its name where none is.
  const std::string plain = c.plainClash ? c.plainClash : std::string("in") + c.output;
  const std::string input = c.plainClash ? derive(folder + "/" + plain) : files[0];
  if (std::find(files.begin(), files.end(), input) == files.end()) {
    std::filesystem::rename(files[0], input);
    files[0] = input;
  }
  const std::vector<uint8_t> inputBytes = readBytes(input);
  for (const PathForm& name : inputReachingNames(folder, plain, input, derive)) {
    const bool linked = name.form == "link to the file" || name.form == "hard link";
    if (!c.plainClash && !linked) continue;
    SCOPED_TRACE(name.form);
    h.messages.clear();
    h.menuItem("Close1")->setEnabled(true);
    h.click("Close1");
    const std::vector<std::string> log = runBatch(h, c, files, name.chosen);
    const std::string output = derive(name.chosen);
    const auto said = std::find(log.begin(), log.end(), nothingRun);
    ASSERT_NE(said, log.end());
    ASSERT_LT(said + 1, log.end());
    EXPECT_EQ(said[1], "  " + output);
    // One text, in the box and in the log: the batch's, not a single save's.
    ASSERT_EQ(h.messages.size(), 1u);
    EXPECT_TRUE(h.messages[0].text.starts_with(nothingRun + "\n  " + output)) << h.messages[0].text;
    // Nothing computed: no group started, and no other output was written.
    EXPECT_FALSE(startedAGroup(log));
    EXPECT_TRUE(readBytes(input) == inputBytes) << "the input was written over";
    const auto isInput = [&](const std::string& path) {
      return std::any_of(files.begin(), files.end(), [&](const std::string& file) {
        return std::filesystem::equivalent(path, file);
      });
    };
    for (const auto& written : folderFiles(folder))
      EXPECT_TRUE(isInput(written.first)) << written.first << " was written";
    // What the other outputs wrote goes, so that the next name has nothing to replace.
    for (const auto& written : folderFiles(folder))
      if (!isInput(written.first)) std::filesystem::remove(written.first);
  }
}

// A band the session holds, opened with File | Open, that the last group
// would write: the run stops before its first group, as for a file of the
// list, and names it.
TEST_P(BatchOutputs, ABandTheSessionHoldsIsAnInputToo) {
  const BatchCase& c = GetParam();
  if (!c.plainClash) GTEST_SKIP() << "a picture's output name is never a GeoTIFF band's";
  Harness h;
  h.main()->informationMessagesOn = false;
  answerDialogs(h);
  const std::vector<std::string> files = writeInputs(c, h.tempDir());
  const std::string chosen = h.tempPath(c.output);
  const std::string held = c.outputOf(chosen, c.runs.back());
  writeGroup({held}, false);
  ASSERT_TRUE(h.open({held}));
  const std::vector<uint8_t> heldBytes = readBytes(held);
  h.messages.clear();
  const std::vector<std::string> log = runBatch(h, c, files, chosen);
  ASSERT_EQ(h.messages.size(), 1u);
  EXPECT_EQ(h.messages[0].text, nothingRun + "\n  " + held);
  EXPECT_FALSE(startedAGroup(log));
  EXPECT_TRUE(readBytes(held) == heldBytes) << "the band was written over";
  for (int run : c.runs)
    if (c.outputOf(chosen, run) != held) EXPECT_FALSE(fileExists(c.outputOf(chosen, run))) << run;
}

INSTANTIATE_TEST_SUITE_P(Modes, BatchOutputs, testing::ValuesIn(batchCases),
                         [](const testing::TestParamInfo<BatchCase>& info) {
                           return testNameOf(info.param.name);
                         });
