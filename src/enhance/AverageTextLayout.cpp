/*
 * Places the average texts in two passes. The first gives each band its one-digit text and settles
 * its row with rowFor, keeping off the obstacles and the other bands' marks. The second leaves row
 * and left edge fixed and lengthens the number as far as clear allows. Both passes measure with
 * the caller's textWidth, so the boxes match the text only if drawing uses the same font.
 */
#include "enhance/AverageTextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/TextConversions.h"

namespace {

std::string averageText(float mean, int digits) { return "avg= " + FloatToStrGeneral(mean, digits); }

// The gap counts sideways only: a box ending at 100 runs into one starting at 103, but not into
// one starting at 104. Boxes whose rows merely touch are apart.
bool runInto(const TRect& a, const TRect& b) {
  return a.Top < b.Bottom && b.Top < a.Bottom && a.Left < b.Right + averageTextGap &&
         b.Left < a.Right + averageTextGap;
}

bool inside(const TRect& r, const TRect& area) {
  return r.Left >= area.Left && r.Top >= area.Top && r.Right <= area.Right && r.Bottom <= area.Bottom;
}

bool clear(const TRect& r, const TRect& area, const std::vector<TRect>& others) {
  return inside(r, area) && std::none_of(others.begin(), others.end(), [&](const TRect& o) { return runInto(r, o); });
}

// The first row from `from` that takes the box, going one way; or none.
int freeRow(const TRect& box, int from, int step, const TRect& area, const std::vector<TRect>& obstacles) {
  const int height = box.Bottom - box.Top;
  for (int y = from; y >= area.Top && y + height <= area.Bottom; y += step)
    if (clear({box.Left, y, box.Right, y + height}, area, obstacles)) return y;
  // Since -1 stands for no row, rowFor takes results from 0 up, which relies on the area having no
  // negative rows.
  return -1;
}

int rowFor(const BandAverage& band, int width, int height, const TRect& area, const std::vector<TRect>& obstacles) {
  const TRect box{band.x, 0, band.x + width, height};
  // The finite test comes first, so a NaN or infinite cross row is never converted to int.
  const auto takes = [&](double y) {
    return std::isfinite(y) && y >= area.Top && y + height <= area.Bottom &&
           clear({box.Left, int(y), box.Right, int(y) + height}, area, obstacles);
  };
  // A cross at 50.7 with text 12 high gives 60 below, and 40 - 12 = 28 above.
  const double below = std::trunc(double(band.crossRow) + 10), above = std::trunc(double(band.crossRow) - 10) - height;
  if (takes(below)) return int(below);
  if (takes(above)) return int(above);
  // std::clamp needs its upper bound not under its lower one; the inner max ensures that when the
  // area is shorter than the text.
  const int nearest = std::isfinite(below)
                          ? int(std::clamp(below, double(area.Top), double(std::max(area.Top, area.Bottom - height))))
                          : area.Top;
  if (const int y = freeRow(box, nearest, 1, area, obstacles); y >= 0) return y;
  if (const int y = freeRow(box, nearest, -1, area, obstacles); y >= 0) return y;
  // No free row either way: the text is still placed, and may overlap something.
  return nearest;
}

}  // namespace

std::vector<PlacedText> placeAverageTexts(const std::vector<BandAverage>& bands, const TRect& area,
                                          const std::vector<TRect>& obstacles,
                                          const std::function<int(const std::string&)>& textWidth, int textHeight) {
  // What a band's text keeps off besides the obstacles: the other bands' marks.
  const auto besides = [&](size_t i) {
    std::vector<TRect> others = obstacles;
    for (size_t j = 0; j < bands.size(); ++j)
      if (j != i) others.push_back(bands[j].marks);
    return others;
  };
  std::vector<PlacedText> fewest;
  for (size_t i = 0; i < bands.size(); ++i) {
    const std::string text = averageText(bands[i].mean, 1);
    const int width = textWidth(text);
    const int y = rowFor(bands[i], width, textHeight, area, besides(i));
    fewest.push_back({text, {bands[i].x, y, bands[i].x + width, y + textHeight}});
  }
  std::vector<PlacedText> placed = fewest;
  for (size_t i = 0; i < bands.size(); ++i) {
    std::vector<TRect> others = besides(i);
    // Testing against the shortest boxes is enough where those are apart: a text grows only
    // rightwards, so it stops before its right neighbour's fixed left edge.
    for (size_t j = 0; j < fewest.size(); ++j)
      if (j != i) others.push_back(fewest[j].rect);
    // Tries 15 digits down to 2; if none fits, the one-digit text copied from the first pass
    // stays.
    for (int digits = 15; digits > 1; --digits) {
      const std::string text = averageText(bands[i].mean, digits);
      const TRect rect{bands[i].x, fewest[i].rect.Top, bands[i].x + textWidth(text), fewest[i].rect.Bottom};
      if (clear(rect, area, others)) {
        placed[i] = {text, rect};
        break;
      }
    }
  }
  return placed;
}
