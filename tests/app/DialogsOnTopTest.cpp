// Each kind of dialog a person answers (message box, open and save dialog,
// a form shown modally) opens above every window the program shows, the
// image windows kept above the others among them, active and holding the
// keys. Read from the window manager's own stacking order and active window
// on a real desktop (tests/support/real-desktop.sh); skipped elsewhere.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/RGBForm.h"
#include "display/ThumbnailForm.h"
#include "enhance/HistogramForm.h"
#include "pansharpen/PanSharpenForm.h"
#include "support/Harness.h"
#include "support/WindowManager.h"
#include "vcl/FileDialog.h"
#include "vcl/WindowsInteraction.h"

namespace {

std::string rootProperty(const char* name) {
  std::string out;
  if (FILE* p = popen(("xprop -root " + std::string(name) + " 2>/dev/null").c_str(), "r")) {
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// The window ids an xprop line lists, in its order.
std::vector<unsigned long> windowIds(const std::string& line) {
  std::vector<unsigned long> ids;
  for (size_t at = line.find("0x"); at != std::string::npos; at = line.find("0x", at + 2))
    ids.push_back(std::stoul(line.substr(at), nullptr, 16));
  return ids;
}

// What the window manager says of the dialog up now; empty when it is on
// top of the program's windows, active and holding the keys.
std::string whereDialogStands(QWidget* dialog, const std::vector<QWidget*>& windows) {
  const unsigned long id = dialog->winId();
  const std::vector<unsigned long> stacking = windowIds(rootProperty("_NET_CLIENT_LIST_STACKING"));
  const std::vector<unsigned long> active = windowIds(rootProperty("_NET_ACTIVE_WINDOW"));
  auto position = [&](unsigned long w) {
    for (size_t i = 0; i < stacking.size(); ++i)
      if (stacking[i] == w) return int(i);
    return -1;
  };
  std::ostringstream fault;
  if (position(id) < 0) fault << "not in the stacking order; ";
  for (QWidget* w : windows)
    if (position(w->winId()) > position(id)) fault << "under \"" << w->windowTitle().toStdString() << "\"; ";
  if (active.empty() || active.front() != id) fault << "not the active window; ";
  QWidget* focus = QApplication::focusWidget();
  if (!focus || (focus != dialog && !dialog->isAncestorOf(focus))) fault << "without the keyboard focus; ";
  return fault.str();
}

class DialogsOnTop : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!onManagedDesktop()) GTEST_SKIP() << "needs an X server with a window manager";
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
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        dialog = QApplication::activeModalWidget();
        if (dialog && (found = whereDialogStands(dialog, shown)).empty()) break;
      }
      if (dialog) dialog->close();
    });
    runDialog();
    return found;
  }

  std::vector<QWidget*> shown;
};

TEST_F(DialogsOnTop, EveryKindOfDialogComesAboveTheImageWindowsWithTheKeys) {
  Harness h;
  for (TForm* window : {static_cast<TForm*>(ImageForm), static_cast<TForm*>(RGBForm),
                        static_cast<TForm*>(thumbnailForm), static_cast<TForm*>(histogramForm)}) {
    window->Show();
    shown.push_back(window->widget());
  }
  shown.push_back(h.main()->widget());
  QApplication::processEvents();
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
}

}  // namespace
