// No save writes over a file the session reads, whatever name reaches it:
// every kind of save (grey, RGB, plot, float, 16-bit, tiles, elevation
// index) as a user reaches it, answered with a name that is one of its
// input files, directly or through a link to the file or its folder, a hard
// link, "..", "//" or "./". Each is refused with the message the batches
// give, and the input keeps its bytes. (The subsets' and the bundle splits'
// names are tried so in DerivedNamesTest and DerivedOutputsTest.)
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "MenuReachFixtures.h"
#include "MenuReachTable.h"
#include "SaveFormAnswers.h"
#include "geometry/TileDialog.h"
#include "pansharpen/PanSharpenForm.h"
#include "support/FilesAndCommands.h"
#include "support/Harness.h"
#include "support/PathForms.h"
#include "vcl/WindowsInteraction.h"
#include "writers/SplitFileNames.h"

namespace {

namespace fs = std::filesystem;
using Derive = std::function<std::string(const std::string&)>;

struct OntoInput {
  const char* files;   // opened (MenuReachFixtures.h)
  const char* before;  // commands clicked first
  std::function<void(Harness&)> prepare;  // after them: the forms the item shows
  const char* item;    // the save item, or the command that asks for the file
  size_t input;        // the opened file the names reach
  Derive derive;       // the file written from the name typed; none: that name
  const char* typed = "";  // the extension typed, for derived names
};

Derive inserted(const char* text) {
  return [text](const std::string& chosen) { return insertBeforeLastFour(chosen, text); };
}

const std::vector<OntoInput>& cases() {
  static const std::vector<OntoInput> table = {
      {"gray8", "DisplayOneFile", {}, "jpg1", 0, {}},
      {"gray8", "DisplayOneFile", {}, "bmp3", 0, {}},
      {"gray8", "DisplayOneFile", {}, "png2", 0, {}},
      {"gray8", "DisplayOneFile", {}, "GeoTiff1", 0, {}},
      {"gray8*3+gray8x2", "BroveyTransform", {}, "jpg2", 3, {}},
      {"gray8*3+gray8x2", "BroveyTransform", {}, "bmp1", 0, {}},
      {"gray8*3+gray8x2", "BroveyTransform", {}, "png1", 3, {}},
      {"gray8*3+gray8x2", "BroveyTransform", {}, "GeoTiff2", 0, {}},
      {"gray8*2", "XYScatterPlot", {}, "jpg2", 1, {}},
      {"float32", "Normal1", {}, "Savefp32", 0, {}},
      {"gray8", "", radiometricOutput(true), "ComputeLandsatTOAReflectance", 0, {}},
      {"gray8", "", radiometricOutput(false), "ComputeLandsatTOAReflectance", 0, {}},
      {"gray8", "", answerTwoByThreeTiles, "CreateGrayscaleTiles", 0, inserted("0-0"), ".tif"},
      {"n34w120", "DisplayDT1DEMImage1", fewPosts, "SRTMDTED1File1", 0, {}},
  };
  return table;
}

// The row's files in a folder of their own, the input named so that the
// name typed there reaches it directly. The name to type in that folder.
std::string placeFiles(const OntoInput& c, const std::string& folder, std::vector<std::string>& files) {
  fs::create_directories(folder);
  for (std::string& file : files) {
    const std::string moved = folder + "/" + fs::path(file).filename().string();
    fs::rename(file, moved);
    file = moved;
  }
  std::string& input = files[c.input];
  if (!c.derive) return fs::path(input).filename().string();
  const std::string typed = std::string("in") + c.typed;
  const std::string reached = c.derive(folder + "/" + typed);
  fs::rename(input, reached);
  input = reached;
  return typed;
}

TEST(SavesOntoInputs, EverySaveRefusesAnInputWhateverTheName) {
  Harness h;
  ASSERT_TRUE(h.click("Off1"));
  // Pan sharpening shows its result.
  h.onModal("PanSharpenForm", [](TForm*) {
    PanSharpenForm->panImageCheckBox->setChecked(true);
    return mrOk;
  });
  const ReachPicture picture = {12, 9};
  int row = 0;
  for (const OntoInput& c : cases()) {
    SCOPED_TRACE(std::string(c.item) + " after " + c.files + " " + c.before);
    std::vector<std::string> files = reachFiles(h, c.files, picture);
    const std::string folder = h.tempPath("row" + std::to_string(++row));
    const std::string direct = placeFiles(c, folder, files);
    const std::string input = files[c.input];
    const Derive written = c.derive ? c.derive : [](const std::string& chosen) { return chosen; };
    const std::vector<uint8_t> bytes = readBytes(input);
    bool reached = false;
    for (const PathForm& name : inputReachingNames(folder, direct, input, written)) {
      SCOPED_TRACE(name.form + ": " + name.chosen);
      // A refused save leaves the result shown for the next name; a command
      // that asks for its file runs again.
      if (!reached || !*c.before) reachRow(h, {c.item, c.files, c.before, ""}, {files});
      if (::testing::Test::HasFatalFailure()) return;
      reached = true;
      if (c.prepare) c.prepare(h);
      const size_t before = h.messages.size();
      h.nextSaveDialog(name.chosen);
      h.menuItem(c.item)->setEnabled(true);
      ASSERT_TRUE(h.click(c.item));
      const std::string refusal = "The output file " + written(name.chosen) +
                                  " is one of the input files.  Choose another output name.";
      EXPECT_TRUE(std::any_of(h.messages.begin() + long(before), h.messages.end(),
                              [&](const RecordedMessage& m) { return m.text == refusal; }))
          << "no refusal";
      EXPECT_TRUE(readBytes(input) == bytes) << "the input was written over";
    }
  }
}

// The program's own save dialog as a person answers it: a name typed in the
// folder it opens in, then Enter; a question asked before it closes is
// answered Yes.
class TypingAtTheSaveDialog : public Harness {
 public:
  std::string folder, typed;
  std::vector<std::string> questions;

