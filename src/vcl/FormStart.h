#pragma once
// What a form showed when the program had made it, whole: its title, size
// and scroll ranges, whether it was on screen, its menu items, and each
// control's caption, tooltip, place, font, shown and enabled states, ranges,
// items, and the values it held (ticks, positions, text, picks, lines,
// pictures). Put back by TForm::restoreStart.
#include <memory>
#include <string>
#include <vector>

#include "vcl/Font.h"

class TBitmap;
class TControl;
class TForm;
class TMenuItem;

struct FormStart {
  struct Control {
    TControl* control;
    std::string caption, hint;
    bool visible, enabled;
    int left, top, width, height;
    TFont font;
    TColor color;
    bool checked = false, readOnly = false;
    int min = 0, max = 0, position = 0, itemIndex = -1;
    std::vector<std::string> items = {};  // a list's items, a memo's lines
    std::vector<bool> selected = {};
    std::shared_ptr<TBitmap> picture = {};
  };
  struct MenuItem {
    TMenuItem* item;
    std::string caption;
    bool enabled, visible, checked;
  };
  std::string caption;
  bool visible;
  int clientWidth, clientHeight;
  int horzRange, vertRange;
  std::vector<Control> controls;
  std::vector<MenuItem> menuItems;  // parents before their items
};
