#pragma once
// The thumbnail window as a person sees it: grabbed, pixel by pixel.
#include <chrono>
#include <functional>
#include <thread>

#include "display/ThumbnailForm.h"
#include "vcl/Application.h"
#include "vcl/Bitmap.h"

// Pixels of the grabbed window other than expected(row, column); -1 when the
// window cannot be grabbed or does not come to show width x height pixels.
// A window server answers a resize late, and may first report a size asked
// for before, so the window is given a moment to settle.
inline int thumbnailShotMismatches(int width, int height,
                                   const std::function<TColor(int row, int column)>& expected) {
  TBitmap shot;
  for (int attempt = 0;; ++attempt) {
    Application->ProcessMessages();
    if (!thumbnailForm->grabWindow(&shot)) return -1;
    if (shot.Width() == width && shot.Height() == height) break;
    if (attempt == 100) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  int mismatches = 0;
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) mismatches += shot.pixel(c, r) != expected(r, c);
  return mismatches;
}
