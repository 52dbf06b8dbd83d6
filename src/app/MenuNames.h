#pragma once
// Lists of main-menu item names, and setting their enabled state by list.
#include <initializer_list>
#include <vector>

class TMainWindow;

using MenuNames = std::vector<const char*>;

// The names of the lists in order, without repeats.
MenuNames joinMenuNames(std::initializer_list<const MenuNames*> lists);
// The names of list that are not in removed.
MenuNames menuNamesWithout(const MenuNames& list, const MenuNames& removed);

// Enables or disables the named items of the main menu. A name the menu does
// not hold is a programming error (std::logic_error).
void setMenuItemsEnabled(TMainWindow* window, const MenuNames& names, bool enabled);
