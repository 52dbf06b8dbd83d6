// The batch form: the list, Save Path by group size, Run's count check,
// Close Window and File | Close, and the output names.
#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include <algorithm>
#include <functional>

#include "app/ExitForm.h"
#include "app/MainWindow.h"
#include "batch/BatchFixture.h"
#include "batch/BatchWriters.h"
#include "support/Keyboard.h"

using namespace batch;

namespace {

std::vector<std::string> names(Harness& h, int count, const std::string& ext = ".tif") {
  std::vector<std::string> files;
  for (int i = 0; i < count; ++i) files.push_back(h.tempPath("f" + std::to_string(i) + ext));
  return files;
}

}  // namespace

TEST(BatchForm, SavePathFollowsTheGroupSizeAndTheListHolds198) {
  Harness h;
  struct Case {
    const char* entry;
    std::vector<int> clicks;  // files selected at each Add File
    int listed;
    bool savePath;
  } cases[] = {
      {"BatchProcessRGBTrueColorCompositeETM1", {7}, 7, false},
      {"BatchProcessRGBTrueColorCompositeETM1", {4, 2}, 6, true},
      {"BatchProcess1", {6}, 6, true},  // Hayes gap fill
      {"BatchProcessPanSharpenFiles1", {3}, 3, false},
      // The five-file entries take the dialog's one file a click.
      {"BatchProcessFiveFiles1", {5, 5, 5, 5, 5}, 5, true},
      {"BatchProcessFiveFilesAJISANEAlgorithm1", {1, 1, 1}, 3, false},
      // File 199 is refused with a message; the list stays.
      {"BatchProcessRGBTrueColorCompositeETM1", {150, 60}, 198, true},
  };
  for (const Case& c : cases) {
    h.messages.clear();
    withBatchForm(h, c.entry, [&](TForm11& form) {
      for (int count : c.clicks) addFiles(h, form, names(h, count));
      EXPECT_EQ(form.fileCount, c.listed) << c.entry;
      EXPECT_EQ(form.fileCountLabel->Caption(), std::to_string(c.listed));
      EXPECT_EQ(form.SavePathButton->Enabled(), c.savePath) << c.entry << " " << c.listed;
      EXPECT_EQ(form.inputFileList.size(), size_t(c.listed));
      form.CancelButton->Click();
    });
    int refusals = 0;
    for (const RecordedMessage& m : h.messages)
      if (m.text.find("at most 198") != std::string::npos) {
        ++refusals;
        EXPECT_NE(m.text.find("f48.tif"), std::string::npos);
      }
    EXPECT_EQ(refusals, c.listed == 198 ? 1 : 0) << c.entry;
  }
}

TEST(BatchForm, RunRefusesAnIncompleteListAndCloseWindowClearsTheModes) {
  Harness h;
  withBatchForm(h, "BatchProcessRGBTrueColorCompositeETM1", [&](TForm11& form) {
    addFiles(h, form, names(h, 3));
    addFiles(h, form, names(h, 1));
    form.SavePathButton->setEnabled(true);  // as if the fourth file came later
    saveAndRun(h, form, h.tempPath("out.tif"));
    EXPECT_TRUE(formLogHas(form, "missing band"));
    EXPECT_EQ(form.fileCount, 0);  // the list is discarded
    EXPECT_TRUE(form.inputFileList.empty());
    form.runNumber = 7;
    form.CancelButton->Click();
    EXPECT_EQ(form.fileCountLabel->Caption(), "0");
    EXPECT_EQ(form.runNumber, 7);
    EXPECT_EQ(form.activeMode(), nullptr);
  });
  // Every mode flag, the subset and TERAS ones too, is cleared by Close Window
  // and by File | Close.
  for (const bool byFileClose : {false, true}) {
    Form11->setTerasGapFillMode(true);
    Form11->setSubsetSixBandsMode(true);
    Form11->setXiongFiveFileMode(true);
    if (byFileClose) {
      h.menuItem("Close1")->setEnabled(true);
      ASSERT_TRUE(h.click("Close1"));
    } else {
      withBatchForm(h, "BatchProcess2", [](TForm11& form) { form.CancelButton->Click(); });
    }
    EXPECT_EQ(Form11->activeMode(), nullptr) << byFileClose;
  }
}

