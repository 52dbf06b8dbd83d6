// After File | Close every window looks as it did at start. Each form a
// command of the menu shows is painted on a real X server at start, and
// again after that command and Close: the two pictures agree wherever the
// form shows no data (the log's lines, a value Close keeps on purpose).
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPoint>
#include <QPixmapCache>
#include <QRect>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CommandSights.h"
#include "app/MainWindow.h"
#include "support/FormStates.h"

namespace {

struct Painting {
  std::shared_ptr<TBitmap> picture = std::make_shared<TBitmap>();
  StateView state;
};

// The form on screen as the active window, without the focus of its last
// showing (a blinking text cursor or a highlighted choice would differ
// from one picture to the next). The log's lines are the session's data:
// the memo is painted empty, at start as after Close.
Painting painted(TForm* form) {
  Painting p;
  TMainWindow* main = MainWindow;
  std::vector<std::string> log;
  if (form == main) {
    log = main->Memo1->Lines->lines();
    main->Memo1->Lines->Clear();
  }
  const bool shown = form->Visible();
  if (!shown) form->Show();
  QWidget* window = form->widget()->window();
  window->activateWindow();
  for (int wait = 0; wait < 300 && !window->isActiveWindow(); ++wait) QTest::qWait(10);
  EXPECT_TRUE(window->isActiveWindow()) << form->Name();
  if (QWidget* focused = window->focusWidget()) focused->clearFocus();
  Application->ProcessMessages();
  QPixmapCache::clear();
  EXPECT_TRUE(form->grabWindow(p.picture.get())) << form->Name();
  p.state = formState(form);
  if (!shown) form->Hide();
  for (const std::string& line : log) main->Memo1->Lines->Add(line);
  return p;
}

// Where a control lies in the painted window.
QRect placeOf(const TForm* form, const TControl* c) {
  const QWidget* w = c->widget();
  return QRect(w->mapTo(form->widget()->window(), QPoint(0, 0)), w->size());
}

// The controls whose values differ between the two: what they show is data.
std::vector<QRect> dataShown(TForm* form, const StateView& start, const StateView& after) {
  std::vector<QRect> places;
  for (TComponent* component : form->Components()) {
    auto* c = dynamic_cast<TControl*>(component);
    if (!c || !c->widget()) continue;
    const std::string key = form->Name() + "." + c->Name() + valueSuffix;
    const auto was = start.find(key), now = after.find(key);
    const bool same = (was == start.end()) == (now == after.end()) && (was == start.end() || was->second == now->second);
    if (!same) places.push_back(placeOf(form, c));
  }
  return places;
}

// "" when the pictures agree outside the data; else what differs and where.
std::string differences(TForm* form, const Painting& start, const Painting& after) {
  TBitmap* a = start.picture.get();
  TBitmap* b = after.picture.get();
  if (a->Width() != b->Width() || a->Height() != b->Height())
    return "painted " + std::to_string(a->Width()) + "x" + std::to_string(a->Height()) + " at start, " +
           std::to_string(b->Width()) + "x" + std::to_string(b->Height()) + " after Close";
  const std::vector<QRect> data = dataShown(form, start.state, after.state);
  const QWidget* window = form->widget()->window();
  int count = 0;
  std::map<std::string, int> where;
  for (int y = 0; y < a->Height(); ++y) {
    const uint8_t* rowA = a->ScanLine(y);
    const uint8_t* rowB = b->ScanLine(y);
    for (int x = 0; x < a->Width(); ++x) {
      if (std::equal(rowA + 3 * x, rowA + 3 * x + 3, rowB + 3 * x)) continue;
      const QPoint at(x, y);
      if (std::any_of(data.begin(), data.end(), [&](const QRect& r) { return r.contains(at); })) continue;
      ++count;
      // The innermost control under the pixel names the place.
      std::string name = "the form";
      int smallest = a->Width() * a->Height() + 1;
      for (TComponent* component : form->Components())
        if (auto* c = dynamic_cast<TControl*>(component); c && c->widget() && c->widget()->isVisibleTo(window))
          if (const QRect r = placeOf(form, c); r.contains(at) && r.width() * r.height() < smallest)
            smallest = r.width() * r.height(), name = c->Name();
      ++where[name];
    }
  }
  if (count == 0) return "";
  std::string text = std::to_string(count) + " pixels differ:";
  for (const auto& [name, pixels] : where) text += " " + name + " (" + std::to_string(pixels) + ")";
  return text;
}

// The menus in three processes of about the same length.
struct MenuGroup {
  const char* name;
  std::vector<std::string> headers;
};

const MenuGroup menuGroups[] = {
    {"FileToGapFill", {"File1", "run2", "Help1", "Help3", "DecomposeBundles1", "GapFill1"}},
    {"SpectralAnalysis", {"SpectralAnalysis1"}},
    {"FFTToHelp", {"FFT3", "PreProcess1", "PostProcess1", "System1", "Display1", "Help5"}},
};

void PrintTo(const MenuGroup& g, std::ostream* os) { *os << g.name; }

class FormLooksAfterClose : public ::testing::TestWithParam<MenuGroup> {};

TEST_P(FormLooksAfterClose, EveryFormACommandShowsIsPaintedAsAtStart) {
  SightHarness h;
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "paints on a real X server";
  std::map<TForm*, Painting> atStart;
  for (TForm* form : Application->forms()) atStart[form] = painted(form);
  std::set<TForm*> compared, shownByRow;
  h.onSight = [&](const Sight& s) { shownByRow.insert(s.form); };
  for (const std::string& header : GetParam().headers)
    for (const Reach* row : runnableRows(header)) {
      SCOPED_TRACE(row->item);
      shownByRow.clear();
      if (!h.run(*row)) continue;
      h.menuItem("Close1")->setEnabled(true);
      ASSERT_TRUE(h.click("Close1"));
      for (TForm* form : shownByRow) {
        if (!compared.insert(form).second) continue;
        const std::string faults = differences(form, atStart.at(form), painted(form));
        if (!faults.empty()) ADD_FAILURE() << row->item << " then Close: " << form->Name() << ": " << faults;
      }
    }
  h.tally.note(std::to_string(compared.size()) + " forms compared");
  // The main window is shown by every command, and most forms by some.
  EXPECT_TRUE(compared.count(MainWindow));
  EXPECT_GE(compared.size(), 10u);
}

INSTANTIATE_TEST_SUITE_P(Menus, FormLooksAfterClose, ::testing::ValuesIn(menuGroups),
                         [](const ::testing::TestParamInfo<MenuGroup>& info) { return std::string(info.param.name); });

}  // namespace
