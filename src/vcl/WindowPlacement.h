#pragma once
// Where a window the program shows goes on the desktop: inside the screen's
// free area, off what must stay reachable (the main window's menu bar), and
// over as little of the other shown windows as the room allows.
#include <QRect>
#include <QSize>
#include <optional>
#include <vector>

// The top-left corner for a window whose frame is of the size given. The
// frame lies inside area and meets no rectangle of keepClear; among such
// corners, the one whose frame covers the least of the others, then the
// highest, then the leftmost. None when the frame fits nowhere.
std::optional<QPoint> freePlace(QSize frame, const QRect& area,
                                const std::vector<QRect>& keepClear,
                                const std::vector<QRect>& others);
