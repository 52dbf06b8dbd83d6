/*
 * Builds lists of menu item names by joining and subtracting, then switches the named items on a
 * window. Names are compared by their text, and the results share the input's pointers, so the
 * strings must outlive them.
 */
#include "app/MenuNames.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "app/MainWindow.h"

namespace {
bool contains(const MenuNames& list, const char* name) {
  return std::any_of(list.begin(), list.end(),
                     [name](const char* n) { return std::strcmp(n, name) == 0; });
}
}  // namespace

MenuNames joinMenuNames(std::initializer_list<const MenuNames*> lists) {
  MenuNames joined;
  for (const MenuNames* list : lists)
    for (const char* name : *list)
      if (!contains(joined, name)) joined.push_back(name);
  return joined;
}

MenuNames menuNamesWithout(const MenuNames& list, const MenuNames& removed) {
  MenuNames kept;
  for (const char* name : list)
    if (!contains(removed, name)) kept.push_back(name);
  return kept;
}

void setMenuItemsEnabled(TMainWindow* window, const MenuNames& names, bool enabled) {
  for (const char* name : names) {
    TMenuItem* item = window->findMenuItem(name);
    // Items earlier in the list have already been switched when an unknown name throws.
    if (!item) throw std::logic_error(std::string("No menu item named ") + name);
    item->setEnabled(enabled);
  }
}
