#pragma once
#include <cstddef>

// The main window's menu as data: name, caption ("-" for a separator), the
// parent's name ("MainMenu1" for the headers), the state at start and whether
// the item is a submenu.
struct MainMenuRow {
  const char* name;
  const char* caption;
  const char* parent;
  bool enabled;
  bool submenu;
};

extern const MainMenuRow mainMenuRows[];
extern const std::size_t mainMenuRowCount;
