// Where the windows of every command of the menu stand on a real desktop
// (tests/support/real-desktop.sh, at 1366 x 768 and 1600 x 1000): after the
// command, every window it shows lies inside the screen, restored, off the
// main window's menu bar and over none of the others it shows; a dialog it
// shows modally covers none of the windows shown with it (the window it
// previews into among them). Skipped without a window manager.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QWidget>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CommandSights.h"
#include "app/MainWindow.h"
#include "display/RGBForm.h"
#include "support/Harness.h"
#include "support/WindowManager.h"

namespace {

std::string text(const QRect& r) {
  std::ostringstream os;
  os << r.width() << "x" << r.height() << " at " << r.x() << "," << r.y();
  return os.str();
}

std::string title(const TForm* form) { return "\"" + form->Caption() + "\" (" + form->Name() + ")"; }

// The window manager frames a window shown a moment ago, and the program
// then puts the frame where it placed the window: wait until every shown
// window has its frame, then a little more.
void settle() {
  QElapsedTimer waited;
  waited.start();
  qint64 framedAt = -1;
  while (waited.elapsed() < 5000) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    bool framed = true;
    for (TForm* form : Application->forms()) {
      QWidget* w = form->widget();
      if (form->Visible() && form->BorderStyle() != bsNone && w->frameGeometry() == w->geometry()) framed = false;
    }
    if (!framed) framedAt = -1;
    else if (framedAt < 0) framedAt = waited.elapsed();
    else if (waited.elapsed() - framedAt > 400) return;
  }
}

QRect menuBarArea(const TForm* main) {
  QWidget* w = main->widget();
  const QRect outer = w->frameGeometry();
  const QMenuBar* bar = w->findChild<QMenuBar*>();
  const int bottom = bar->mapToGlobal(QPoint(0, bar->height())).y();
  return QRect(outer.topLeft(), QPoint(outer.right(), bottom - 1));
}

class WindowPlaces : public ::testing::TestWithParam<std::string> {};

TEST_P(WindowPlaces, InsideTheScreenOffTheMenuBarAndApart) {
  if (!onManagedDesktop()) GTEST_SKIP() << "needs an X server with a window manager";
  SightHarness h;
  ASSERT_TRUE(h.click("Off1"));
  settle();  // a person reaches the menus once the main window is up
  TForm* main = h.main();
  std::set<std::string> faults;
  auto shownWindows = [&] {
    std::vector<TForm*> shown;
    for (TForm* form : Application->forms())
      if (form != main && form->Visible()) shown.push_back(form);
    return shown;
  };
  h.onSight = [&](const Sight& s) {
    if (!s.modal) return;
    settle();
    const std::string where = std::string(s.row.item) + " shows " + title(s.form) + " ";
    const QRect dialog = s.form->widget()->frameGeometry();
    for (TForm* other : shownWindows())
      if (other != s.form && dialog.intersects(other->widget()->frameGeometry()))
        faults.insert(where + text(dialog) + " over " + title(other));
    if (dialog.intersects(menuBarArea(main))) faults.insert(where + text(dialog) + " over the main window's menu bar");
    if (!main->widget()->screen()->availableGeometry().contains(dialog))
      faults.insert(where + text(dialog) + " off the screen");
  };
  for (const Reach* row : runnableRows(GetParam())) {
    SCOPED_TRACE(row->item);
    if (!h.run(*row)) continue;
    settle();
    const QRect screen = main->widget()->screen()->availableGeometry();
    const QRect bar = menuBarArea(main);
    const std::vector<TForm*> shown = shownWindows();
    for (size_t i = 0; i < shown.size(); ++i) {
      QWidget* w = shown[i]->widget();
      const QRect frame = w->frameGeometry();
      const std::string where = std::string(row->item) + " leaves " + title(shown[i]) + " " + text(frame);
      if (!screen.contains(frame)) faults.insert(where + " off the screen " + text(screen));
      if (frame.intersects(bar)) faults.insert(where + " over the main window's menu bar " + text(bar));
      if (w->isMinimized()) faults.insert(where + " minimised");
      for (size_t j = i + 1; j < shown.size(); ++j)
        if (frame.intersects(shown[j]->widget()->frameGeometry()))
          faults.insert(where + " over " + title(shown[j]) + " " + text(shown[j]->widget()->frameGeometry()));
    }
  }
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

// A window a command draws into comes up restored, though the user had
// minimised it: a classification drawn into the composite's window.
TEST(WindowPlacesAgain, AClassificationDrawnIntoAMinimisedWindowShowsIt) {
  if (!onManagedDesktop()) GTEST_SKIP() << "needs an X server with a window manager";
  SightHarness h;
  ASSERT_TRUE(h.click("Off1"));
  const Reach* composite = nullptr;
  for (const Reach& r : menuReaches())
    if (std::string(r.item) == "DisplayOneColorCompositeImage1") composite = &r;
  ASSERT_TRUE(composite);
  ASSERT_TRUE(h.run(*composite));
  settle();
  QWidget* rgb = RGBForm->widget();
  ASSERT_TRUE(RGBForm->Visible());
  rgb->showMinimized();
  settle();
  ASSERT_TRUE(rgb->isMinimized());
  ASSERT_TRUE(h.click("Classify1"));
  settle();
  EXPECT_FALSE(rgb->isMinimized());
}

INSTANTIATE_TEST_SUITE_P(Menu, WindowPlaces, ::testing::ValuesIn(menuHeaders),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