TEST(BatchForm, OutputNamesChangeOnlyTheFileNamePart) {
  struct Case {
    const char* base;
    const char* text;
    const char* name;
  } cases[] = {
      {"/d/b.png", "12", "/d/b12.png"},
      {"/d/b.tif", "-2", "/d/b-2.tif"},
      {"/d/out.tif", "-3", "/d/out-3.tif"},
      {"/d/out.tif", "-1", "/d/out-1.tif"},
      {"/d.x/ab", "-1", "/d.x/-1ab"},  // a short name stays in its folder
  };
  for (const Case& c : cases) EXPECT_EQ(batchOutputName(c.base, c.text), c.name);
}

// Closed by the window manager (its close box) or by Escape with two files
// added, the batch form is left as "Close Window" leaves it. Opened again it
// lists none and shows 0; four files added one by one make a list of four,
// each logged under its place in the list.
TEST(BatchForm, ClosedOtherwiseItDropsItsListAsCloseWindowDoes) {
  Harness h;
  const struct {
    const char* way;
    std::function<void()> act;
  } ways[] = {
      {"close box", [] { closeByWindowManager(Form11); }},
      {"Escape", [] { pressKey(Qt::Key_Escape); }},
  };
  const std::vector<std::string> first = names(h, 2), next = names(h, 4, ".TIF");
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    withBatchForm(h, "BatchProcessPanSharpenFiles1", [&](TForm11& form) {
      for (const std::string& file : first) addFiles(h, form, {file});
      ASSERT_EQ(form.fileCountLabel->Caption(), "2");
      EXPECT_EQ(atRealWindow(&form, way.act), mrCancel);
    });
    withBatchForm(h, "BatchProcessPanSharpenFiles1", [&](TForm11& form) {
      EXPECT_EQ(form.fileCountLabel->Caption(), "0");
      EXPECT_TRUE(form.inputFileList.empty());
      // What the list area shows is what the form holds: none of the files dropped.
      Application->ProcessMessages();
      const std::string shown = qobject_cast<QPlainTextEdit*>(form.Memo1->widget())->toPlainText().toStdString();
      for (const std::string& file : first) {
        EXPECT_EQ(shown.find(file), std::string::npos) << file;
        EXPECT_FALSE(formLogHas(form, file)) << file;
      }
      const size_t logged = formLog(form).size();
      // Two choices of two files: each file is logged under its place in its choice.
      addFiles(h, form, {next[0], next[1]});
      addFiles(h, form, {next[2], next[3]});
      EXPECT_EQ(form.fileCountLabel->Caption(), "4");
      EXPECT_EQ(form.inputFileList, next);
      EXPECT_TRUE(form.SavePathButton->Enabled());
      const std::vector<std::string> log = formLog(form);
      std::vector<std::string> places;
      for (size_t i = logged; i < log.size(); ++i)
        if (log[i].starts_with("File[")) places.push_back(log[i]);
      std::vector<std::string> expected;
      for (size_t k = 0; k < next.size(); ++k)
        expected.push_back("File[" + std::to_string(k % 2) + "] is: " + next[k]);
      EXPECT_EQ(places, expected);
      form.CancelButton->Click();
    });
  }
}

// With the batch form up and waiting for the person, the main window's
// close box ends the program as it does between commands: no Exit
// question comes up.
TEST(BatchForm, MainWindowClosedWhileTheFormWaitsEndsTheProgram) {
  Harness h;
  bool waiting = false;
  withBatchForm(h, "BatchProcessPanSharpenFiles1", [&](TForm11& form) {
    addFiles(h, form, names(h, 2));
    waiting = form.waitsForThePerson();
    closeByWindowManager(h.main());
  });
  EXPECT_TRUE(waiting);
  EXPECT_TRUE(Application->terminated());
  EXPECT_EQ(std::count(h.modalForms.begin(), h.modalForms.end(), "Form42"), 0);
  EXPECT_FALSE(Form42->Visible());
  EXPECT_TRUE(h.exitCodes.empty());
}
