// Each kind of dialog a person answers (message box, open and save dialog,
// a form shown modally) opens above every window the program shows, the
// image windows kept above the others among them, active and holding the
// keys; a menu of the main window opens above them all. Read from the window
// manager's own stacking order and active window, and the X server's, on a
// real desktop (tests/support/real-desktop.sh); skipped elsewhere.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenuBar>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/RGBForm.h"
#include "display/ThumbnailForm.h"
#include "enhance/HistogramForm.h"
#include "geometry/SubsetDataEntryForm.h"
#include "pansharpen/PanSharpenForm.h"
#include "support/EventWait.h"
#include "support/Harness.h"
#include "support/WindowManager.h"
#include "vcl/FileDialog.h"
#include "vcl/WindowsInteraction.h"

namespace {

// What the window manager says of the dialog up now; empty when it is on
// top of the program's windows, active and holding the keys.
std::string whereDialogStands(QWidget* dialog, const std::vector<QWidget*>& windows) {
  const unsigned long id = dialog->winId();
  const Stacking now = stacking();
  auto position = [&](unsigned long w) { return now.position(w); };
  std::ostringstream fault;
  if (position(id) < 0) fault << "not in the stacking order; ";
  for (QWidget* w : windows)
    if (position(w->winId()) > position(id)) fault << "under \"" << w->windowTitle().toStdString() << "\"; ";
  if (now.active != id) fault << "not the active window; ";
  QWidget* focus = QApplication::focusWidget();
  if (!focus || (focus != dialog && !dialog->isAncestorOf(focus))) fault << "without the keyboard focus; ";
  return fault.str();
}

class DialogsOnTop : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!onManagedDesktop()) GTEST_SKIP() << "needs an X server with a window manager";
    h.emplace();
  }

  // Runs the dialog; while it is up, waits for the window manager to settle
  // it, records where it stands, then closes it.
  std::string standing(const std::function<void()>& runDialog) {
    std::string found = "never came up";
    QTimer::singleShot(50, [&] {
      QElapsedTimer waited;
      waited.start();
      QWidget* dialog = nullptr;
      while (waited.elapsed() < 5000) {
        handleEventsFor(20);
        dialog = QApplication::activeModalWidget();
        if (dialog && (found = whereDialogStands(dialog, shown)).empty()) break;
      }
      if (dialog) dialog->close();
    });
    runDialog();
    return found;
  }

  std::optional<Harness> h;
  std::vector<QWidget*> shown;
};

// The image windows and a form of the subset command are up beside the main
// window; each dialog comes above them all, and so does a menu of the main
// window opened with a click: the main window stays usable.
TEST_F(DialogsOnTop, EveryKindOfDialogAndTheMainWindowsMenusComeAboveTheOtherWindows) {
  settleFrames();  // the windows are placed off the main window's menu bar
  for (TForm* window : {static_cast<TForm*>(ImageForm), static_cast<TForm*>(RGBForm),
                        static_cast<TForm*>(thumbnailForm), static_cast<TForm*>(histogramForm),
                        static_cast<TForm*>(Form10)}) {
    window->Show();
    shown.push_back(window->widget());
  }
  shown.push_back(h->main()->widget());
  settleFrames();
  WindowsInteraction person;
  TOpenDialog open(nullptr, "OpenDialog");
  open.Filter = "TIFF|*.tif";
  TSaveDialog save(nullptr, "SaveDialog");
  save.Filter = "JPEG|*.jpg";
  save.FileName = "rgb";
  const std::vector<std::pair<std::string, std::function<void()>>> dialogs = {
      {"message box", [&] { person.messageBox("No file was written.", "Error", MB_OK); }},
      {"question", [&] { person.messageBox("Replace it?", "Save", MB_YESNO | MB_ICONQUESTION); }},
      {"open dialog", [&] { person.executeOpenDialog(&open); }},
      {"save dialog", [&] { person.executeSaveDialog(&save); }},
      {"modal form", [&] { person.showModal(PanSharpenForm); }},
  };
  for (const auto& [kind, run] : dialogs) EXPECT_EQ(standing(run), "") << kind;

  const QMenuBar* bar = h->main()->widget()->findChild<QMenuBar*>();
  clickOnScreen(bar->mapToGlobal(bar->actionGeometry(bar->actions().front()).center()));
  QElapsedTimer waited;
  waited.start();
  while (!QApplication::activePopupWidget() && waited.elapsed() < 5000)
    handleEventsFor(20);
  QWidget* menu = QApplication::activePopupWidget();
  ASSERT_TRUE(menu);
  QApplication::processEvents(QEventLoop::AllEvents, 200);
  const std::vector<std::vector<unsigned long>> onScreen = screenStacking();
  auto depth = [&](unsigned long w) {
    for (size_t i = 0; i < onScreen.size(); ++i)
      if (std::find(onScreen[i].begin(), onScreen[i].end(), w) != onScreen[i].end()) return int(i);
    return -1;
  };
  ASSERT_GE(depth(menu->winId()), 0);
  for (QWidget* w : shown)
    EXPECT_LT(depth(menu->winId()), depth(w->winId())) << "the menu under \"" << w->windowTitle().toStdString() << "\"";
  menu->close();
}

}  // namespace
