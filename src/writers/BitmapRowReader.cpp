#include "writers/BitmapRowReader.h"

#include <cstring>
#include <utility>
#include <vector>

#include "vcl/Bitmap.h"

BitmapRowReader::BitmapRowReader(const TBitmap& bitmap)
    : bitmap_(bitmap),
      width_(bitmap.Width()),
      height_(bitmap.Height()),
      eightBit_(bitmap.PixelFormat() == pf8bit) {
  // Pixels waiting on the disk come back here, on this thread, not at a row read.
  bitmap.ScanLine(0);
  if (!eightBit_) return;
  for (int i = 0; i < 256; ++i) {
    const TColor colour = bitmap.paletteEntry(i);
    palette_[i][0] = uint8_t(GetBValue(colour));
    palette_[i][1] = uint8_t(GetGValue(colour));
    palette_[i][2] = uint8_t(GetRValue(colour));
  }
}

void BitmapRowReader::componentRow(int row, int channel, uint8_t* out, int count) const {
  const uint8_t* line = bitmap_.ScanLine(row);
  if (eightBit_) {
    for (int x = 0; x < count; ++x) out[x] = palette_[line[x]][channel];
  } else {
    for (int x = 0; x < count; ++x) out[x] = line[3 * x + channel];
  }
}

void BitmapRowReader::bgrRow(int row, uint8_t* out, int count) const {
  const uint8_t* line = bitmap_.ScanLine(row);
  if (eightBit_) {
    for (int x = 0; x < count; ++x) {
      const uint8_t* entry = palette_[line[x]];
      out[3 * x] = entry[0];
      out[3 * x + 1] = entry[1];
      out[3 * x + 2] = entry[2];
    }
  } else {
    std::memcpy(out, line, size_t(3) * size_t(count));
  }
}

void BitmapRowReader::rgbRow(int row, uint8_t* out, int count) const {
  if (eightBit_) {
    bgrRow(row, out, count);
    for (int x = 0; x < count; ++x) std::swap(out[3 * x], out[3 * x + 2]);
    return;
  }
  const uint8_t* __restrict line = bitmap_.ScanLine(row);
  uint8_t* __restrict rgb = out;
  for (int x = 0; x < count; ++x) {
    rgb[3 * x] = line[3 * x + 2];
    rgb[3 * x + 1] = line[3 * x + 1];
    rgb[3 * x + 2] = line[3 * x];
  }
}

bool BitmapRowReader::gray() const {
  std::vector<uint8_t> row(size_t(width_) * 3);
  for (int r = 0; r < height_; ++r) {
    bgrRow(r, row.data(), width_);
    for (size_t i = 0; i < row.size(); i += 3)
      if (row[i] != row[i + 1] || row[i] != row[i + 2]) return false;
  }
  return true;
}
