/*
 * Holds the caller back until the X window manager has taken in a window's last showing or hiding.
 * Both entry points check Qt's visibility, then poll the window's WM_STATE property until it
 * matches or time runs out. Off X11, with no manager or with no native window yet, they return at
 * once.
 */
#include "vcl/WindowManagerTurn.h"

#include <QElapsedTimer>
#include <QThread>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "vcl/X11Atoms.h"

namespace {

constexpr int longestWaitMs = 2000;  // a manager that does not answer is not waited for longer

// The number of the X screen the window stands on, or -1.
int screenOf(xcb_connection_t* connection, xcb_window_t window) {
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
  if (!tree) return -1;
  const xcb_window_t root = tree->root;
  std::free(tree);
  int screen = 0;
  // Screens are told apart by their root window, so the count of roots passed is the number n in
  // WM_Sn.
  for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem; xcb_screen_next(&it), ++screen)
    if (it.data->root == root) return screen;
  return -1;
}

// A window manager holds the window's screen (owns its WM_Sn selection).
bool managerRuns(xcb_connection_t* connection, xcb_window_t window) {
  const int screen = screenOf(connection, window);
  if (screen < 0) return false;
  const xcb_atom_t selection = atomNamed(connection, "WM_S" + std::to_string(screen));
  xcb_get_selection_owner_reply_t* reply =
      xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
  const bool owned = reply && reply->owner != XCB_WINDOW_NONE;
  std::free(reply);
  return owned;
}

// Normal or iconic: the manager manages the window.
bool managed(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t wmState) {
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, wmState, wmState, 0, 1), nullptr);
  if (!reply) return false;
  bool held = false;
  // A missing property comes back with length 0 and counts as withdrawn, like state 0.
  if (reply->format == 32 && xcb_get_property_value_length(reply) >= 4) {
    std::uint32_t state;
    std::memcpy(&state, xcb_get_property_value(reply), sizeof state);
    held = state != 0;  // WithdrawnState
  }
  std::free(reply);
  return held;
}

void awaitState(QWidget* topLevel, bool wanted) {
  // winId() would create a native window, so a widget that has none is left out first.
  if (!topLevel->testAttribute(Qt::WA_WState_Created)) return;
  xcb_connection_t* connection = x11Connection();
  if (!connection) return;
  const auto window = xcb_window_t(topLevel->winId());
  if (!managerRuns(connection, window)) return;
  const xcb_atom_t wmState = atomNamed(connection, "WM_STATE");
  if (wmState == XCB_ATOM_NONE) return;
  QElapsedTimer waited;
  // Each pass is a round trip to the server; after two seconds the caller goes on, not told that
  // the state was missed.
  waited.start();
  while (managed(connection, window, wmState) != wanted && waited.elapsed() < longestWaitMs) QThread::msleep(1);
}

}  // namespace

void awaitManaged(QWidget* topLevel) {
  if (topLevel->isVisible()) awaitState(topLevel, true);
}

void awaitWithdrawn(QWidget* topLevel) {
  if (!topLevel->isVisible()) awaitState(topLevel, false);
}
