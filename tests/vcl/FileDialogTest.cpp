#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QTest>
#include <QToolButton>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "RecordingInteraction.h"
#include "ShownWindow.h"
#include "vcl/FileChoiceOrder.h"
#include "TempFolder.h"
#include "support/ChildCopy.h"
#include "support/Keyboard.h"
#include "support/OpenDialogParts.h"

namespace {

TEST(FileDialog, FilterPairsAndCaseInsensitiveMatching) {
  TOpenDialog d(nullptr, "OpenDialog1");
  d.Filter = "JPEG|*.jpg|BMP|*.bmp; *.dib|TIFF|*.tif|All|*.*";
  auto pairs = d.filterPairs();
  ASSERT_EQ(pairs.size(), 4u);
  EXPECT_EQ(pairs[1], (std::pair<std::string, std::string>{"BMP", "*.bmp; *.dib"}));
  struct Case {
    const char* path;
    int index;
    bool matches;
  };
  const Case cases[] = {{"/data/scene.JPG", 1, true},
                        {"/data/scene.jpg.bak", 1, false},
                        {"/data.jpg/scene", 1, false},
                        {"x.Dib", 2, true},
                        {"x.bmp", 2, true},
                        {"x.tiff", 3, false},
                        {"anything", 4, true},
                        {"x.jpg", 0, false},
                        {"x.jpg", 5, false}};
  for (const Case& c : cases)
    EXPECT_EQ(d.matchesFilter(c.path, c.index), c.matches) << c.path << " " << c.index;
}

TEST(FileDialog, DefaultExtIsAddedOnlyToNamesWithoutOne) {
  TSaveDialog d(nullptr, "SaveDialog1");
  for (const char* ext : {".jpg", "jpg"}) {
    d.DefaultExt = ext;
    EXPECT_EQ(d.withDefaultExt("/out/scene"), "/out/scene.jpg");
    EXPECT_EQ(d.withDefaultExt("/out.d/scene"), "/out.d/scene.jpg");
    EXPECT_EQ(d.withDefaultExt("/out/scene.bmp"), "/out/scene.bmp");
  }
  d.DefaultExt = "";
  EXPECT_EQ(d.withDefaultExt("/out/scene"), "/out/scene");
}

// A name saved takes the extension of the filter chosen, DefaultExt only
// where the filter names none; a name offered again is offered in the
// format now saved.
TEST(FileDialog, NamesTakeTheChosenFiltersExtension) {
  TSaveDialog d(nullptr, "SaveDialog1");
  d.DefaultExt = "jpg";
  const struct {
    const char* filter;
    int index;
    const char* typed;
    const char* saved;    // withDefaultExt
    const char* offered;  // withFilterExt
  } cases[] = {
      {"TIFF|*.tif", 1, "/out/b4_gray", "/out/b4_gray.tif", "/out/b4_gray"},
      {"TIFF|*.tif", 1, "/out/rgb.png", "/out/rgb.png", "/out/rgb.tif"},
      {"PNG|*.png", 1, "/out.d/scene", "/out.d/scene.png", "/out.d/scene"},
      {"PNG|*.png", 1, "/out.d/scene.v2.jpg", "/out.d/scene.v2.jpg", "/out.d/scene.v2.png"},
      {"BIN|*.bin", 1, "/out/t.", "/out/t.", "/out/t.bin"},
      {"tif|*.tif|jpeg|*.jpg|.png|*.png", 2, "/out/run", "/out/run.jpg", "/out/run"},
      {"tif|*.tif|jpeg|*.jpg|.png|*.png", 3, "/out/run.tif", "/out/run.tif", "/out/run.png"},
      {"tif|*.tif|jpeg|*.jpg", 7, "/out/run", "/out/run.tif", "/out/run"},
      {"INDEX|*.dat; *.idx", 1, "/out/n34", "/out/n34.dat", "/out/n34"},
      {"All|*.*", 1, "/out/any", "/out/any.jpg", "/out/any"},
      {"Images|*.t?f", 1, "/out/any", "/out/any.jpg", "/out/any"},
      {"", 1, "/out/any.bmp", "/out/any.bmp", "/out/any.jpg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.filter) + " " + c.typed);
    d.Filter = c.filter;
    d.FilterIndex = c.index;
    EXPECT_EQ(d.withDefaultExt(c.typed), c.saved);
    EXPECT_EQ(d.withFilterExt(c.typed), c.offered);
  }
}

class FileDialogs : public GuiTest {};

TEST_F(FileDialogs, TheLastNameIsOfferedUnderTheFormatNowSaved) {
  struct OfferedNames : RecordingInteraction {
    std::vector<std::string> offered;
    bool executeSaveDialog(TSaveDialog* dialog) override {
      offered.push_back(dialog->FileName);
      return RecordingInteraction::executeSaveDialog(dialog);
    }
  } asked;
  Application->setInteraction(&asked);
  TSaveDialog save(nullptr, "SaveDialog1");
  save.DefaultExt = "jpg";
  save.Filter = "PNG|*.png";
  asked.saveAnswers = {"/out/rgb", "", "/out/b4"};
  ASSERT_TRUE(save.Execute());
  EXPECT_EQ(save.FileName, "/out/rgb.png");
  EXPECT_EQ(save.Files()->Strings(0), "/out/rgb.png");
  save.Filter = "JPEG|*.jpg";
  EXPECT_FALSE(save.Execute());
  EXPECT_EQ(save.FileName, "/out/rgb.png") << "a cancelled dialog changes nothing";
  save.Filter = "TIFF|*.tif";
  ASSERT_TRUE(save.Execute());
  EXPECT_EQ(asked.offered, (std::vector<std::string>{"", "/out/rgb.jpg", "/out/rgb.tif"}));
  EXPECT_EQ(save.FileName, "/out/b4.tif");
}

// The program's own save dialog, answered with a person's keys: the filter
// picked with the arrow keys, a name typed, Enter. The dialog asks about
// replacing the file the name will be saved under, extension included.
TEST_F(FileDialogs, TheRealSaveDialogFollowsTheFilterPicked) {
  Application->setInteraction(nullptr);
  TempFolder folder;
  writeBytes(folder.file("taken.png"), {1});
  TSaveDialog save(nullptr, "SaveDialog1");
  save.Filter = "tif|*.tif|jpeg|*.jpg|.png|*.png";
  save.DefaultExt = "tif";
  save.Options = ofOverwritePrompt;
  save.InitialDir = folder.file("");
  std::vector<std::string> questions;
  // Runs inside the dialog: the filter moved down `downs` times, then the name.
  auto answer = [&](int downs, const std::string& typed) {
    QTimer::singleShot(0, [&, downs, typed] {
      auto* box = shown<QFileDialog>();
      auto* types = box ? box->findChild<QComboBox*>("fileTypeCombo") : nullptr;
      auto* name = box ? box->findChild<QLineEdit*>("fileNameEdit") : nullptr;
      if (!types || !name) {
        ADD_FAILURE() << "no save dialog with a file type and a name";
        if (box) box->reject();
        return;
      }
      for (int i = 0; i < downs; ++i) {
        types->setFocus();
        pressKey(Qt::Key_Down);
      }
      name->setFocus();
      if (!typed.empty()) {
        name->selectAll();
        typeKeys(typed);
      }
      // A question about replacing a file is answered Yes.
      QTimer::singleShot(0, [&] {
        if (auto* question = shown<QMessageBox>()) {
          questions.push_back(question->text().toStdString());
          question->button(QMessageBox::Yes)->click();
        }
      });
      // Enter straight to the name: the question comes inside it.
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QApplication::sendEvent(name, &enter);
    });
  };
  const struct {
    int downs;
    const char* typed;  // "": the name offered
    const char* saved;
    int filterIndex;
  } cases[] = {{0, "first", "first.tif", 1},  {1, "b4_gray", "b4_gray.jpg", 2},
               {1, "", "b4_gray.png", 3},    {0, "taken", "taken.png", 3},
               {0, "x.bmp", "x.bmp", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    answer(c.downs, c.typed);
    ASSERT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName, folder.file(c.saved));
    EXPECT_EQ(save.FilterIndex, c.filterIndex);
  }
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find("taken.png"), std::string::npos) << questions[0];
}

// A dialog without a title of its own says what it asks, as the platform's
// dialogs do; one with a title shows it.
TEST_F(FileDialogs, TheRealDialogsSayWhatTheyAsk) {
  Application->setInteraction(nullptr);
  TOpenDialog open(nullptr, "OpenDialog1");
  TSaveDialog save(nullptr, "SaveDialog1");
  TSaveDialog named(nullptr, "SaveDialog2");
  named.Title = "Base Name of the Band Files";
  for (const auto& [dialog, title] : {std::pair<TOpenDialog*, std::string>{&open, "Open"}, {&save, "Save As"},
                                      {&named, "Base Name of the Band Files"}}) {
    std::string shownTitle;
    QTimer::singleShot(0, [&] {
      if (auto* box = shown<QFileDialog>()) {
        shownTitle = box->windowTitle().toStdString();
        box->reject();
      }
    });
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(shownTitle, title);
  }
}

// The program's own open dialog, answered as a person answers it: names
// typed in the name line, or files clicked with Ctrl in the list, then
// Enter. The files arrive in the order typed or clicked, every time:
// typed while the folder's listing still loads, or before a file appears in
// the folder and the listing is sorted again.
TEST_F(FileDialogs, TheRealOpenDialogGivesTheFilesInTheOrderChosen) {
  Application->setInteraction(nullptr);
  enum class Way { typedAtOnce, typedBeforeTheFolderChanges, clickedBeforeTheFolderChanges };
  const std::vector<std::string> orders[] = {{"d", "a", "h", "c", "f", "b", "g", "e"},
                                             {"h", "g", "f", "e", "d", "c", "b", "a"},
                                             {"b", "a", "c", "e", "d", "h", "g", "f"}};
  const struct {
    Way way;
    const char* name;
    int openings;  // of each order
  } ways[] = {{Way::typedAtOnce, "typed at once", 3},
              {Way::typedBeforeTheFolderChanges, "typed, then the folder changes", 1},
              {Way::clickedBeforeTheFolderChanges, "clicked, then the folder changes", 1}};
  for (const auto& way : ways)
    for (const auto& order : orders)
      for (int opening = 0; opening < way.openings; ++opening) {
        SCOPED_TRACE(std::string(way.name) + ", " + order.front() + order.back() + " #" +
                     std::to_string(opening));
        // A fresh folder each time: its listing loads as the dialog opens.
        TempFolder folder;
        for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h"})
          writeBytes(folder.file(std::string(name) + ".tif"), {1});
        const QString path = QString::fromStdString(folder.file("")).chopped(1);
        TOpenDialog open(nullptr, "OpenDialog1");
        open.Filter = "Geotiff|*.tif|L1G|*.L1G";
        open.Options = ofAllowMultiSelect;
        open.InitialDir = path.toStdString();
        QTimer::singleShot(0, [&] {
          auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
          auto* name = box ? box->findChild<QLineEdit*>("fileNameEdit") : nullptr;
          auto* list = box ? box->findChild<QListView*>("listView") : nullptr;
          auto* model = box ? box->findChild<QFileSystemModel*>() : nullptr;
          if (!name || !list || !model) {
            ADD_FAILURE() << "no open dialog with a name line and a list";
            if (box) box->reject();
            return;
          }
          const auto listed = [&](int files) {
            return QTest::qWaitFor([&] { return model->rowCount(model->index(path)) == files; });
          };
          if (way.way != Way::typedAtOnce) EXPECT_TRUE(listed(8));
          if (way.way == Way::clickedBeforeTheFolderChanges) {
            for (size_t i = 0; i < order.size(); ++i) {
              const QModelIndex row =
                  model->index(path + "/" + QString::fromStdString(order[i]) + ".tif");
              QTest::mouseClick(list->viewport(), Qt::LeftButton,
                                i == 0 ? Qt::NoModifier : Qt::ControlModifier,
                                list->visualRect(row).center());
            }
          } else {
            // Typed once the dialog is up and holds the keys.
            EXPECT_TRUE(QTest::qWaitForWindowActive(box));
            name->setFocus();
            QApplication::processEvents();
            QString typed;
            for (const std::string& file : order)
              typed += "\"" + QString::fromStdString(file) + ".tif\" ";
            QTest::keyClicks(name, typed);
          }
          if (way.way != Way::typedAtOnce) {
            writeBytes(folder.file("new.tif"), {1});
            EXPECT_TRUE(listed(9));
            QTest::qWait(50);  // the sort that follows a new file
          }
          // Enter where the person left the keyboard: the name line or the list.
          QTest::keyClick(
              way.way == Way::clickedBeforeTheFolderChanges ? static_cast<QWidget*>(list) : name,
              Qt::Key_Return);
        });
        ASSERT_TRUE(open.Execute());
        std::vector<std::string> arrived;
        for (int i = 0; i < open.Files()->Count(); ++i) arrived.push_back(open.Files()->Strings(i));
        std::vector<std::string> expected;
        for (const std::string& file : order) expected.push_back(folder.file(file + ".tif"));
        EXPECT_EQ(arrived, expected);
        EXPECT_EQ(open.FileName, expected.front());
      }
}

// A person at the program's own open dialog, by keys and clicks.
class AtTheOpenDialog {
 public:
  bool up() const { return dialog_.found() && QTest::qWaitForWindowActive(dialog_.box); }
  QFileDialog* box() const { return dialog_.box; }

