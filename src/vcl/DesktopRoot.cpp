/*
 * Asks the X server for the root above a widget's window and wraps it in a QWindow the caller
 * owns; without a connection or a reply the result is null.
 */
#include "vcl/DesktopRoot.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdlib>

std::unique_ptr<QWindow> desktopRootOf(QWidget* topLevel) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection) return nullptr;
  const auto window = xcb_window_t(topLevel->winId());
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
  if (!tree) return nullptr;
  const xcb_window_t root = tree->root;
  // xcb allocates replies with malloc, hence free.
  std::free(tree);
  return std::unique_ptr<QWindow>(QWindow::fromWinId(root));
}
