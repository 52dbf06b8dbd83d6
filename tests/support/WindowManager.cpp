#include "support/WindowManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPoint>
#include <QWidget>
#include <algorithm>
#include <sstream>
#include <string>

#include "support/EventWait.h"
#include "support/FilesAndCommands.h"
#include "vcl/Application.h"
#include "vcl/Form.h"

namespace {

// The window ids an xprop line lists, in its order.
std::vector<unsigned long> windowIds(const std::string& line) {
  std::vector<unsigned long> ids;
  for (size_t at = line.find("0x"); at != std::string::npos; at = line.find("0x", at + 2))
    ids.push_back(std::stoul(line.substr(at), nullptr, 16));
  return ids;
}

}  // namespace

int Stacking::position(unsigned long w) const {
  const auto at = std::find(order.begin(), order.end(), w);
  return at == order.end() ? -1 : int(at - order.begin());
}

Stacking stacking() {
  std::istringstream lines(runCommand("xprop -root _NET_CLIENT_LIST_STACKING _NET_ACTIVE_WINDOW 2>/dev/null"));
  Stacking found;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("_NET_CLIENT_LIST_STACKING", 0) == 0) found.order = windowIds(line);
    if (const std::vector<unsigned long> active = windowIds(line);
        line.rfind("_NET_ACTIVE_WINDOW", 0) == 0 && !active.empty())
      found.active = active.front();
  }
  return found;
}

void settleFrames() {
  QElapsedTimer waited;
  waited.start();
  std::vector<QRect> frames;
  qint64 stillSince = 0;
  while (waited.elapsed() < 5000) {
    handleEventsFor(20);
    bool placed = true;
    std::vector<QRect> now;
    for (TForm* form : Application->forms()) {
      QWidget* w = form->widget();
      if (!form->Visible() || form->BorderStyle() == bsNone) continue;
      now.push_back(w->frameGeometry());
      if (w->frameGeometry() == w->geometry() || form->findingItsPlace()) placed = false;
    }
    if (now != frames) {
      frames = std::move(now);
      stillSince = waited.elapsed();
    } else if (placed && waited.elapsed() - stillSince >= 100) {
      return;
    }
  }
}

std::vector<std::vector<unsigned long>> screenStacking() {
  std::istringstream lines(runCommand("xwininfo -root -tree 2>/dev/null"));
  std::vector<std::vector<unsigned long>> children;
  size_t rootChildIndent = std::string::npos;
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find_first_not_of(' ');
    if (at == std::string::npos || at == 0 || line.compare(at, 2, "0x") != 0) continue;
    if (rootChildIndent == std::string::npos) rootChildIndent = at;
    if (at == rootChildIndent) children.emplace_back();
    if (!children.empty()) children.back().push_back(std::stoul(line.substr(at), nullptr, 16));
  }
  return children;
}

void clickOnScreen(const QPoint& at) {
  runCommand("xdotool mousemove " + std::to_string(at.x()) + " " + std::to_string(at.y()) + " click 1 2>/dev/null");
}
