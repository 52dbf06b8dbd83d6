// Where the windows of every command of the menu stand on a real desktop
// (tests/support/real-desktop.sh, at 1280 x 720, 1366 x 768 and 1600 x
// 1000): after the command, every window it shows lies inside the screen,
// restored, off the main window's menu bar and over none of the others it
// shows, and stays above the main window when a person clicks the main
// window's menu bar; a dialog it shows modally covers none of the windows
// shown with it (the window it previews into among them). Skipped without a
// window manager.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "CommandSights.h"
#include "app/MainWindow.h"
#include "display/RGBForm.h"
#include "support/EventWait.h"
#include "support/Harness.h"
#include "support/WindowManager.h"

namespace {

std::string text(const QRect& r) {
  std::ostringstream os;
  os << r.width() << "x" << r.height() << " at " << r.x() << "," << r.y();
  return os.str();
}

std::string title(const TForm* form) { return "\"" + form->Caption() + "\" (" + form->Name() + ")"; }

// A form of controls (not a picture) that scrolls sideways only because its
// scroll bar takes their room, though the screen had room beside them; ""
// when none.
std::string cutByItsScrollBar(TForm* form) {
  if (form->HorzScrollBar()->Range() || form->VertScrollBar()->Range()) return "";
  QWidget* w = form->widget();
  const auto* area = w->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
  if (!area || !area->widget() || !area->horizontalScrollBar()->isVisible() || !area->verticalScrollBar()->isVisible())
    return "";
  if (w->frameGeometry().width() >= w->screen()->availableGeometry().width()) return "";
  const int beside = area->widget()->minimumWidth() - area->viewport()->width();
  return beside > area->verticalScrollBar()->width() ? "" : " scrolls sideways: its scroll bar covers its controls";
}

QRect menuBarArea(const TForm* main) {
  QWidget* w = main->widget();
  const QRect outer = w->frameGeometry();
  const QMenuBar* bar = w->findChild<QMenuBar*>();
  const int bottom = bar->mapToGlobal(QPoint(0, bar->height())).y();
  return QRect(outer.topLeft(), QPoint(outer.right(), bottom - 1));
}

// A person's click on the main window's menu bar where it holds no menu (to
// read the log), then the window manager's response: the main window active
// and the stacking order settled. What went wrong, or "".
std::string clickMenuBar(const TForm* main) {
  QWidget* w = main->widget();
  const QMenuBar* bar = w->findChild<QMenuBar*>();
  const QList<QAction*> menus = bar->actions();
  const QRect last = bar->actionGeometry(menus.back());
  if (bar->width() - last.right() < 8) return "no free room on the main window's menu bar";
  clickOnScreen(bar->mapToGlobal(QPoint((last.right() + bar->width()) / 2, last.center().y())));
  QElapsedTimer waited;
  waited.start();
  Stacking before, now;
  do {
    handleEventsFor(30);
    before = std::exchange(now, stacking());
  } while ((now.active != w->winId() || now != before) && waited.elapsed() < 3000);
  return now.active == w->winId() ? "" : "the main window is not active after a click on its menu bar";
}

class WindowPlaces : public ::testing::TestWithParam<std::string> {};

TEST_P(WindowPlaces, InsideTheScreenOffTheMenuBarAndApart) {
  if (!onManagedDesktop()) GTEST_SKIP() << "needs an X server with a window manager";
  SightHarness h;
  ASSERT_TRUE(h.click("Off1"));
  settleFrames();  // a person reaches the menus once the main window is up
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
    settleFrames();
    const std::string where = std::string(s.row.item) + " shows " + title(s.form) + " ";
    const QRect dialog = s.form->widget()->frameGeometry();
    for (TForm* other : shownWindows())
      if (other != s.form && dialog.intersects(other->widget()->frameGeometry()))
        faults.insert(where + text(dialog) + " over " + title(other));
    if (dialog.intersects(menuBarArea(main))) faults.insert(where + text(dialog) + " over the main window's menu bar");
    if (!main->widget()->screen()->availableGeometry().contains(dialog))
      faults.insert(where + text(dialog) + " off the screen");
    if (const std::string cut = cutByItsScrollBar(s.form); !cut.empty()) faults.insert(where + text(dialog) + cut);
  };
  for (const Reach* row : runnableRows(GetParam())) {
    SCOPED_TRACE(row->item);
    if (!h.run(*row)) continue;
    settleFrames();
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
      if (const std::string cut = cutByItsScrollBar(shown[i]); !cut.empty()) faults.insert(where + cut);
      for (size_t j = i + 1; j < shown.size(); ++j)
        if (frame.intersects(shown[j]->widget()->frameGeometry()))
          faults.insert(where + " over " + title(shown[j]) + " " + text(shown[j]->widget()->frameGeometry()));
    }
    if (const std::string fault = clickMenuBar(main); !fault.empty()) faults.insert(row->item + (": " + fault));
    const Stacking now = stacking();
    for (TForm* form : shown)
      if (!form->widget()->isMinimized() && now.position(form->widget()->winId()) < now.position(main->widget()->winId()))
        faults.insert(std::string(row->item) + " leaves " + title(form) +
                      " under the main window after a click on its menu bar");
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
  settleFrames();
  QWidget* rgb = RGBForm->widget();
  ASSERT_TRUE(RGBForm->Visible());
  rgb->showMinimized();
  settleFrames();
  ASSERT_TRUE(rgb->isMinimized());
  ASSERT_TRUE(h.click("Classify1"));
  settleFrames();
  EXPECT_FALSE(rgb->isMinimized());
}

