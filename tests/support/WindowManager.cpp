/*
 * Asks the window system how windows are stacked, framed and active, partly by parsing what xprop
 * and xwininfo print and partly by reading window properties over the xcb connection. Nothing is
 * kept between calls, so each answer is a fresh snapshot. A tool that prints nothing reads as no
 * window manager or an empty stacking. settleFrames runs Qt's event loop itself while it waits, so
 * it belongs on the GUI thread.
 */
#include "support/WindowManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPoint>
#include <QThread>
#include <QWidget>
#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "support/XServerWaits.h"
#include "vcl/Application.h"
#include "vcl/Form.h"
#include "vcl/X11Atoms.h"

namespace {

// The window ids an xprop line lists, in its order.
std::vector<unsigned long> windowIds(const std::string& line) {
  std::vector<unsigned long> ids;
  // Searching on from two characters later steps past the prefix just found. "0x1a, 0x2b" gives 26
  // and 43, as stoul stops at the comma.
  for (size_t at = line.find("0x"); at != std::string::npos; at = line.find("0x", at + 2))
    ids.push_back(std::stoul(line.substr(at), nullptr, 16));
  return ids;
}

}  // namespace

int Stacking::position(unsigned long w) const {
  const auto at = std::find(order.begin(), order.end(), w);
  return at == order.end() ? -1 : int(at - order.begin());
}

bool onManagedDesktop() {
  return qgetenv("QT_QPA_PLATFORM") == "xcb" && !qgetenv("DISPLAY").isEmpty() &&
         runXTool("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").find("window id") != std::string::npos;
}

Stacking stacking() {
  std::istringstream lines(runXTool("xprop -root _NET_CLIENT_LIST_STACKING _NET_ACTIVE_WINDOW 2>/dev/null"));
  Stacking found;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("_NET_CLIENT_LIST_STACKING", 0) == 0) found.order = windowIds(line);
    // An id of 0x0 leaves active at 0, the same as no active window.
    if (const std::vector<unsigned long> active = windowIds(line);
        line.rfind("_NET_ACTIVE_WINDOW", 0) == 0 && !active.empty())
      found.active = active.front();
  }
  return found;
}

namespace {

// Whether the X server has the window managed (WM_STATE normal or iconic)
// and framed (_NET_FRAME_EXTENTS set); false when it does not answer.
bool managedAndFramed(xcb_connection_t* connection, xcb_window_t window) {
  bool held = true;
  for (const char* name : {"WM_STATE", "_NET_FRAME_EXTENTS"}) {
    const xcb_atom_t atom = atomNamed(connection, name);
    xcb_get_property_reply_t* reply = atom == XCB_ATOM_NONE ? nullptr
        : xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, atom, XCB_ATOM_ANY, 0, 4), nullptr);
    // A property that is not set answers with length zero. Only presence counts, so frame extents
    // that are all zero still pass.
    held = held && reply && reply->value_len > 0;
    std::free(reply);
  }
  return held;
}

}  // namespace

void settleFrames() {
  // The ten seconds below are checked only between passes; a pass that hangs is ended through this
  // named step.
  const WaitingFor waiting("the window manager to frame the windows shown");
  xcb_connection_t* connection = x11Connection();
  QElapsedTimer waited;
  waited.start();
  std::vector<QRect> frames;
  bool steady = false;
  std::string unsettled;
  while (waited.elapsed() < 10000) {
    // Events the server sent before its answer arrive ahead of it, so the next line can hand them
    // to Qt.
    xServerRoundTrip("the window manager framed the windows shown");
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    unsettled.clear();
    std::vector<QRect> now;
    for (TForm* form : Application->forms()) {
      QWidget* w = form->widget();
      if (!form->Visible() || form->BorderStyle() == bsNone) continue;
      now.push_back(w->frameGeometry());
      const bool framed = connection ? managedAndFramed(connection, xcb_window_t(w->winId()))
                                     : w->frameGeometry() != w->geometry();
      if (!framed || form->findingItsPlace()) unsettled += " " + form->Name();
    }
    // Settled once a round trip more has brought no change.
    if (unsettled.empty() && steady && now == frames) return;
    // With a window shown, the first pass compares against an empty list, the second can set
    // steady, and the third is the earliest that returns.
    steady = unsettled.empty() && now == frames;
    frames = std::move(now);
    if (!unsettled.empty()) QThread::msleep(5);
  }
  std::fprintf(stderr, "The windows did not settle in 10 s; not framed or not in place:%s\n", unsettled.c_str());
}

std::vector<std::vector<unsigned long>> screenStacking() {
  std::istringstream lines(runXTool("xwininfo -root -tree 2>/dev/null"));
  std::vector<std::vector<unsigned long>> children;
  size_t rootChildIndent = std::string::npos;
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find_first_not_of(' ');
    if (at == std::string::npos || at == 0 || line.compare(at, 2, "0x") != 0) continue;
    // The first indented id belongs to a child of the root, so its indent marks that level. Ids at
    // indents 5, 8 and 5 give two groups, the first holding two ids.
    if (rootChildIndent == std::string::npos) rootChildIndent = at;
    if (at == rootChildIndent) children.emplace_back();
    if (!children.empty()) children.back().push_back(std::stoul(line.substr(at), nullptr, 16));
  }
  return children;
}

void clickOnScreen(const QPoint& at) {
  runXTool("xdotool mousemove " + std::to_string(at.x()) + " " + std::to_string(at.y()) + " click 1 2>/dev/null");
}
