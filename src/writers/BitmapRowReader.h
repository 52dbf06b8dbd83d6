#pragma once
#include <cstdint>

class TBitmap;

// Rows of a window bitmap in the byte layouts the writers need, whatever the
// bitmap's own format: an 8-bit bitmap is read through its palette, a 24-bit
// one as its blue, green, red bytes. So a save never misreads a row whose
// format differs from what the session flags say. Once made, it reads rows
// from any number of threads at once.
class BitmapRowReader {
 public:
  explicit BitmapRowReader(const TBitmap& bitmap);
  int width() const { return width_; }
  int height() const { return height_; }
  // An 8-bit bitmap (one byte a pixel on screen).
  bool eightBit() const { return eightBit_; }
  // Whether every pixel has equal blue, green and red.
  bool gray() const;

  // The first `count` pixels of a row (count <= width):
  // one byte a pixel, colour component `channel` (0 blue, 1 green, 2 red);
  void componentRow(int row, int channel, uint8_t* out, int count) const;
  // three bytes a pixel, red first / blue first.
  void rgbRow(int row, uint8_t* out, int count) const;
  void bgrRow(int row, uint8_t* out, int count) const;

 private:
  const TBitmap& bitmap_;
  int width_, height_;
  bool eightBit_;
  uint8_t palette_[256][3] = {};  // blue, green, red of each index
};
