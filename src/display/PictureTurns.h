#pragma once
// How a window's picture lies against the grid of the bands it was drawn
// from, once Flip Image N-S or Rotate Image 180 Degrees has turned it: its
// rows, its columns or both in reverse order. Drawing on a turned picture (a
// box, a pick) keeps the turn; a picture made anew (drawn from the bands,
// loaded, sized) lies as drawn.
#include <functional>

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

// A turn and the grid of rows x columns it reverses: the picture's own size,
// or for a view reduced by a zoom the size of the picture reduced.
struct PictureLie {
  PictureTurn turn;
  int rows = 0, columns = 0;
};

// How the picture lies now.
PictureTurn turnOf(const TBitmap& picture);
PictureLie lieOf(const TBitmap& picture);
// The picture, as it is now, lies so; an unturned one is forgotten. Copies
// and zoomed views take the lie of the picture they came from.
void noteLie(const TBitmap& picture, const PictureLie& lie);
// Turns the picture's pixels so, noting nothing: a picture turned twice by
// one turn lies as before.
void turnPixels(TBitmap& picture, PictureTurn turn);
// File | Close: every picture lies as it is drawn next.
void forgetPictureTurns();
// The lies noted now: calling what comes back notes them again, and only
// them (a command that ends early puts its pictures back as they lay).
std::function<void()> recordPictureLies();

// Where position (x, y) of the picture, shown reduced by zoom (1: full
// size), stands on the unturned grid, counted in the shown picture's pixels:
// (x, y) itself while the picture is not turned.
struct GridPosition {
  long double x = 0, y = 0;
};
GridPosition unturnedPosition(const TBitmap& picture, int x, int y, int zoom);
