#pragma once
// What a form shows and holds at one moment, whole: its title, size, scroll
// ranges and positions, whether it is on screen, where its focus is, its
// menu items, each control's caption, tooltip, place, font, shown and
// enabled states, ranges, items, and the values it held (ticks, positions,
// text, picks, lines, pictures), and what the form keeps besides its
// controls. Taken of every form when the program has made it (File | Close
// puts that back) and when a command begins (an early end puts that back).
// Pictures are held, not copied: taking a record costs nothing whatever
// their size.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "vcl/Font.h"

class QWidget;
class TBitmap;
class TControl;
class TMenuItem;

struct FormRecord {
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
  int horzRange, vertRange, horzPosition, vertPosition;
  QWidget* focus;  // the widget that had or last had the focus (null: none yet)
  bool focusShown;  // the focus is drawn (it came by the keyboard, none clicked since)
  std::vector<Control> controls;
  std::vector<MenuItem> menuItems;  // parents before their items
  std::any ownValues;               // TForm::ownValues
};
