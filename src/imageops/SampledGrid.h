#pragma once
// The regression and scatter-plot visit: every step-th row and column from
// row 0 and column 0. A step below 1 is taken as 1.
#include <algorithm>

namespace imageops {

// visit(r, c) for every grid pixel; afterRow() after each grid row.
template <class Visit, class AfterRow>
void visitGrid(int rows, int columns, int step, Visit&& visit, AfterRow&& afterRow) {
  const long long s = std::max(1, step);
  for (long long r = 0; r < rows; r += s) {
    for (long long c = 0; c < columns; c += s) visit(int(r), int(c));
    afterRow();
  }
}

template <class Visit>
void visitGrid(int rows, int columns, int step, Visit&& visit) {
  visitGrid(rows, columns, step, visit, [] {});
}

}  // namespace imageops
