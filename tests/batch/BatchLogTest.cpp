// The batch form's log says what happened: which files each run took, what
// it wrote and what it did not, and which outputs stopped a run from
// starting; no two groups share an output number.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/MainWindow.h"
#include "batch/BatchFixture.h"
#include "support/LibTiffWrite.h"
#include "writers/ReadBack.h"

using namespace batch;

namespace {

unsigned sampleOf(int scene, int row, int column) {
  return unsigned(scene * 50 + row * 4 + column);
}

// Three scenes of three bands; scene 1's blue band is one column wider.
std::vector<std::vector<std::string>> writeScenes(Harness& h) {
  std::vector<std::vector<std::string>> scenes(3);
  for (int scene = 1; scene <= 3; ++scene)
    for (int band = 1; band <= 3; ++band) {
      scenes[size_t(scene - 1)].push_back(
          h.tempPath("s" + std::to_string(scene) + "b" + std::to_string(band) + ".tif"));
      writeLibtiffFile(scenes[size_t(scene - 1)].back(),
                       {.width = scene == 1 && band == 3 ? 7 : 6, .height = 5},
                       LibtiffGeoreference{500000, 4100000, 30, 32633},
                       [scene](int r, int c, int) { return sampleOf(scene, r, c); });
    }
  return scenes;
}

std::string runLine(int run, const std::vector<std::string>& files) {
  return "Run " + std::to_string(run) + ": " + files[0] + ", " + files[1] + ", " + files[2];
}

// The lines from the one starting with `first` on.
std::vector<std::string> linesFrom(const TForm11& form, const std::string& first) {
  const std::vector<std::string> log = formLog(form);
  const auto at = std::find(log.begin(), log.end(), first);
  return {at, log.end()};
}

}  // namespace

TEST(BatchLog, SaysWhatRanWhatWasWrittenAndWhatWasNot) {
  Harness h;
  h.main()->informationMessagesOn = false;
  const auto scenes = writeScenes(h);
  std::vector<std::string> files;
  for (const auto& scene : scenes) files.insert(files.end(), scene.begin(), scene.end());
  const std::string output = h.tempPath("x.tif");
  const auto outputOf = [&](int run) { return h.tempPath("x-" + std::to_string(run) + ".tif"); };
  // Only run 3's output is there from before.
  writeBytes(outputOf(3), {1, 2, 3});
  withBatchForm(h, "BatchProcessRGBTrueColorCompositeETM1", [&](TForm11& form) {
    addFiles(h, form, files);
    h.nextSaveDialog(output);
    form.SavePathButton->Click();

    // No to replacing: the log names the one output that is there.
    h.nextMessageAnswer(IDNO);
    form.RunButton->Click();
    const std::string nothing =
        "Nothing was run: these output files are there already.  Choose another Save Path.";
    EXPECT_EQ(linesFrom(form, nothing),
              (std::vector<std::string>{nothing, "  " + outputOf(3), "  "}));
    EXPECT_EQ(readBytes(outputOf(3)), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_FALSE(fileExists(outputOf(1)));
    EXPECT_FALSE(fileExists(outputOf(2)));
    EXPECT_EQ(form.fileCountLabel->Caption(), "9");

    // Yes: scene 1 is refused, and scenes 2 and 3 keep the numbers of their places.
    h.nextMessageAnswer(IDYES);
    form.RunButton->Click();
    std::vector<std::string> groupLines;
    for (const std::string& line : linesFrom(form, runLine(1, scenes[0])))
      if (line.starts_with("Run ") || line.starts_with("Error ") ||
          line.starts_with(h.tempPath("x")))
        groupLines.push_back(line);
    EXPECT_EQ(groupLines,
              (std::vector<std::string>{
                  runLine(1, scenes[0]), "Error with run number 1 (band sizes differ)",
                  runLine(2, scenes[1]), outputOf(2), runLine(3, scenes[2]), outputOf(3)}));

    // The list is gone with the run: the form shows it, and neither Save
    // Path nor Run can be pressed for it.
    EXPECT_EQ(form.fileCountLabel->Caption(), "0");
    EXPECT_FALSE(form.SavePathButton->Enabled());
    EXPECT_FALSE(form.RunButton->Enabled());
    h.nextSaveDialog(h.tempPath("y.tif"));
    form.SavePathButton->Click();
    form.RunButton->Click();
    EXPECT_FALSE(formLogHas(form, "missing band"));
    form.CancelButton->Click();
  });
  EXPECT_FALSE(fileExists(outputOf(1)));
  for (int run : {2, 3}) {
    const TiffImage written = readTiff(outputOf(run));
    ASSERT_TRUE(written.ok) << run;
    EXPECT_EQ(written.sample<uint8_t>(4, 5, 0), sampleOf(run, 4, 5)) << "run " << run;
  }
}

// Run with a list that is no whole number of groups says so.
TEST(BatchLog, AnIncompleteListIsNamedByItsCount) {
  Harness h;
  std::vector<std::string> files;
  for (const auto& scene : writeScenes(h)) files.push_back(scene[0]);
  files.pop_back();
  withBatchForm(h, "BatchProcessRGBTrueColorCompositeETM1", [&](TForm11& form) {
    addFiles(h, form, files);
    form.SavePathButton->setEnabled(true);  // as if a third file came later
    saveAndRun(h, form, h.tempPath("out.tif"));
    EXPECT_EQ(
        linesFrom(form, "missing band"),
        (std::vector<std::string>{
            "missing band", "Nothing was run: the list holds 2 files, not whole groups of 3."}));
    form.CancelButton->Click();
  });
}
