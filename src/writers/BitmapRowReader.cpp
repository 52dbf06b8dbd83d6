/*
 * Turns the scan lines of a bitmap into rows of one colour component or of three bytes a pixel.
 * The constructor takes over the size, the format and, for an 8-bit bitmap, the palette; after
 * that the row methods change no member and ask the bitmap only for scan lines. The bitmap is held
 * by reference, so it must outlive the reader.
 */
#include "writers/BitmapRowReader.h"

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "vcl/Bitmap.h"

BitmapRowReader::BitmapRowReader(const TBitmap& bitmap)
    : bitmap_(bitmap),
      width_(bitmap.Width()),
      height_(bitmap.Height()),
      eightBit_(bitmap.PixelFormat() == pf8bit) {
  // Pixels waiting on the disk come back here, on this thread, not at a row read.
  bitmap.ScanLine(0);
  if (!eightBit_) return;
  // Entries are kept blue first, like the bytes of a 24-bit row, so one channel number serves both
  // formats. A colour of red 10, green 20, blue 30 is stored as 30, 20, 10, and channel 2 gives
  // 10.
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
  // The restrict qualifiers promise that the output does not overlap the scan line, so a row
  // cannot be converted in place here.
  const uint8_t* __restrict line = bitmap_.ScanLine(row);
  uint8_t* __restrict rgb = out;
  int x = 0;
#if defined(__SSE2__)
  // Five pixels a load: each first byte takes the byte two on, each last the
  // byte two back; the sixteenth byte is written again by the next five.
  const __m128i firsts = _mm_setr_epi8(-1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, 0),
                middles = _mm_setr_epi8(0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0),
                lasts = _mm_setr_epi8(0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0);
  // A step runs only while 16 whole bytes remain. With 7 pixels, 21 bytes, it runs at x = 0 and
  // stops at x = 5, where it would need 31; the plain loop below finishes pixels 5 and 6.
  for (; 3 * int64_t(x) + 16 <= 3 * int64_t(count); x += 5) {
    const __m128i bgr = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + 3 * x));
    const __m128i swapped = _mm_or_si128(
        _mm_and_si128(middles, bgr),
        _mm_or_si128(_mm_and_si128(firsts, _mm_srli_si128(bgr, 2)),
                     _mm_and_si128(lasts, _mm_slli_si128(bgr, 2))));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(rgb + 3 * x), swapped);
  }
#endif
  for (; x < count; ++x) {
    rgb[3 * x] = line[3 * x + 2];
    rgb[3 * x + 1] = line[3 * x + 1];
    rgb[3 * x + 2] = line[3 * x];
  }
}

// Judges the colours the pixels really use, so a coloured palette entry that no pixel refers to
// does not count. The first coloured pixel ends the search, and a bitmap without pixels counts as
// gray.
bool BitmapRowReader::gray() const {
  std::vector<uint8_t> row(size_t(width_) * 3);
  for (int r = 0; r < height_; ++r) {
    bgrRow(r, row.data(), width_);
    for (size_t i = 0; i < row.size(); i += 3)
      if (row[i] != row[i + 1] || row[i] != row[i + 2]) return false;
  }
  return true;
}
