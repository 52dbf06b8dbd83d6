// The pan-to-multispectral ratio of a band set, by file type.
#include <gtest/gtest.h>

#include "pansharpen/RatioRules.h"

namespace {
// Checks the ratio picked for hand-chosen band and pan sizes under both file types; sizes builds a
// set of equal bands, which a test may then alter in one band.
BandSetSizes sizes(int rows, int columns, int panRows, int panColumns) {
  return equalBands(rows, columns, panRows, panColumns);
}
}  // namespace

TEST(RatioRules, GeoTiffAndBitmapSetsTable) {
  const struct {
    int panRows, panColumns;
    int geotiff, bitmap;
  } cases[] = {
      {20, 20, 2, 2},  {20, 19, 2, 2},  {19, 19, 2, 2},  {18, 20, 0, 0},  {19, 20, 2, 0},
      {40, 38, 4, 4},  {40, 40, 4, 4},  {38, 39, 4, 4},  {37, 40, 0, 0},  {30, 28, 3, 3},
      {29, 29, 3, 3},  {60, 60, 6, 6},  {60, 59, 0, 0},  {0, 0, 0, 0},    {21, 20, 0, 0},
  };
  // Rows and columns are not interchangeable: a pan of 20 x 19 gives 2 for both types, but 19 x 20
  // gives 0 for bitmaps.
  for (const auto& c : cases) {
    const BandSetSizes s = sizes(10, 10, c.panRows, c.panColumns);
    EXPECT_EQ(pickRatio(s, RatioRule::geotiff), c.geotiff) << c.panRows << " x " << c.panColumns;
    EXPECT_EQ(pickRatio(s, RatioRule::bitmap), c.bitmap) << c.panRows << " x " << c.panColumns;
  }
}

TEST(RatioRules, BandsOfDifferentSizesMatchNoRatio) {
  BandSetSizes s = sizes(10, 10, 20, 20);
  s.rows[2] = 9;
  EXPECT_EQ(pickRatio(s, RatioRule::geotiff), 0);
  EXPECT_EQ(pickRatio(s, RatioRule::bitmap), 0);
  s = sizes(10, 10, 20, 20);
  s.columns[1] = 9;  // the engine would read past this band's rows
  EXPECT_EQ(pickRatio(s, RatioRule::bitmap), 0);
  // 5 is refused even when the pan is exactly five times the bands.
  EXPECT_FALSE(ratioMatches(sizes(10, 10, 50, 50), 5, RatioRule::geotiff));
}