  bool executeSaveDialog(TSaveDialog* dialog) override {
    dialog->InitialDir = folder;
    QTimer::singleShot(0, [this] { typeAndEnter(); });
    return WindowsInteraction().executeSaveDialog(dialog);
  }

 private:
  void typeAndEnter() {
    QWidget* box = QApplication::activeModalWidget();
    auto* line = box ? box->findChild<QLineEdit*>("fileNameEdit") : nullptr;
    if (!line) {
      ADD_FAILURE() << "no save dialog with a name line";
      if (box) box->close();
      return;
    }
    EXPECT_TRUE(QTest::qWaitForWindowActive(box));
    line->setFocus();
    line->selectAll();
    QTest::keyClicks(line, QString::fromStdString(typed));
    QTimer::singleShot(0, [this] {
      if (auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        questions.push_back(question->text().toStdString());
        question->button(QMessageBox::Yes)->click();
      }
    });
    QTest::keyClick(line, Qt::Key_Return);
  }
};

// An input's name typed in the save dialog, or a link's to it, is refused at
// once: no question about replacing the file comes before the refusal. A
// file that is no input is asked about, and replaced on Yes.
TEST(SavesOntoInputs, TheSaveDialogRefusesAnInputWithoutAskingFirst) {
  TypingAtTheSaveDialog h;
  ASSERT_TRUE(h.click("Off1"));
  const std::vector<std::string> files = reachFiles(h, "gray8", {12, 9});
  reachRow(h, {"GeoTiff1", "gray8", "DisplayOneFile", ""}, {files});
  const std::string input = files[0];
  h.folder = fs::path(input).parent_path().string();
  fs::create_symlink(input, h.folder + "/link.tif");
  writeBytes(h.folder + "/other.tif", {'o', 'l', 'd'});
  const std::vector<uint8_t> bytes = readBytes(input);
  for (const std::string& typed : {fs::path(input).filename().string(), std::string("link.tif")}) {
    SCOPED_TRACE(typed);
    h.typed = typed;
    const size_t messages = h.messages.size();
    h.menuItem("GeoTiff1")->setEnabled(true);
    ASSERT_TRUE(h.click("GeoTiff1"));
    EXPECT_TRUE(h.questions.empty()) << "asked first: " << h.questions.front();
    ASSERT_EQ(h.messages.size(), messages + 1);
    EXPECT_EQ(h.messages.back().text,
              "The output file " + h.folder + "/" + typed + " is one of the input files.  Choose another output name.");
    EXPECT_TRUE(readBytes(input) == bytes) << "the input was written over";
  }
  h.typed = "other.tif";
  h.menuItem("GeoTiff1")->setEnabled(true);
  ASSERT_TRUE(h.click("GeoTiff1"));
  ASSERT_EQ(h.questions.size(), 1u) << "a file there already is asked about";
  EXPECT_EQ(h.questions[0], "other.tif already exists.\nDo you want to replace it?");
  EXPECT_TRUE(readBytes(h.folder + "/other.tif") != std::vector<uint8_t>({'o', 'l', 'd'})) << "not replaced on Yes";
}

}  // namespace
