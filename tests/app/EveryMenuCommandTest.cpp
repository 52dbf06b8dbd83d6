// Every command of the main menu as a user reaches it: from start-up (the
// information hints switched off), File | Close, File | Open with the files
// the command takes, the item enabled, a click, and the command's first step
// that the user sees. Dialogs are cancelled, message boxes answered OK; the
// commands under one header of the menu bar run one after another in one
// program.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "MenuReachFixtures.h"
#include "MenuReachTable.h"
#include "WindowPictures.h"
#include "app/MainMenuTable.h"
#include "app/MainWindow.h"
#include "batch/BatchForm.h"
#include "platform/SystemHooks.h"
#include "support/Harness.h"

namespace {

// The user's view of a command, in order: "box: text", "form: Name" (shown
// modally), "open dialog", "save dialog", "shell: address", "log: line"
// (blank lines left out, the test's folder written "<tmp>"); when none of
// these, "window: Name" for each window it left on screen, "closed: Name"
// for each it closed, "checked: Name" for each menu item it checked, or
// "shown: Name" and "caption: Name: text" for the main window's controls.
class WatchingHarness : public Harness {
 public:
  std::vector<std::string> events;

  WatchingHarness() {
    systemHooks().shellOpen = [this](const std::string& address) {
      shellOpened.push_back(address);
      events.push_back("shell: " + inDocFolder(address));
      return true;
    };
  }
  void watchLog() {
    TStrings* lines = main()->Memo1->Lines;
    lines->onAppended = [this, shown = lines->onAppended](const std::string& line) {
      if (line.find_first_not_of(' ') != std::string::npos) events.push_back("log: " + inTestFolder(line));
      if (shown) shown(line);
    };
  }
  // The program's own pages lie wherever the build or the install put them.
  static std::string inDocFolder(const std::string& address) {
    const std::string docs = "share/doc/tessavir/";
    const size_t at = address.find(docs);
    return at == std::string::npos ? address : "<docs>/" + address.substr(at + docs.size());
  }
  std::string inTestFolder(std::string text) const {
    for (size_t at; (at = text.find(tempDir())) != std::string::npos;) text.replace(at, tempDir().size(), "<tmp>");
    return text;
  }
  int messageBox(const std::string& text, const std::string& caption, int flags) override {
    events.push_back("box: " + inTestFolder(text));
    return Harness::messageBox(text, caption, flags);
  }
  TModalResult showModal(TForm* form) override {
    events.push_back("form: " + form->Name());
    return Harness::showModal(form);
  }
  bool executeOpenDialog(TOpenDialog* dialog) override {
    const bool answered = Harness::executeOpenDialog(dialog);
    if (!answered) events.push_back("open dialog");
    return answered;
  }
  bool executeSaveDialog(TSaveDialog* dialog) override {
    events.push_back("save dialog");
    return Harness::executeSaveDialog(dialog);
  }
};

// The main window's controls: shown or not, and their captions.
std::map<std::string, std::pair<bool, std::string>> mainWindowControls(const Harness& h) {
  std::map<std::string, std::pair<bool, std::string>> controls;
  for (TComponent* component : h.main()->Components())
    if (auto* control = dynamic_cast<TControl*>(component))
      controls[control->Name()] = {control->Visible(), control->Caption()};
  return controls;
}

std::set<std::string> checkedItems(const Harness& h) {
  return menuItemsWhere(h, [](const TMenuItem& item) { return item.Checked(); });
}

// One row as a user runs it after the one before: File | Close, File |
// Open, the commands before, then the command.
void runRow(WatchingHarness& h, const Reach& r) {
  const std::vector<std::string> files = reachFiles(h, r.files);
  std::vector<std::vector<std::string>> opens;
  if (!files.empty()) opens.push_back(files);
  reachRow(h, r, opens);
  if (::testing::Test::HasFatalFailure()) return;
  if (r.disabledBecause) {
    EXPECT_FALSE(reachable(h, r.item)) << r.disabledBecause;
    return;
  }
  ASSERT_TRUE(reachable(h, r.item)) << "not enabled by " << r.files;
  h.events.clear();
  const std::set<std::string> windowsBefore = windowsOnScreen(), checkedBefore = checkedItems(h);
  const auto controlsBefore = mainWindowControls(h);
  ASSERT_TRUE(h.click(r.item));
  if (h.events.empty())
    for (const std::string& name : windowsOnScreen())
      if (!windowsBefore.count(name)) h.events.push_back("window: " + name);
  if (h.events.empty())
    for (const std::string& name : windowsBefore)
      if (!windowsOnScreen().count(name)) h.events.push_back("closed: " + name);
  if (h.events.empty())
    for (const std::string& name : checkedItems(h))
      if (!checkedBefore.count(name)) h.events.push_back("checked: " + name);
  if (h.events.empty())
    for (const auto& [name, now] : mainWindowControls(h)) {
      const auto& was = controlsBefore.at(name);
      if (now.first && !was.first) h.events.push_back("shown: " + name);
      if (now.second != was.second) h.events.push_back("caption: " + name + ": " + now.second);
    }
  if (r.first == switchOnly) {
    EXPECT_TRUE(h.events.empty()) << r.item;
    return;
  }
  ASSERT_FALSE(h.events.empty()) << "the command showed nothing";
  std::string all;
  for (const std::string& e : h.events) all += "\n  " + e;
  // Counts and times in a line vary: the row gives the line's beginning.
  EXPECT_TRUE(h.events.front().starts_with(r.first)) << r.item << " first: " << r.first << "\nevents:" << all;
}

// One process per header of the menu bar; its commands run one after another.
class EveryMenuCommand : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryMenuCommand, OpensRunsAndShowsItsFirstStep) {
  WatchingHarness h;
  h.watchLog();
  // The batch form is left by its own "Close Window".
  h.onModal("Form11", [](TForm*) {
    Form11->CancelButton->Click();
    return mrCancel;
  });
  ASSERT_TRUE(h.click("Off1"));
  for (const Reach& r : menuReaches()) {
    if (headerOf(r.item) != GetParam()) continue;
    SCOPED_TRACE(r.item);
    runRow(h, r);
  }
}

// Every command item of the menu has a row.
TEST(EveryMenuCommandTable, CoversEveryCommandOnce) {
  std::set<std::string> rows;
  for (const Reach& r : menuReaches()) {
    EXPECT_TRUE(rows.insert(r.item).second) << "twice: " << r.item;
    EXPECT_TRUE(r.disabledBecause || *r.first) << r.item;
    EXPECT_NE(std::find(menuHeaders.begin(), menuHeaders.end(), headerOf(r.item)), menuHeaders.end()) << r.item;
  }
  for (size_t i = 0; i < mainMenuRowCount; ++i) {
    const MainMenuRow& row = mainMenuRows[i];
    if (row.submenu || std::string(row.caption) == "-") continue;
    EXPECT_TRUE(rows.count(row.name)) << "no row for " << row.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Menu, EveryMenuCommand, ::testing::ValuesIn(menuHeaders),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
