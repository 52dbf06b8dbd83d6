#pragma once
// Exchanges the quadrants of an even-sized array, so that [0][0] moves to
// [rows/2][columns/2] and back: the shifted view of a spectrum. The progress
// bar steps, and messages are pumped, once per row of the upper half.
#include <utility>

#include "session/Feedback.h"

template <class T>
void swapQuadrants(T** a, int rows, int columns) {
  Feedback& fb = feedback();
  fb.setProgressPosition(0);
  fb.startProgress(rows);
  const int hr = rows / 2, hc = columns / 2;
  for (int i = 0; i < hr; ++i) {
    for (int j = 0; j < hc; ++j) {
      std::swap(a[i][j], a[i + hr][j + hc]);
      std::swap(a[i + hr][j], a[i][j + hc]);
    }
    fb.stepProgress();
    fb.pump();
  }
  fb.setProgressShown(false);
}
