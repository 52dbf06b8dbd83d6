#pragma once
// The thumbnail window as a person sees it: grabbed, pixel by pixel.
#include <functional>

#include "display/ThumbnailForm.h"
#include "vcl/Application.h"
#include "vcl/Bitmap.h"

// Pixels of the grabbed window other than expected(row, column); -1 when the
// window cannot be grabbed or does not show width x height pixels.
inline int thumbnailShotMismatches(int width, int height,
                                   const std::function<TColor(int row, int column)>& expected) {
  Application->ProcessMessages();
  TBitmap shot;
  if (!thumbnailForm->grabWindow(&shot) || shot.Width() != width || shot.Height() != height)
    return -1;
  int mismatches = 0;
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) mismatches += shot.pixel(c, r) != expected(r, c);
  return mismatches;
}
