/*
 * Remembers, by picture address, how each turned picture lies and maps a cursor position back to
 * the grid. noteLie stores a lie with the picture's remake count. lieOf returns it only while that
 * count still matches, and otherwise an unturned lie, so an entry gone stale needs no removal.
 */
#include "display/PictureTurns.h"

#include <cstdint>
#include <map>

#include "vcl/Bitmap.h"

namespace {

// A turned picture's lie, valid while the picture is not made anew.
struct Noted {
  PictureLie lie;
  uint64_t remakes = 0;
};

std::map<const TBitmap*, Noted>& noted() {
  static std::map<const TBitmap*, Noted> pictures;
  return pictures;
}

}  // namespace

PictureLie lieOf(const TBitmap& picture) {
  const auto found = noted().find(&picture);
  if (found == noted().end() || found->second.remakes != picture.remakeCount()) return {};
  return found->second.lie;
}

PictureTurn turnOf(const TBitmap& picture) { return lieOf(picture).turn; }

void noteLie(const TBitmap& picture, const PictureLie& lie) {
  if (!lie.turn.turned() || picture.Empty() || lie.rows <= 0 || lie.columns <= 0) {
    noted().erase(&picture);
    return;
  }
  noted()[&picture] = {lie, picture.remakeCount()};
}

void forgetPictureTurns() { noted().clear(); }

std::function<void()> recordPictureLies() {
  return [lies = noted()] { noted() = lies; };
}

GridPosition unturnedPosition(const TBitmap& picture, int x, int y, int zoom) {
  const PictureLie lie = lieOf(picture);
  const long double z = zoom > 1 ? zoom : 1;
  // A reversed axis counts from the grid's far edge, in full-size pixels.
  const auto along = [z](int at, bool reversed, int size) -> long double {
    // With size 100, zoom 4 and at 10, a reversed axis gives (99 - 40) / 4 = 14.75; the fraction
    // is left for the caller to cut.
    return reversed ? (size - 1 - at * z) / z : at;
  };
  return {along(x, lie.turn.columnsReversed, lie.columns),
          along(y, lie.turn.rowsReversed, lie.rows)};
}
