#pragma once
// Whether the tests run on a desktop as a person has it: Qt on a real X
// server, with a window manager that frames, stacks and activates windows
// (tests/support/real-desktop.sh), and what that window manager says.
#include <vector>

class QPoint;

bool onManagedDesktop();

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
// then puts the frame where it placed the window: waits until the X server
// says that every shown form is managed and framed (its WM_STATE and frame
// extents set) and each stands where the program placed it, and a round
// trip later still does; at most ten seconds, then a line says which did not.
void settleFrames();

// The windows on the screen as the X server stacks them, top first: each
// child of the root window (a window manager's frame, or a window standing
// on its own such as an open menu) with the windows inside it.
std::vector<std::vector<unsigned long>> screenStacking();

// A click of the left button at that point of the screen, as a person's
// mouse gives it (the window manager sees it first).
void clickOnScreen(const QPoint& at);
