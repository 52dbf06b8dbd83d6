#pragma once
// Which pan-to-multispectral ratio a band set has: the three colour bands'
// sizes against the pan band's. Each ratio accepts a few pan sizes a little
// short of the exact multiple, as scenes are cut.
#include <initializer_list>

struct BandSetSizes {
  int rows[3] = {}, columns[3] = {};  // slots 1 to 3
  int panRows = 0, panColumns = 0;
};

// Three bands of one size.
BandSetSizes equalBands(int rows, int columns, int panRows, int panColumns);

// GeoTIFF sets: equal positive bands, pan rows and columns each within the
// ratio's accepted values. Bitmap sets: as the GeoTIFF rule, with the
// columns exactly k c - 1 or the rows exactly k r.
// Exact sets: equal positive bands, the pan band exactly k times their size.
enum class RatioRule { geotiff, bitmap, exact };

bool ratioMatches(const BandSetSizes& sizes, int ratio, RatioRule rule);
// The first ratio of order that matches; 0 when none does.
int pickRatio(const BandSetSizes& sizes, RatioRule rule,
              std::initializer_list<int> order = {2, 4, 3, 6});
