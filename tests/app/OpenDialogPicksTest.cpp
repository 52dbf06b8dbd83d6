// File | Open through the program's own open dialog on a desktop as a
// person has it (tests/support/real-desktop.sh), answered with the keys and
// clicks the X server delivers (xdotool): the session gets exactly the files
// picked, in the order picked (a range picked with Shift in the order the
// name line shows), whatever the open before left in the dialog and
// whichever folder was typed on the way; skipped elsewhere.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "support/EventWait.h"
#include "support/FilesAndCommands.h"
#include "support/LibTiffWrite.h"
#include "support/OpenDialogParts.h"
#include "support/RealOpenDialog.h"
#include "support/WindowManager.h"
#include "support/XServerWaits.h"

namespace {

// Lets the events in until done holds; false when it did not within ten seconds.
bool waitUntil(const std::function<bool()>& done) {
  QElapsedTimer waited;
  waited.start();
  while (!done()) {
    if (waited.elapsed() > 10000) return false;
    handleEventsFor(20);
  }
  return true;
}

// Keys or the mouse through the X server, then the events they make let in.
void xdotool(const std::string& arguments) {
  runXTool("xdotool " + arguments + " 2>/dev/null");
  handleEventsFor(150);
}

std::string at(const QPoint& point) {
  return std::to_string(point.x()) + " " + std::to_string(point.y());
}

// A person at the open dialog up now, with the X server's keys and mouse.
class Person {
 public:
  // The dialog is up, active and its name line takes the keys.
  bool ready() const {
    return dialog_.found() && waitUntil([&] {
             return QApplication::activeWindow() == dialog_.box && dialog_.name->hasFocus();
           });
  }
  QFileDialog* box() const { return dialog_.box; }

  void type(const std::string& text) { xdotool("type --delay 20 '" + text + "'"); }
  void enter() { xdotool("key Return"); }
  // A click on the file's row, with the key held ("ctrl", "shift") or none ("").
  void click(const std::string& file, const std::string& held = "") {
    const QString path = QString::fromStdString(file);
    if (!waitUntil([&] { return dialog_.lists(path); })) ADD_FAILURE() << file << " is not listed";
    handleEventsFor(100);  // the sort that follows the listing
    const QPoint row = dialog_.view()->viewport()->mapToGlobal(dialog_.rowCentre(path));
    const std::string click = held.empty() ? " click 1" : " keydown " + held + " click 1 keyup " + held;
    xdotool("mousemove " + at(row) + click);
  }
  void ctrlClick(const std::string& file) { click(file, "ctrl"); }
  void shiftClick(const std::string& file) { click(file, "shift"); }
  std::string nameLine() const { return dialog_.name->text().toStdString(); }
  void clickOpen() {
    QPushButton* open = dialog_.openButton();
    xdotool("mousemove " + at(open->mapToGlobal(open->rect().center())) + " click 1");
  }
  bool completionsShown() const { return dialog_.completionsShown(); }

 private:
  OpenDialogParts dialog_;
};

}  // namespace

TEST(OpenDialogPicks, TheSessionGetsExactlyTheFilesPickedInTheirOrder) {
  if (!onManagedDesktop()) GTEST_SKIP() << "needs an X server with a window manager";
  Harness h;
  h.main()->informationMessagesOn = false;
  const std::string folder = h.tempPath("scenes");
  std::filesystem::create_directories(folder + "/sub");
  for (const std::string& at : {folder, folder + "/sub"})
    for (int band = 1; band <= 5; ++band)
      writeLibtiffFile(at + "/s_B" + std::to_string(band) + ".tif", {.width = 6, .height = 5},
                       LibtiffGeoreference{500000, 4100000, 30, 32633},
                       [band](int r, int c, int) { return unsigned(band * 30 + r + c); });
  h.main()->OpenDialog1->InitialDir = folder;
  const RealOpenDialog person(h);
  const struct {
    const char* name;
    std::function<void(Person&)> pick;
    std::vector<std::string> opened;
  } opens[] = {
      {"a name typed", [](Person& p) { p.type("s_B3.tif"); p.enter(); }, {"s_B3.tif"}},
      {"Ctrl+click alone in the dialog shown again",
       [&](Person& p) {
         p.ctrlClick(folder + "/s_B5.tif");
         p.ctrlClick(folder + "/s_B2.tif");
         p.enter();
       },
       {"s_B5.tif", "s_B2.tif"}},
      {"a folder typed and entered, then Ctrl+click and Open",
       [&](Person& p) {
         p.type("sub");
         p.enter();
         handleEventsFor(300);
         EXPECT_FALSE(p.completionsShown()) << "the completions stay over the list";
         p.ctrlClick(folder + "/sub/s_B5.tif");
         p.ctrlClick(folder + "/sub/s_B2.tif");
         p.clickOpen();
       },
       {"sub/s_B5.tif", "sub/s_B2.tif"}},
      {"a click, then Shift+click above it",
       [&](Person& p) {
         p.click(folder + "/sub/s_B5.tif");
         p.shiftClick(folder + "/sub/s_B2.tif");
         EXPECT_EQ(p.nameLine(), "\"s_B2.tif\" \"s_B3.tif\" \"s_B4.tif\" \"s_B5.tif\"");
         p.enter();
       },
       {"sub/s_B2.tif", "sub/s_B3.tif", "sub/s_B4.tif", "sub/s_B5.tif"}},
      {"names typed, one twice",
       [](Person& p) {
         p.type("\"s_B1.tif\" \"s_B4.tif\" \"s_B1.tif\"");
         p.enter();
       },
       {"sub/s_B1.tif", "sub/s_B4.tif", "sub/s_B1.tif"}},
  };
  for (const auto& open : opens) {
    SCOPED_TRACE(open.name);
    h.menuItem("Close1")->setEnabled(true);
    ASSERT_TRUE(h.click("Close1"));
    QTimer::singleShot(0, [&open] {
      Person p;
      if (!p.ready()) {
        ADD_FAILURE() << "no open dialog taking the keys";
        if (p.box()) p.box()->reject();
        return;
      }
      open.pick(p);
      // A dialog that stays up after the pick opened nothing.
      if (!waitUntil([&p] { return !p.box()->isVisible(); })) p.box()->reject();
    });
    ASSERT_TRUE(h.click("Open1"));
    std::vector<std::string> filled;
    for (int slot = 0; slot <= h.main()->fileCounter; ++slot)
      filled.push_back(h.main()->fileNameSlots[slot]);
    std::vector<std::string> expected;
    for (const std::string& file : open.opened) expected.push_back(folder + "/" + file);
    EXPECT_EQ(filled, expected);
    EXPECT_EQ(h.main()->fileCounterTextBox->Caption(), std::to_string(expected.size()));
  }
}
