// The command groups by input-file count and the name tables File | Open
// enables from.
#include <gtest/gtest.h>

#include <string>

#include "app/FileOpenTables.h"
#include "app/MainWindow.h"
#include "app/MenuGroups.h"
#include "support/Harness.h"

namespace {
// Dereferences the lookup unchecked, so the name must exist in the menu.
bool enabled(const Harness& h, const std::string& item) { return h.menuItem(item)->Enabled(); }

// Gives a group a known enabled state, so that a later disabled result can only come from the call
// under test.
void enableAll(Harness& h, const MenuNames& names) {
  for (const char* name : names) h.menuItem(name)->setEnabled(true);
}
}  // namespace

TEST(MenuGroups, EveryTableNamesAnItemOfTheMenu) {
  Harness h;
  // Holds pointers so that the fixed tables and those inside the rules and steps below can be
  // checked in one loop.
  std::vector<const MenuNames*> tables = {&spectralLibraryItems, &oneFileGroup,   &oneBandGroup,
                                          &twoBandGroup,         &threeBandGroup, &fourBandGroup,
                                          &fiveBandGroup,        &sixBandGroup,   &sevenBandGroup,
                                          &eightBandGroup,       &nineBandGroup,  &twelveBandGroup,
                                          &openImageFileItems,   &openBatchItems, &gray16BitItems,
                                          &gray8BitItems,        &hdfItems};
  // The reference matters: a copied rule would end with its iteration and leave dangling pointers
  // in tables, which is read after the loop.
  for (const TiffLayoutRule& rule : tiffLayoutRules()) {
    tables.push_back(&rule.on);
    tables.push_back(&rule.off);
  }
  for (const OpenCountStep& step : openCountSteps()) {
    tables.push_back(&step.enabled);
    tables.push_back(&step.disabled);
  }
  for (const MenuNames* table : tables)
    for (const char* name : *table) EXPECT_NE(h.menuItem(name), nullptr) << name;
  // Each step adds two tables, so the 12 steps put 24 into the loop above.
  EXPECT_EQ(openCountSteps().size(), 12u);
}

// Each group disables its commands; all but the nine- and twelve-band groups
// disable File | Open with them, until Close.
TEST(MenuGroups, GroupsDisableTheirCommandsAndOpenUntilClose) {
  Harness h;
  TMainWindow* w = h.main();
  // The method is stored as a member pointer and called on w; disablesOpen sets the expected
  // result for both checks of File | Open.
  const struct {
    const char* group;
    void (TMainWindow::*disable)();
    const MenuNames* names;
    bool disablesOpen;
  } groups[] = {
      {"one", &TMainWindow::disableOneBandMenus, &oneBandGroup, true},
      {"two", &TMainWindow::disableTwoBandMenus, &twoBandGroup, true},
      {"three", &TMainWindow::disableThreeBandMenus, &threeBandGroup, true},
      {"four", &TMainWindow::disableFourBandMenus, &fourBandGroup, true},
      {"five", &TMainWindow::disableFiveBandMenus, &fiveBandGroup, true},
      {"six", &TMainWindow::disableSixBandMenus, &sixBandGroup, true},
      {"seven", &TMainWindow::disableSevenBandMenus, &sevenBandGroup, true},
      {"eight", &TMainWindow::disableEightBandMenus, &eightBandGroup, true},
      {"nine", &TMainWindow::disableNineBandMenus, &nineBandGroup, false},
      {"twelve", &TMainWindow::disableTwelveBandMenus, &twelveBandGroup, false},
  };
  for (const auto& g : groups) {
    SCOPED_TRACE(g.group);
    // Without this, commands that are already disabled would pass even if the group's method did
    // nothing.
    enableAll(h, *g.names);
    h.menuItem("Close1")->setEnabled(true);  // as in a session
    (w->*g.disable)();
    for (const char* name : *g.names) EXPECT_FALSE(enabled(h, name)) << name;
    EXPECT_EQ(enabled(h, "Open1"), !g.disablesOpen);
    EXPECT_EQ(h.open({}), !g.disablesOpen) << "File | Open answers only when enabled";
    // The click also prepares the next row: Open1 must be enabled again after the eight-band
    // group, or the nine-band row would find it disabled.
    ASSERT_TRUE(h.click("Close1"));
    EXPECT_TRUE(enabled(h, "Open1")) << "Close enables File | Open again";
  }
}

TEST(MenuGroups, OneBandGroupHidesTheBandOrderBox) {
  Harness h;
  TMainWindow* w = h.main();
  // Shown first, so the hidden state checked below is the work of the call.
  w->reverseBandOrder->Show();
  w->disableOneBandMenus();
  EXPECT_FALSE(w->reverseBandOrder->Visible());
}

// The Red Edge methods end with the five-band group and keep their submenu;
// Close disables it again.
TEST(MenuGroups, RedEdgeSubmenuSurvivesTheFiveBandGroupButNotClose) {
  Harness h;
  TMainWindow* w = h.main();
  ASSERT_FALSE(enabled(h, "Five12BitBands2"));
  w->disableFiveBandMenus();
  // The submenu was disabled just before, so the five-band call itself turns it on.
  EXPECT_TRUE(enabled(h, "Five12BitBands2"));
  // Close1 starts disabled and would refuse the click.
  h.menuItem("Close1")->setEnabled(true);
  ASSERT_TRUE(h.click("Close1"));
  EXPECT_FALSE(enabled(h, "Five12BitBands2"));
}
