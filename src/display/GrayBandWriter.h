#pragma once
// The one row loop behind every gray writer of CREATE_BMP_IMAGE: a fresh
// picture of rows x columns in the target bitmap (24-bit with three equal
// bytes, or 8-bit with the gray palette), the target window sized for it,
// the log lines, the progress bar and the message pump after each row.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "platform/ParallelParts.h"
#include "vcl/Bitmap.h"
#include "vcl/Types.h"

class TForm;

namespace graywriter {

enum class LogLines { standard, none, copyingFirst, bandFour };

struct Target {
  TBitmap* bitmap = nullptr;  // written
  TForm* window = nullptr;    // scroll ranges and client area follow the picture; may be null
  TPixelFormat format = pf24bit;
  LogLines log = LogLines::standard;
  bool stepProgress = true;     // false: the bar is shown but not advanced
  bool reshowForSubset = false; // hide and show the window again when subsets are displayed
};

// The picture emptied, given its format and size, and the window sized.
// False, with a message and the picture left empty, when it cannot be allocated.
bool preparePicture(const Target& target, int rows, int columns);
// Shows the progress bar for the rows and writes the log lines.
void announceRows(const Target& target, int rows);
// After each row: the progress step and the message pump.
void finishRow(const Target& target);
// After the loop: the bar hidden, the re-show, the repaint.
void finishPicture(const Target& target);

// Writes rows [first, end) of the picture whose scan lines are given.
template <class Gray>
void drawRowRange(uint8_t* const* lines, int first, int end, int columns, TPixelFormat format,
                  Gray& gray) {
  for (int r = first; r < end; ++r) {
    uint8_t* line = lines[r - first];
    const auto level = [&] {
      if constexpr (std::is_invocable_v<Gray, int, int>) {
        return [&gray, r](int c) { return gray(r, c); };
      } else {
        return gray(r);
      }
    }();
    if (format == pf8bit) {
      for (int c = 0; c < columns; ++c) line[c] = level(c);
    } else {
      // One four-byte store a pixel, its fourth byte overwritten by the next
      // pixel; the last pixel is stored byte by byte.
      for (int c = 0; c + 1 < columns; ++c) {
        const uint32_t pixel = uint32_t(level(c)) * 0x010101u;
        std::memcpy(line + 3 * c, &pixel, 4);
      }
      if (columns > 0) {
        const uint8_t last = level(columns - 1);
        uint8_t* pixel = line + 3 * (columns - 1);
        pixel[0] = pixel[1] = pixel[2] = last;
      }
    }
  }
}

// Draws every row. gray is either gray(r, c), the level of one pixel, or
// gray(r), which gives the row's level of column c; the second lets the
// column loop read one row pointer kept in a register. gray only reads, so
// the rows of a block are shared among the cores; the progress bar and the
// pump still see every row, after its block.
template <class Gray>
void drawRows(const Target& target, int rows, int columns, Gray gray) {
  announceRows(target, rows);
  constexpr int64_t kBlockPixels = int64_t(1) << 22;
  constexpr int64_t kPartPixels = int64_t(1) << 18;
  const int blockRows = int(std::clamp<int64_t>(kBlockPixels / std::max(columns, 1), 1, rows));
  const int64_t partRows = std::max<int64_t>(kPartPixels / std::max(columns, 1), 1);
  std::vector<uint8_t*> lines(size_t(std::max(blockRows, 0)));
  for (int first = 0; first < rows; first += blockRows) {
    const int end = std::min(rows, first + blockRows);
    for (int r = first; r < end; ++r) lines[size_t(r - first)] = target.bitmap->ScanLine(r);
    platform::forEachPartInParallel(first, end, partRows, [&](int64_t from, int64_t to) {
      drawRowRange(lines.data() + (from - first), int(from), int(to), columns, target.format, gray);
    });
    for (int r = first; r < end; ++r) finishRow(target);
  }
  finishPicture(target);
}

template <class Gray>
bool writeGrayBand(const Target& target, int rows, int columns, Gray gray) {
  if (!preparePicture(target, rows, columns)) return false;
  drawRows(target, rows, columns, gray);
  return true;
}

}  // namespace graywriter