  void type(const QString& text) {
    dialog_.name->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(dialog_.name, text);
  }
  // Enter where the keyboard is: the name line, or the list after a click.
  void enter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }
  void click(const QString& file, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    if (!QTest::qWaitFor([&] { return dialog_.lists(file); }))
      ADD_FAILURE() << file.toStdString() << " is not listed";
    QTest::qWait(50);  // the sort that follows the listing
    QTest::mouseClick(dialog_.view()->viewport(), Qt::LeftButton, modifiers,
                      dialog_.rowCentre(file));
  }
  void ctrlClick(const QString& file) { click(file, Qt::ControlModifier); }
  void shiftClick(const QString& file) { click(file, Qt::ShiftModifier); }
  QString nameLine() const { return dialog_.name->text(); }
  void clickOpen() { QTest::mouseClick(dialog_.openButton(), Qt::LeftButton); }
  bool completionsShown() const { return dialog_.completionsShown(); }

 private:
  OpenDialogParts dialog_;
};

// The program's own open dialog shown again after an open, then answered
// with a person's keys and clicks: it opens exactly the files picked, in the
// order picked, a file typed twice twice, and nothing else (not the file of
// the open before, nor the folder entered). Files picked in the list open
// in the order the name line shows them: clicked one by one in the order
// clicked, a range picked with Shift in the list's order.
TEST_F(FileDialogs, TheRealOpenDialogOpensExactlyWhatWasPicked) {
  Application->setInteraction(nullptr);
  TempFolder folder;
  std::filesystem::create_directory(folder.file("sub"));
  for (const char* name : {"a", "b", "c", "d", "e"})
    for (const std::string at : {"", "sub/"}) writeBytes(folder.file(at + name + ".tif"), {1});
  const QString path = QString::fromStdString(folder.file("")).chopped(1);
  const struct {
    const char* name;
    std::function<void(AtTheOpenDialog&)> pick;
    std::vector<std::string> opened;
  } cases[] = {
      {"Ctrl+click alone",
       [&](AtTheOpenDialog& person) {
         person.ctrlClick(path + "/e.tif");
         person.ctrlClick(path + "/b.tif");
         person.enter();
       },
       {"e.tif", "b.tif"}},
      {"a folder typed and entered, then Ctrl+click and Open",
       [&](AtTheOpenDialog& person) {
         person.type("sub");
         person.enter();
         QTest::qWait(50);
         EXPECT_FALSE(person.completionsShown()) << "the completions stay over the list";
         person.ctrlClick(path + "/sub/e.tif");
         person.ctrlClick(path + "/sub/b.tif");
         person.clickOpen();
       },
       {"sub/e.tif", "sub/b.tif"}},
      {"a click, then Shift+click above it",
       [&](AtTheOpenDialog& person) {
         person.click(path + "/e.tif");
         person.shiftClick(path + "/b.tif");
         EXPECT_EQ(person.nameLine(), "\"b.tif\" \"c.tif\" \"d.tif\" \"e.tif\"");
         person.enter();
       },
       {"b.tif", "c.tif", "d.tif", "e.tif"}},
      {"Ctrl+click twice, then Shift+click next to the last",
       [&](AtTheOpenDialog& person) {
         person.ctrlClick(path + "/d.tif");
         person.ctrlClick(path + "/b.tif");
         person.shiftClick(path + "/a.tif");
         EXPECT_EQ(person.nameLine(), "\"d.tif\" \"a.tif\" \"b.tif\"");
         person.enter();
       },
       {"d.tif", "a.tif", "b.tif"}},
      {"names typed, one twice",
       [&](AtTheOpenDialog& person) {
         person.type("\"d.tif\" \"a.tif\" \"d.tif\"");
         person.enter();
       },
       {"d.tif", "a.tif", "d.tif"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TOpenDialog open(nullptr, "OpenDialog1");
    open.Filter = "Geotiff|*.tif|L1G|*.L1G";
    open.Options = ofAllowMultiSelect;
    open.InitialDir = path.toStdString();
    const auto answer = [](const std::function<void(AtTheOpenDialog&)>& pick) {
      QTimer::singleShot(0, [pick] {
        AtTheOpenDialog person;
        if (!person.up()) {
          ADD_FAILURE() << "no open dialog with a name line and a list";
          if (person.box()) person.box()->reject();
          return;
        }
        pick(person);
        // A dialog still up after the pick opened nothing.
        if (person.box()->isVisible()) person.box()->reject();
      });
    };
    answer([](AtTheOpenDialog& person) {
      person.type("c.tif");
      person.enter();
    });
    ASSERT_TRUE(open.Execute());
    ASSERT_EQ(open.FileName, folder.file("c.tif"));
    answer(c.pick);
    ASSERT_TRUE(open.Execute());
    std::vector<std::string> opened, expected;
    for (int i = 0; i < open.Files()->Count(); ++i) opened.push_back(open.Files()->Strings(i));
    for (const std::string& file : c.opened) expected.push_back(folder.file(file));
    EXPECT_EQ(opened, expected);
    EXPECT_EQ(open.FileName, expected.front());
  }
}

// A run of its own, for DialogMemory.IsKeptForTheRunAndNeverWritten: a
// save, an open in the other view, and an open in another folder, which
// shows that view and the folders visited before.
TEST_F(FileDialogs, DISABLED_RememberForTheRunOnly) {
  Application->setInteraction(nullptr);
  TempFolder first, second;
  writeBytes(first.file("a.tif"), {1});
  const QString visited = QString::fromStdString(first.file("")).chopped(1);
  const auto answer = [](const std::function<void(QFileDialog&)>& person) {
    QTimer::singleShot(0, [person] {
      auto* box = shown<QFileDialog>();
      if (!box || !QTest::qWaitForWindowActive(box)) {
        ADD_FAILURE() << "no file dialog up";
        if (box) box->reject();
        return;
      }
      person(*box);
      if (box->isVisible()) box->reject();
    });
  };
  const auto typeAndEnter = [](QFileDialog& box, const char* name) {
    auto* line = box.findChild<QLineEdit*>("fileNameEdit");
    line->setFocus();
    QTest::keyClicks(line, name);
    QTest::keyClick(line, Qt::Key_Return);
  };
  TSaveDialog save(nullptr, "SaveDialog1");
  save.Filter = "tif|*.tif";
  save.InitialDir = first.file("");
  answer([&](QFileDialog& box) { typeAndEnter(box, "kept"); });
  ASSERT_TRUE(save.Execute());

  QFileDialog::ViewMode chosen = QFileDialog::Detail;
  TOpenDialog open(nullptr, "OpenDialog1");
  open.InitialDir = first.file("");
  answer([&](QFileDialog& box) {
    chosen = box.viewMode() == QFileDialog::Detail ? QFileDialog::List : QFileDialog::Detail;
    const char* button = chosen == QFileDialog::Detail ? "detailModeButton" : "listModeButton";
    QTest::mouseClick(box.findChild<QToolButton*>(button), Qt::LeftButton);
    typeAndEnter(box, "a.tif");
  });
  ASSERT_TRUE(open.Execute());

  open.FileName.clear();
  open.InitialDir = second.file("");
  answer([&](QFileDialog& box) {
    EXPECT_EQ(box.viewMode(), chosen);
    EXPECT_TRUE(box.history().contains(visited)) << box.history().join(", ").toStdString();
  });
  EXPECT_FALSE(open.Execute());
}

// What the open and save dialogs remember is kept from one to the next for
// the run, and nothing of it is written: no settings file is made among the
// person's, readable by others, and no save waits for one to reach the disk.
TEST(DialogMemory, IsKeptForTheRunAndNeverWritten) {
  TempFolder home;
  const std::string config = home.file(".config");
  ChildCopy run = ChildCopy::ofThisTest("FileDialogs.DISABLED_RememberForTheRunOnly",
                                        {"HOME=" + home.file(""), "XDG_CONFIG_HOME=" + config});
  EXPECT_TRUE(run.succeeded());
  std::string written;
  if (std::filesystem::exists(config))
    for (const auto& entry : std::filesystem::recursive_directory_iterator(config))
      written += entry.path().string() + " ";
  EXPECT_EQ(written, "");
}

// The name line read as the dialog reads it: names in double quotes, or the
// whole line as one name; relative to the folder, "~" for the home folder.
TEST(FileChoiceOrder, TypedLinesAreReadAsTheDialogReadsThem) {
  const QString home = QDir::homePath();
  const struct {
    const char* line;
    QStringList files;
  } cases[] = {
      {"b.tif", {"/d/b.tif"}},
      {"\"c.tif\" \"a.tif\" \"b.tif\"", {"/d/c.tif", "/d/a.tif", "/d/b.tif"}},
      {"\"c.tif\"\"a.tif\"", {"/d/c.tif", "/d/a.tif"}},
      {"\"/e/x.tif\" \"sub/y.tif", {"/e/x.tif", "/d/sub/y.tif"}},
      {"\"~/z.tif\" \"~\"", {home + "/z.tif", home}},
      {"a name with spaces.tif", {"/d/a name with spaces.tif"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FileChoiceOrder::typedFiles(c.line, "/d"), c.files) << c.line;
}

TEST_F(FileDialogs, ExecuteAsksTheInteractionAndSaveAddsTheExtension) {
  TSaveDialog save(nullptr, "SaveDialog1");
  save.DefaultExt = "bmp";
  answers.saveAnswers = {"/tmp/picture", ""};
  EXPECT_TRUE(save.Execute());
  EXPECT_EQ(save.FileName, "/tmp/picture.bmp");
  EXPECT_FALSE(save.Execute());

  TOpenDialog open(nullptr, "OpenDialog1");
  answers.openAnswers = {"/tmp/a.tif"};
  EXPECT_TRUE(open.Execute());
  EXPECT_EQ(open.FileName, "/tmp/a.tif");
  EXPECT_EQ(open.Files()->Count(), 1);
  EXPECT_FALSE(open.Execute());
}

}  // namespace
