// Where a window goes among the others: inside the area, off what must stay
// clear, over as little as the room allows.
#include <gtest/gtest.h>

#include "vcl/WindowPlacement.h"

namespace {

const QRect screen(0, 0, 1366, 768);
const QRect menuBar(0, 0, 1031, 60);  // the main window's title and menu bar

struct Case {
  const char* what;
  QSize frame;
  std::vector<QRect> others;
  std::optional<QPoint> expected;
};

TEST(FreePlace, TopmostLeftmostFreeCornerOrTheLeastCovered) {
  const std::vector<Case> cases = {
      {"first window: right under the menu bar", {520, 540}, {}, QPoint(0, 60)},
      {"second: beside the main window, at the top", {276, 300}, {{0, 60, 520, 540}}, QPoint(1031, 0)},
      {"tall and narrow: beside the main window, from the top", {330, 768}, {}, QPoint(1031, 0)},
      {"third: beside the first, under the menu bar", {276, 300}, {{0, 60, 520, 540}, {1031, 0, 276, 300}}, QPoint(520, 60)},
      {"as tall as the screen and wide: nowhere", {1100, 768}, {}, std::nullopt},
      {"no free room: least covered", {700, 700}, {{0, 60, 1000, 708}}, QPoint(666, 60)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<QPoint> place = freePlace(c.frame, screen, {menuBar}, c.others);
    ASSERT_EQ(place.has_value(), c.expected.has_value());
    if (!place) continue;
    EXPECT_EQ(*place, *c.expected);
    const QRect frame(*place, c.frame);
    EXPECT_TRUE(screen.contains(frame));
    EXPECT_FALSE(frame.intersects(menuBar));
  }
}

}  // namespace
