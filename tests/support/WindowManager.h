#pragma once
// Whether the tests run on a desktop as a person has it: Qt on a real X
// server, with a window manager that frames, stacks and activates windows
// (tests/support/real-desktop.sh), and what that window manager says.
#include <QByteArray>
#include <QtGlobal>
#include <cstdlib>
#include <vector>

class QPoint;

inline bool onManagedDesktop() {
  return qgetenv("QT_QPA_PLATFORM") == "xcb" && !qgetenv("DISPLAY").isEmpty() &&
         std::system("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'") == 0;
}

// The windows the window manager manages, bottom first, and the active one.
struct Stacking {
  std::vector<unsigned long> order;
  unsigned long active = 0;  // none
  bool operator==(const Stacking&) const = default;
  // Where w stands in the order; -1 when it is not in it.
  int position(unsigned long w) const;
};
Stacking stacking();

// The window manager frames a window shown a moment ago, and the program
// then puts the frame where it placed the window: waits until every shown
// form has its frame and stands where the program placed it, and no frame
// has moved for a moment (at most five seconds).
void settleFrames();

// The windows on the screen as the X server stacks them, top first: each
// child of the root window (a window manager's frame, or a window standing
// on its own such as an open menu) with the windows inside it.
std::vector<std::vector<unsigned long>> screenStacking();

// A click of the left button at that point of the screen, as a person's
// mouse gives it (the window manager sees it first).
void clickOnScreen(const QPoint& at);
