#pragma once
// Pictures whose every byte tells where it started, for the passes that move
// or sample pixels.
#include <cstdint>

#include "vcl/Bitmap.h"

inline int patternValue(int r, int c, int k) { return (r * 31 + c * 7 + k * 3) & 0xff; }

inline void fillPattern(TBitmap* picture, TPixelFormat format, int rows, int columns) {
  picture->setSize(0, 0);
  picture->setPixelFormat(format);
  picture->setSize(columns, rows);
  const int bytes = format == pf8bit ? 1 : 3;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      for (int k = 0; k < bytes; ++k)
        picture->ScanLine(r)[bytes * c + k] = uint8_t(patternValue(r, c, k));
}
