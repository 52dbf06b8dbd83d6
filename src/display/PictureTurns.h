#pragma once
// How a window's picture lies against the grid of the bands it was drawn
// from, once Flip Image N-S or Rotate Image 180 Degrees has turned it: its
// rows, its columns or both in reverse order. A picture counts as turned
// only while it holds, pixel for pixel, what the turn left: one drawn anew
// (or changed since) lies as drawn.
class TBitmap;

struct PictureTurn {
  bool rowsReversed = false;
  bool columnsReversed = false;

  bool turned() const { return rowsReversed || columnsReversed; }
  // This turn, then next.
  PictureTurn then(PictureTurn next) const {
    return {rowsReversed != next.rowsReversed, columnsReversed != next.columnsReversed};
  }
};

inline constexpr PictureTurn northSouthFlip{true, false};
inline constexpr PictureTurn halfTurn{true, true};

// How the picture lies now.
PictureTurn turnOf(const TBitmap& picture);
// The picture, as it is now, lies so. An unturned one is forgotten.
void noteTurn(const TBitmap& picture, PictureTurn turn);
// File | Close: every picture lies as it is drawn next.
void forgetPictureTurns();
