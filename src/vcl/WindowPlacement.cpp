/*
 * Tries a finite set of corners, drops those outside the area or on a rectangle to keep clear, and
 * keeps the one that covers least of the other windows.
 */
#include "vcl/WindowPlacement.h"

#include <algorithm>
#include <cstdint>

namespace {

int64_t overlapArea(const QRect& a, const QRect& b) {
  const QRect both = a.intersected(b);
  return both.isEmpty() ? 0 : int64_t(both.width()) * both.height();
}

}  // namespace

std::optional<QPoint> freePlace(QSize frame, const QRect& area,
                                const std::vector<QRect>& keepClear,
                                const std::vector<QRect>& others) {
  // The corners worth trying: the area's edges, and just past every edge of
  // what is to be avoided (a free place, if there is one, begins at one).
  std::vector<int> xs = {area.left(), area.right() + 1 - frame.width()};
  // QRect's right() and bottom() lie on the last pixel, hence the + 1: an area from 0 to 99 and a
  // frame 30 high give 70, so the frame ends on 99.
  std::vector<int> ys = {area.top(), area.bottom() + 1 - frame.height()};
  auto addEdges = [&](const QRect& r) {
    xs.push_back(r.right() + 1);
    xs.push_back(r.left() - frame.width());
    ys.push_back(r.bottom() + 1);
    ys.push_back(r.top() - frame.height());
  };
  for (const QRect& r : keepClear) addEdges(r);
  for (const QRect& r : others) addEdges(r);
  QPoint best = area.topLeft();
  // No real cover reaches this value, so it still stands at the end only if no corner passed.
  int64_t bestCover = INT64_MAX;
  for (int y : ys)
    for (int x : xs) {
      const QRect place(QPoint(x, y), frame);
      if (!area.contains(place)) continue;
      const auto meets = [&place](const QRect& r) { return r.intersects(place); };
      if (std::any_of(keepClear.begin(), keepClear.end(), meets)) continue;
      int64_t cover = 0;
      // A spot where two of the others overlap counts twice.
      for (const QRect& r : others) cover += overlapArea(place, r);
      const bool better = cover < bestCover ||
                          (cover == bestCover && (y < best.y() || (y == best.y() && x < best.x())));
      if (better) {
        best = {x, y};
        bestCover = cover;
      }
    }
  if (bestCover == INT64_MAX) return std::nullopt;
  return best;
}
