#pragma once
// The thumbnail window as a person sees it: grabbed, pixel by pixel.
#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "display/ThumbnailForm.h"
#include "vcl/Application.h"
#include "vcl/Bitmap.h"

// Pixels of the grabbed window's picture (its first width x height pixels)
// other than expected(row, column); -1 when the window cannot be grabbed or
// does not come to that height and to the picture's width, or the width its
// caption needs where that is more. A window server answers a resize late,
// and may first report a size asked for before, so the window is given a
// moment to settle.
inline int thumbnailShotMismatches(int width, int height,
                                   const std::function<TColor(int row, int column)>& expected) {
  TBitmap shot;
  const int windowWidth = std::max(width, thumbnailForm->captionWidth());
  for (int attempt = 0;; ++attempt) {
    Application->ProcessMessages();
    if (!thumbnailForm->grabWindow(&shot)) return -1;
    if (shot.Width() == windowWidth && shot.Height() == height) break;
    if (attempt == 100) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  int mismatches = 0;
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) mismatches += shot.pixel(c, r) != expected(r, c);
  return mismatches;
}