// The sizes a window takes, from every resize it gets.
class SizesTaken : public QObject {
 public:
  explicit SizesTaken(QWidget* w) { w->installEventFilter(this); }
  std::vector<QSize> sizes;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize) sizes.push_back(static_cast<QResizeEvent*>(event)->size());
    return false;
  }
};

// Dialogs too tall for the screen are cut to the room below the main
// window's menu bar, and one placed again when another comes over it never
// asks for more while it is shown: the window manager may answer such a
// request last and leave the dialog off the bottom of the screen.
TEST(WindowPlacesAgain, TallDialogsNeverAskForMoreThanTheRoomBelowTheMenuBar) {
  if (!onManagedDesktop()) GTEST_SKIP() << "needs an X server with a window manager";
  SightHarness h;
  ASSERT_TRUE(h.click("Off1"));
  settleFrames();
  const QRect screen = h.main()->widget()->screen()->availableGeometry();
  const int room = screen.bottom() - menuBarArea(h.main()).bottom();
  TForm first(nullptr, "firstDialog"), second(nullptr, "secondDialog");
  for (TForm* dialog : {&first, &second}) {
    Application->registerForm(dialog);  // among the program's windows; leaves the list when deleted
    dialog->setBorderStyle(bsDialog);
    dialog->setClientSize(screen.width() * 3 / 5, 2 * screen.height());
  }
  first.Show();
  settleFrames();
  SizesTaken taken(first.widget());
  second.Show();
  settleFrames();
  for (TForm* dialog : {&first, &second}) {
    const QRect frame = dialog->widget()->frameGeometry();
    EXPECT_TRUE(screen.contains(frame)) << dialog->Name() << " " << text(frame);
  }
  for (const QSize& size : taken.sizes) EXPECT_LE(size.height(), room) << "the first asked for " << size.height();
}

// A window hidden and shown again at once (a picture redrawn into a window
// just shown) stays on the desktop, however late the window manager takes
// the showing and the hiding in: it manages the window at the end.
TEST(WindowPlacesAgain, AWindowHiddenAndShownAtOnceStaysOnTheDesktop) {
  if (!onManagedDesktop()) GTEST_SKIP() << "needs an X server with a window manager";
  SightHarness h;
  ASSERT_TRUE(h.click("Off1"));
  settleFrames();
  TForm picture(nullptr, "pictureWindow");
  Application->registerForm(&picture);  // among the program's windows; leaves the list when deleted
  picture.setClientSize(200, 150);
  int dropped = 0;
  for (int round = 0; round < 24; ++round) {
    picture.Show();
    for (int again = 0; again < 4; ++again) {
      handleEventsFor((round + again) % 4);
      picture.setVisible(false);
      picture.setVisible(true);
    }
    settleFrames();
    if (stacking().position(picture.widget()->winId()) < 0) ++dropped;
    picture.Hide();
  }
  EXPECT_EQ(dropped, 0) << "of 24 times";
}

// A window on its way to the place it was given (shown a moment ago, its
// frame not settled, the window manager reporting it elsewhere meanwhile)
// keeps that place: the next window shown goes elsewhere.
TEST(WindowPlacesAgain, AWindowOnItsWayToItsPlaceKeepsIt) {
  if (!onManagedDesktop()) GTEST_SKIP() << "needs an X server with a window manager";
  SightHarness h;
  ASSERT_TRUE(h.click("Off1"));
  settleFrames();
  TForm first(nullptr, "firstPicture"), second(nullptr, "secondPicture");
  for (TForm* picture : {&first, &second}) {
    Application->registerForm(picture);  // among the program's windows; leaves the list when deleted
    picture->setClientSize(120, 90);
  }
  first.Show();
  settleFrames();
  // Its place is taken once it has its frame: on a busy machine the window
  // manager may frame it later than the settling waits.
  QElapsedTimer framing;
  framing.start();
  while (first.widget()->frameGeometry() == first.widget()->geometry() && framing.elapsed() < 20000)
    handleEventsFor(20);
  ASSERT_NE(first.widget()->frameGeometry(), first.widget()->geometry()) << "never framed";
  const QRect given = first.widget()->frameGeometry();
  first.Hide();
  first.Show();  // framed before: its old frame stands for the new one meanwhile
  const QRect screen = first.widget()->screen()->availableGeometry();
  first.widget()->move(screen.right() - given.width(), screen.bottom() - given.height());  // reported elsewhere
  second.Show();
  settleFrames();
  EXPECT_EQ(first.widget()->frameGeometry().topLeft(), given.topLeft());
  EXPECT_FALSE(first.widget()->frameGeometry().intersects(second.widget()->frameGeometry()))
      << text(first.widget()->frameGeometry()) << " and " << text(second.widget()->frameGeometry());
}

// A menu, or a part of 12 rows of a longer one, a process: on a real desktop
// each dialog waits for the window manager, and each window shown stands
// framed where it was placed for a while before it counts as placed.
INSTANTIATE_TEST_SUITE_P(Menu, WindowPlaces, ::testing::ValuesIn(menuParts(12)),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
