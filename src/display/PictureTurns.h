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
  // The grid's first row (column) of a run of `count` picture rows (columns)
  // from `first`, in a picture of `size` rows (columns). A turn is its own
  // inverse: the same gives the picture's from the grid's.
  int gridRow(int first, int count, int size) const {
    return rowsReversed ? size - first - count : first;
  }
  int gridColumn(int first, int count, int size) const {
    return columnsReversed ? size - first - count : first;
  }
};

inline constexpr PictureTurn northSouthFlip{true, false};
inline constexpr PictureTurn halfTurn{true, true};

// How the picture lies now.
PictureTurn turnOf(const TBitmap& picture);
// The picture, as it is now, lies so: after a turn, or cut from a turned
// picture. An unturned one is forgotten.
void noteTurn(const TBitmap& picture, PictureTurn turn);
// File | Close: every picture lies as it is drawn next.
void forgetPictureTurns();
