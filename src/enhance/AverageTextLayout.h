#pragma once
// Where the "avg= " texts of a spectrum plot go, laid out together before
// any is drawn, so that none runs into another or off the plot.
#include <functional>
#include <string>
#include <vector>

#include "vcl/Types.h"

// One band's average: its column, the row of its cross (any value), the
// average, and the box of the band's marks (range bar and crosses).
struct BandAverage {
  int x;
  float crossRow;
  float mean;
  TRect marks;
};

struct PlacedText {
  std::string text;
  TRect rect;
};

// Texts on one row keep this far apart, so that they read as two.
inline constexpr int averageTextGap = 4;

// Each text 10 pixels below its cross, else 10 pixels above it, else on the
// row of the area nearest below that takes it: where it meets no obstacle.
// Then each gets as many of 15 significant digits as keep it inside the area
// and apart from the obstacles, the other bands' marks and the other bands'
// texts at their fewest digits; the texts then stay apart from one another too.
std::vector<PlacedText> placeAverageTexts(const std::vector<BandAverage>& bands, const TRect& area,
                                          const std::vector<TRect>& obstacles,
                                          const std::function<int(const std::string&)>& textWidth, int textHeight);
