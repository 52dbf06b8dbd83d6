/*
 * Decides a band set's ratio by trying candidates in order: the colour bands must agree first,
 * then the rule in force decides how far the pan size may fall short.
 */
#include "pansharpen/RatioRules.h"

namespace {
// How far short of the exact multiple the pan size may be.
int shortfallAllowed(int ratio) {
  switch (ratio) {
    case 2: return 1;
    case 3:
    case 4: return 2;
    default: return 0;
  }
}

bool withinValues(long long pan, long long band, int ratio) {
  // For 100 band rows at ratio 2 the pan rows may be 199 or 200, but not 201.
  const long long exact = band * ratio;
  return pan <= exact && pan >= exact - shortfallAllowed(ratio);
}

bool equalPositiveBands(const BandSetSizes& s) {
  for (int k = 0; k < 3; ++k)
    if (s.rows[k] <= 0 || s.columns[k] <= 0 || s.rows[k] != s.rows[0] ||
        s.columns[k] != s.columns[0])
      return false;
  return true;
}
}  // namespace

BandSetSizes equalBands(int rows, int columns, int panRows, int panColumns) {
  BandSetSizes s;
  for (int k = 0; k < 3; ++k) {
    s.rows[k] = rows;
    s.columns[k] = columns;
  }
  s.panRows = panRows;
  s.panColumns = panColumns;
  return s;
}

bool ratioMatches(const BandSetSizes& s, int ratio, RatioRule rule) {
  // Ratio 6 has no shortfall but is supported; another ratio with none, such as 5, is refused.
  if (shortfallAllowed(ratio) == 0 && ratio != 6) return false;
  if (!equalPositiveBands(s)) return false;
  const long long r = s.rows[0], c = s.columns[0];
  if (rule == RatioRule::exact) return s.panRows == ratio * r && s.panColumns == ratio * c;
  if (!withinValues(s.panRows, r, ratio) || !withinValues(s.panColumns, c, ratio)) return false;
  if (rule == RatioRule::geotiff) return true;
  // For 100 by 100 bands at ratio 2, 199 rows by 200 columns fails, 199 by 199 passes.
  return s.panColumns == ratio * c - 1 || s.panRows == ratio * r;
}

int pickRatio(const BandSetSizes& sizes, RatioRule rule, std::initializer_list<int> order) {
  for (int ratio : order)
    if (ratioMatches(sizes, ratio, rule)) return ratio;
  return 0;
}
