// A group that fails shows its message and logs its run number; the groups
// after it still run, each under the number of its place in the list. An
// output that is an input stops the run before any group. Buttons pressed
// while a run works are refused.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ImageProcessingInputBox.h"
#include "batch/BatchFixture.h"
#include "support/FilesAndCommands.h"
#include "support/LibTiffWrite.h"
#include "writers/ReadBack.h"

using namespace batch;

namespace {

std::string writeBand(Harness& h, const std::string& name) {
  const std::string path = h.tempPath(name);
  writeLibtiffFile(path, {.width = 5, .height = 4}, LibtiffGeoreference{1000, 2000, 10, 32633},
                   [](int r, int c, int) { return unsigned(r * 5 + c); });
  return path;
}

bool logStarts(const TForm11& form, const std::string& prefix) {
  for (const std::string& line : formLog(form))
    if (line.rfind(prefix, 0) == 0) return true;
  return false;
}

}  // namespace

TEST(BatchFailures, AFailedGroupIsLoggedAndTheNextOneRuns) {
  Harness h;
  struct Case {
    const char* name;
    // What becomes of scene 2's files (or of the output name) before Run.
    std::function<void(Harness&, std::vector<std::string>&, std::string&)> spoil;
    const char* message;  // start of the message box shown
    const char* error;    // start of the failed group's log line
    std::vector<int> written;  // run numbers written
  } cases[] = {
      {"not a TIFF",
       [](Harness&, std::vector<std::string>& files, std::string&) {
         writeBytes(files[3], {'n', 'o', 't', ' ', 't', 'i', 'f', 'f'});
       },
       "Incorrect .tiff file type.", "Error with run number 2", {1, 3}},
      {"extension mix",
       [](Harness& h, std::vector<std::string>& files, std::string&) {
         files[4] = h.tempPath("mix.L1G");
         writeBytes(files[4], std::vector<uint8_t>(20, 7));
       },
       "", "Error with run number 2 (the three files are neither", {1, 3}},
      {"deleted after Add File", nullptr, "All three grayscale images are not acceptable",
       "Error with run number 2", {1, 3}},
      {"unwritable output folder",
       [](Harness& h, std::vector<std::string>&, std::string& out) {
         out = unwritableFolder(h.tempDir()) + "/out.tif";
       },
       "", "Error with run number 1", {}},
      // Every output is checked before the first group starts: none runs.
      {"output equal to an input",
       [](Harness& h, std::vector<std::string>& files, std::string& out) {
         files[6] = writeBand(h, "same-1.tif");
         out = h.tempPath("same.tif");
       },
       "Nothing was run: these output files are input files.  Choose another Save Path.\n  ",
       "Nothing was run: these output files are input files.", {}},
  };
  int folder = 0;
  for (const Case& c : cases) {
    std::vector<std::string> files;
    const std::string prefix = "c" + std::to_string(++folder);
    for (int i = 0; i < 9; ++i) files.push_back(writeBand(h, prefix + "f" + std::to_string(i) + ".tif"));
    std::string out = h.tempPath(prefix + "out.tif");
    if (c.spoil) c.spoil(h, files, out);
    h.messages.clear();
    withBatchForm(h, "BatchProcessRGBTrueColorCompositeETM1", [&](TForm11& form) {
      addFiles(h, form, files);
      if (!c.spoil) std::filesystem::remove(files[4]);
      saveAndRun(h, form, out);
      EXPECT_TRUE(logStarts(form, c.error)) << c.name;
      form.CancelButton->Click();
    });
    if (*c.message) {
      bool shown = false;
      for (const RecordedMessage& m : h.messages) shown |= m.text.rfind(c.message, 0) == 0;
      EXPECT_TRUE(shown) << c.name;
    }
    for (int run = 1; run <= 3; ++run) {
      const bool expected = std::count(c.written.begin(), c.written.end(), run) > 0;
      const std::string path = out.substr(0, out.size() - 4) + "-" + std::to_string(run) + ".tif";
      if (std::count(files.begin(), files.end(), path)) {
        EXPECT_EQ(readTiff(path).samplesPerPixel, 1) << "an input overwritten: " << path;
        continue;
      }
      EXPECT_EQ(fileExists(path), expected) << c.name << " " << path;
    }
  }
}

TEST(BatchFailures, RunCloseWindowAndAddFileAreRefusedDuringARun) {
  Harness h;
  std::vector<std::string> files;
  for (int i = 0; i < 6; ++i) files.push_back(writeBand(h, "f" + std::to_string(i) + ".tif"));
  int fileCountSeen = -1;
  bool stillRunning = false;
  // The options dialog comes up inside the run, at the first group.
  h.onModal("imageProcessingInputBox", [&](TForm*) {
    h.nextOpenDialog({files[0]});
    for (TButton* b : {Form11->RunButton, Form11->CancelButton, Form11->AddFileButton}) {
      b->setEnabled(true);
      b->Click();
    }
    fileCountSeen = Form11->fileCount;
    stillRunning = Form11->isRunning();
    return mrOk;
  });
  withBatchForm(h, "BatchProcessRGBTrueColorCompositeETM1", [&](TForm11& form) {
    addFiles(h, form, files);
    form.ImageProcessingCheckbox->setChecked(true);
    saveAndRun(h, form, h.tempPath("out.tif"));
    form.CancelButton->Click();
  });
  EXPECT_EQ(fileCountSeen, 6);
  EXPECT_TRUE(stillRunning);
  EXPECT_TRUE(fileExists(h.tempPath("out-1.tif")));
  EXPECT_TRUE(fileExists(h.tempPath("out-2.tif")));
}

// A run over an earlier run's file on a full disk: the group fails, and the
// earlier file keeps its bytes with nothing left beside it.
TEST(BatchFailures, AFullDiskKeepsTheFileARunWouldReplace) {
  Harness h;
  std::vector<std::string> files;
  for (int k = 0; k < 3; ++k) {
    files.push_back(h.tempPath("big" + std::to_string(k) + ".tif"));
    // 40,000 bytes a band fit under the limit; the 120,000 of the result do not.
    writeLibtiffFile(files.back(), {.width = 200, .height = 200}, LibtiffGeoreference{1000, 2000, 10, 32633},
                     [k](int r, int c, int) { return unsigned(r * 7 + c * 3 + k * 50) % 256; });
  }
  const std::string folder = h.tempPath("out");
  std::filesystem::create_directory(folder);
  writeBytes(folder + "/z-1.tif", std::vector<uint8_t>(1000, 0x42));
  const auto before = folderFiles(folder);
  limitFileSize(64 * 1024);
  h.nextMessageAnswer(IDYES);  // replace z-1.tif
  withBatchForm(h, "BatchProcessRGBTrueColorCompositeETM1", [&](TForm11& form) {
    addFiles(h, form, files);
    saveAndRun(h, form, folder + "/z.tif");
    EXPECT_TRUE(logStarts(form, "Error with run number 1"));
    form.CancelButton->Click();
  });
  EXPECT_TRUE(h.logContains("could not write output file")) << "the write was not what failed";
  EXPECT_TRUE(folderFiles(folder) == before) << "the earlier file changed, or another was left";
}
