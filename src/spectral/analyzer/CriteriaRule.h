#pragma once
// The per-band criteria of the manual analyses: a pixel passes a band when
// the band is not included, or its reflectance is at least ("Must Exceed")
// or below ("Less Than") the band's target; a pixel without band-1 data
// never passes. The passing pixels of every band make the combined mask.
#include <vector>

namespace analyzer {

struct Criterion {
  bool include = true;
  bool mustExceed = true;
  long double target = 0;  // track-bar position x 0.0001
};

// The criterion of criteria group 1..9 (steps in band-group order) as the form holds it.
Criterion criterionOfGroup(int group);

// pass = 1 where the pixel passes, else 0.
template <class Value>
void applyCriterion(Value** values, unsigned char** data, unsigned char** pass, int rows,
                    int columns, const Criterion& criterion) {
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      bool passes = data[r][c] != 0;
      if (passes && criterion.include) {
        const bool below = criterion.target > (long double)values[r][c];
        passes = criterion.mustExceed ? !below : below;
      }
      pass[r][c] = passes ? 1 : 0;
    }
}

// masks[0] becomes 1 where every mask is non-zero; returns how many pixels that is.
long long combinePassMasks(const std::vector<unsigned char**>& masks, int rows, int columns);

// "Percent coverage is:  " of the passing pixels among those with band-1
// data (0 when there is none), then " ".
void logCriteriaCoverage(long long passCount, unsigned char** data, int rows, int columns);

}  // namespace analyzer
