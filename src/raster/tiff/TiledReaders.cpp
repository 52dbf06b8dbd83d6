// The tile readers: gray 8 and 16 bits, multi-band and colour. Every tile
// lands in a destination padded to whole tiles; what lies beyond it is
// never written.
// 16-bit samples scale like the strips': floor(s x 255 / m), clamped at 255.
#include <algorithm>

#include "session/Feedback.h"
#include "session/Session.h"
#include "display/ImageForm.h"
#include "display/RGBForm.h"
#include "raster/tiff/GetGeotifI8Data.h"
#include "raster/tiff/SampleConversion.h"

using namespace tiff_samples;

namespace {

// Rounds size up to a multiple of tileSize: 600 with tiles of 256 gives (600 + 255) / 256 = 3
// tiles, so 768. A negative size counts as 0, and a tile size of 0 or less gives 0 instead of a
// division by zero.
int64_t wholeTiles(int size, int tileSize) {
  return tileSize > 0 ? (std::max<int64_t>(size, 0) + tileSize - 1) / tileSize * tileSize : 0;
}

}  // namespace

// Fetches one tile and hands its rows to put as (row, first column, width, bytes), with row and
// column counted in the whole image. Rows and columns at or beyond paddedRows and paddedColumns
// are cut off, so put may write without checks of its own. The tile passes from fetchBlock to
// forEachBufferedRow through the object, so the fetch has to come first. The result is false only
// when the fetch failed.
template <class Put>
bool GET_GEOTIF_I8_DATA::forEachTileRow(int tileIndex, int tileRow, int tileColumn,
                                        const uint32_t* offsets, const uint32_t* byteCounts,
                                        int64_t paddedRows, int64_t paddedColumns,
                                        int tileLength, int tileWidth, const char* path,
                                        int bytesPerPixel, Put put) {
  // Without a tile size there is nothing to fetch; true keeps the callers from reporting a file
  // error.
  if (tileLength <= 0 || tileWidth <= 0) return true;
  // A tile that cannot be read leaves zeros, as the bytes a short tile lacks do.
  const bool opened = fetchBlock(tileIndex, offsets, byteCounts, path);
  // The products are taken in 64 bits, since tile number times tile size can exceed an int.
  const int64_t firstColumn = int64_t(tileColumn) * tileWidth;
  // Clips the last tile of a row: with 600 columns and tiles of 256, tile column 2 starts at 512
  // and keeps 88 pixels.
  const int64_t width = std::min<int64_t>(tileWidth, paddedColumns - firstColumn);
  RowSpan span;
  span.first = int64_t(tileRow) * tileLength;
  span.end = std::min(span.first + tileLength, paddedRows);
  // An empty span keeps put from being called with a negative width, row or column.
  if (width <= 0 || tileRow < 0 || tileColumn < 0) span.end = span.first;
  // The row length is that of the full tile even when width was clipped; otherwise each following
  // row would start at the wrong byte.
  forEachBufferedRow(span, int64_t(tileWidth) * bytesPerPixel, [&](int r, const unsigned char* s) {
    put(r, firstColumn, int(width), s);
  });
  return opened;
}

// Variant for arrays: the limits are rows and columns rounded up to whole tiles, so the
// destination must be allocated at that padded size and not at the image size. A failed fetch is
// reported to the user here, once per tile.
template <class Put>
void GET_GEOTIF_I8_DATA::forEachPaddedTileRow(int tileIndex, int tileRow, int tileColumn,
                                              const uint32_t* offsets,
                                              const uint32_t* byteCounts, int rows, int columns,
                                              int tileLength, int tileWidth, const char* path,
                                              int bytesPerPixel, bool bandInRange, Put put) {
  // A band out of range sets the row limit to 0, which leaves no row to visit. The tile is still
  // fetched, so a file error is reported in that case too.
  const bool read = forEachTileRow(tileIndex, tileRow, tileColumn, offsets, byteCounts,
                                   bandInRange ? wholeTiles(rows, tileLength) : 0,
                                   wholeTiles(columns, tileWidth), tileLength, tileWidth, path,
                                   bytesPerPixel, put);
  if (!read) ShowMessage("Could not open data file");
}

// Copies a tile of one byte per pixel into band. For a 600 x 600 image with tiles of 256, band
// needs 768 rows of 768 bytes, because edge tiles are copied with their padding.
void GET_GEOTIF_I8_DATA::readTile8(int tileIndex, int tileRow, int tileColumn,
                                   unsigned char** band, const uint32_t* offsets,
                                   const uint32_t* byteCounts, int rows, int columns,
                                   int tileLength, int tileWidth, const char* path) {
  forEachPaddedTileRow(tileIndex, tileRow, tileColumn, offsets, byteCounts, rows, columns,
                       tileLength, tileWidth, path, 1, true,
                       [&](int r, int64_t first, int width, const unsigned char* s) {
                         std::memcpy(band[r] + first, s, size_t(width));
                       });
}

// Draws one gray tile straight into the form's bitmap without an array in between. The bitmap's
// own height and width are the limits here, so a bitmap smaller than the padded image just cuts
// the edge tiles.
void GET_GEOTIF_I8_DATA::showTile8(int tileIndex, int tileRow, int tileColumn,
                                   const uint32_t* offsets, const uint32_t* byteCounts,
                                   int tileLength, int tileWidth, const char* path,
                                   TImageForm* form) {
  TBitmap* bitmap =
      form != nullptr && form->Image1 != nullptr ? form->Image1->Picture()->Bitmap() : nullptr;
  if (bitmap == nullptr) return;
  // A tile that cannot be read is skipped without a message.
  forEachTileRow(tileIndex, tileRow, tileColumn, offsets, byteCounts, bitmap->Height(),
                 bitmap->Width(), tileLength, tileWidth, path, 1,
                 [&](int r, int64_t first, int width, const unsigned char* s) {
                   putGrayPixels(bitmap, r, int(first), s, width);
                 });
  // Called once after the last row, not once per row.
  bitmap->Modified();
}

// Returns the larger of runningMaximum and the samples of this tile. Feeding each result into the
// next call gives the maximum of a whole image, which the 16-bit readers below take as their
// maximum. The byte order follows bigEndian, whatever the MM in the name suggests. Padding samples
// of edge tiles take part as well.
uint16_t GET_GEOTIF_I8_DATA::findTile16MaxMM(int tileIndex, int tileRow, int tileColumn,
                                             const uint32_t* offsets, const uint32_t* byteCounts,
                                             int rows, int columns, int tileLength, int tileWidth,
                                             const char* path, uint16_t runningMaximum,
                                             unsigned char bigEndian) {
  uint16_t maximum = runningMaximum;
  forEachPaddedTileRow(tileIndex, tileRow, tileColumn, offsets, byteCounts, rows, columns,
                       tileLength, tileWidth, path, 2, true,
                       [&](int, int64_t, int width, const unsigned char* s) {
                         // The maximum goes in and comes back with each row, so it carries over
                         // from row to row.
                         maximum = largestSample16(s, width, bigEndian != 0, maximum,
                                                   kNoSampleIgnored);
                       });
  return maximum;
}

// Reads a 16-bit tile and stores it reduced to 8 bits. The same maximum has to be passed for all
// tiles of an image, or equal samples would get different grays on the two sides of a tile border.
// The result is the caller's own band pointer; nothing is allocated for it.
unsigned char** GET_GEOTIF_I8_DATA::readTile16To8(int tileIndex, int tileRow, int tileColumn,
                                                  unsigned char** band, const uint32_t* offsets,
                                                  const uint32_t* byteCounts, int rows,
                                                  int columns, int tileLength, int tileWidth,
                                                  const char* path, uint16_t maximum,
                                                  unsigned char bigEndian) {
  // The table is fetched once per tile and indexed by the raw sample, which saves a division per
  // pixel. With a divisor of 4095, sample 2048 gives floor(2048 x 255 / 4095) = 127, and 5000
  // would give 311 and is clamped to 255.
  const uint8_t* scale = scaleTable.forDivisor(divisorOf(maximum));
  forEachPaddedTileRow(tileIndex, tileRow, tileColumn, offsets, byteCounts, rows, columns,
                       tileLength, tileWidth, path, 2, true,
                       [&](int r, int64_t first, int width, const unsigned char* s) {
                         unsigned char* row = band[r] + first;
                         forEachSample16(s, 2, width, bigEndian != 0,
                                         [&](int64_t c, uint16_t v) { row[c] = scale[v]; });
                       });
  return band;
}

// Draws a 16-bit gray tile, scaled as in readTile16To8 but clipped to the bitmap as in showTile8.
void GET_GEOTIF_I8_DATA::showTile16(int tileIndex, int tileRow, int tileColumn,
                                    const uint32_t* offsets, const uint32_t* byteCounts,
                                    int tileLength, int tileWidth, const char* path,
                                    uint16_t maximum, TImageForm* form,
                                    unsigned char bigEndian) {
  TBitmap* bitmap =
      form != nullptr && form->Image1 != nullptr ? form->Image1->Picture()->Bitmap() : nullptr;
  if (bitmap == nullptr) return;
  const uint8_t* scale = scaleTable.forDivisor(divisorOf(maximum));
  // One row of scaled pixels, reused for each row of the tile; the clipped width never exceeds
  // tileWidth, so c stays inside. The size is taken before forEachTileRow rejects bad tile sizes,
  // and a negative width would turn into a huge size_t without the max.
  std::vector<unsigned char> scaled(size_t(std::max(tileWidth, 0)));
  // A tile that cannot be read is skipped without a message.
  forEachTileRow(tileIndex, tileRow, tileColumn, offsets, byteCounts, bitmap->Height(),
                 bitmap->Width(), tileLength, tileWidth, path, 2,
                 [&](int r, int64_t first, int width, const unsigned char* s) {
                   forEachSample16(s, 2, width, bigEndian != 0,
                                   [&](int64_t c, uint16_t v) { scaled[size_t(c)] = scale[v]; });
                   putGrayPixels(bitmap, r, int(first), scaled.data(), width);
                 });
  bitmap->Modified();
}

// Picks one band, numbered from 1, out of a tile that stores three 8-bit samples per pixel side by
// side. Another band number leaves the array untouched.
void GET_GEOTIF_I8_DATA::readTiledChunky3Band8(int tileIndex, int tileRow, int tileColumn,
                                               unsigned char** band, const uint32_t* offsets,
                                               const uint32_t* byteCounts, int rows, int columns,
                                               int tileLength, int tileWidth, const char* path,
                                               int bandNumber) {
  // The clamp keeps k within the pixel, and comparing bandNumber with k + 1 then tells whether it
  // was in range: band 5 gives k = 2, and 5 is not 3, so no row is visited.
  const int k = std::clamp(bandNumber, 1, 3) - 1;
  forEachPaddedTileRow(tileIndex, tileRow, tileColumn, offsets, byteCounts, rows, columns,
                       tileLength, tileWidth, path, 3, bandNumber == k + 1,
                       [&](int r, int64_t first, int width, const unsigned char* s) {
                         unsigned char* row = band[r] + first;
                         // For band 2, k is 1, and pixel 10 is read from byte 31 of the row.
                         for (int c = 0; c < width; ++c) row[c] = s[3 * c + k];
                       });
}

// Common part of the readers for 16-bit samples stored pixel by pixel. It steps through one band
// of the tile and hands each sample to store with its row and column in the whole image, so the
// callers differ only in what they keep.
template <class Store>
void GET_GEOTIF_I8_DATA::readInterleavedTile16(int tileIndex, int tileRow, int tileColumn,
                                               const uint32_t* offsets,
                                               const uint32_t* byteCounts, int rows,
                                               int columns, int tileLength, int tileWidth,
                                               const char* path, int samples, int bandNumber,
                                               unsigned char bigEndian, Store store) {
  const int64_t pixelBytes = int64_t(samples) * 2;
  // Byte offset of the band within a pixel. Band 3 of 4 gives offset 4 and a step of 8 bytes, so
  // pixel 10 lies at byte 84. Band 0 would give a negative offset, but the range test below then
  // lets no row through.
  const int64_t first = int64_t(bandNumber - 1) * 2;
  forEachPaddedTileRow(tileIndex, tileRow, tileColumn, offsets, byteCounts, rows, columns,
                       tileLength, tileWidth, path, int(pixelBytes),
                       bandNumber >= 1 && bandNumber <= samples,
                       [&](int r, int64_t column, int width, const unsigned char* s) {
                         forEachSample16(s + first, pixelBytes, width, bigEndian != 0,
                                         [&](int64_t c, uint16_t v) { store(r, column + c, v); });
                       });
}

// Takes one of four interleaved 16-bit bands and reduces it to 8 bits; the array must be padded to
// whole tiles, and a bandNumber outside 1 to 4 stores nothing.
void GET_GEOTIF_I8_DATA::readTiledChunky4Band16To8(int tileIndex, int tileRow, int tileColumn,
                                                   unsigned char** band, const uint32_t* offsets,
                                                   const uint32_t* byteCounts, int rows,
                                                   int columns, int tileLength, int tileWidth,
                                                   const char* path, uint16_t maximum,
                                                   int bandNumber, unsigned char bigEndian) {
  const uint8_t* scale = scaleTable.forDivisor(divisorOf(maximum));
  readInterleavedTile16(tileIndex, tileRow, tileColumn, offsets, byteCounts, rows, columns,
                        tileLength, tileWidth, path, 4, bandNumber, bigEndian,
                        [&](int r, int64_t c, uint16_t v) { band[r][c] = scale[v]; });
}

// The same reduction for pixels of eight samples, that is 16 bytes each, with bandNumber from 1 to
// 8.
void GET_GEOTIF_I8_DATA::readTiledChunky8Band16To8(int tileIndex, int tileRow, int tileColumn,
                                                   unsigned char** band, const uint32_t* offsets,
                                                   const uint32_t* byteCounts, int rows,
                                                   int columns, int tileLength, int tileWidth,
                                                   const char* path, uint16_t maximum,
                                                   int bandNumber, unsigned char bigEndian) {
  const uint8_t* scale = scaleTable.forDivisor(divisorOf(maximum));
  readInterleavedTile16(tileIndex, tileRow, tileColumn, offsets, byteCounts, rows, columns,
                        tileLength, tileWidth, path, 8, bandNumber, bigEndian,
                        [&](int r, int64_t c, uint16_t v) { band[r][c] = scale[v]; });
}

// Keeps the 16-bit values unscaled, so it needs no maximum. The samples arrive converted from the
// file's byte order, and the columns of band count samples, not bytes.
void GET_GEOTIF_I8_DATA::readTiledChunky8Band16(int tileIndex, int tileRow, int tileColumn,
                                                uint16_t** band, const uint32_t* offsets,
                                                const uint32_t* byteCounts, int rows,
                                                int columns, int tileLength, int tileWidth,
                                                const char* path, unsigned char bigEndian,
                                                int bandNumber, int) {
  readInterleavedTile16(tileIndex, tileRow, tileColumn, offsets, byteCounts, rows, columns,
                        tileLength, tileWidth, path, 8, bandNumber, bigEndian,
                        [&](int r, int64_t c, uint16_t v) { band[r][c] = v; });
}

// ---- Colour tiles ---------------------------------------------------------------------

namespace {

// Gives the form's bitmap only when it has 24 bits per pixel, since the colour writers below
// address three bytes per pixel through ScanLine. Another format, like a missing form or image,
// gives null, which callers take as nothing to draw.
TBitmap* rgbBitmap(TRGBForm* form) {
  if (form == nullptr || form->Image1 == nullptr) return nullptr;
  TBitmap* bitmap = form->Image1->Picture()->Bitmap();
  return bitmap->PixelFormat() == pf24bit ? bitmap : nullptr;
}

}  // namespace

// Splits a colour tile of 8-bit samples into three separate arrays, each padded to whole tiles.
void GET_GEOTIF_I8_DATA::readTiledChunkyRgb8(int tileIndex, int tileRow, int tileColumn,
                                             unsigned char** first, unsigned char** second,
                                             unsigned char** third, const uint32_t* offsets,
                                             const uint32_t* byteCounts, int rows, int columns,
                                             int tileLength, int tileWidth, const char* path,
                                             int samples) {
  // Three samples are read from each pixel, so a smaller pixel would lead past the end of the row.
  if (samples < 3) return;
  // With one byte per sample, samples is also the pixel size in bytes; a file with four samples
  // per pixel thus keeps its true row length.
  forEachPaddedTileRow(tileIndex, tileRow, tileColumn, offsets, byteCounts, rows, columns,
                       tileLength, tileWidth, path, samples, true,
                       [&](int r, int64_t column, int width, const unsigned char* s) {
                         splitThreeSamples(s, samples, width, third[r] + column,
                                           second[r] + column, first[r] + column);
                       });
}

// Draws a colour tile directly into a 24-bit bitmap, whose pixels are stored blue, green, red.
// Samples after the third are stepped over.
void GET_GEOTIF_I8_DATA::showTiledChunkyRgb8(int tileIndex, int tileRow, int tileColumn,
                                             const uint32_t* offsets,
                                             const uint32_t* byteCounts, int tileLength,
                                             int tileWidth, const char* path, TRGBForm* form,
                                             int samples) {
  TBitmap* bitmap = rgbBitmap(form);
  if (bitmap == nullptr || samples < 3) return;
  // Read once before the loop, so the whole tile is drawn in one band order.
  const bool fileOrderIsBlueFirst = session().bandOrderReversed;
  // A tile that cannot be read is skipped without a message, as gray tiles are.
  forEachTileRow(tileIndex, tileRow, tileColumn, offsets, byteCounts, bitmap->Height(),
                 bitmap->Width(), tileLength, tileWidth, path, samples,
                 [&](int r, int64_t column, int width, const unsigned char* s) {
                   // The column is turned into a byte position: column 256 starts at byte 768 of
                   // the scan line.
                   unsigned char* scan = bitmap->ScanLine(r) + 3 * column;
                   for (int c = 0; c < width; ++c, s += samples, scan += 3) {
                     // File bytes 10, 20, 30 become 30, 20, 10 in the bitmap when the file is red
                     // first, and are copied unchanged when it is blue first. The middle sample is
                     // green either way.
                     scan[0] = fileOrderIsBlueFirst ? s[0] : s[2];
                     scan[1] = s[1];
                     scan[2] = fileOrderIsBlueFirst ? s[2] : s[0];
                   }
                 });
  bitmap->Modified();
}

// Reads one tile of a file that stores its colours in separate planes, and puts it into target,
// into the bitmap, or into both. Each call fills a single colour, so a complete picture takes one
// call per plane. The value of maximum matters only for 16-bit samples.
void GET_GEOTIF_I8_DATA::readTiledPlane(int tileIndex, int tileRow, int tileColumn,
                                        const uint32_t* offsets, const uint32_t* byteCounts,
                                        int rows, int columns, int tileLength, int tileWidth,
                                        const char* path, int plane, int bytesPerSample,
                                        unsigned char bigEndian, uint16_t maximum,
                                        TRGBForm* form, unsigned char** target) {
  if (plane < 1 || plane > 3 || (bytesPerSample != 1 && bytesPerSample != 2)) return;
  TBitmap* bitmap = rgbBitmap(form);
  const uint8_t* scale = scaleTable.forDivisor(divisorOf(maximum));
  // The bitmap stores blue, green, red, so plane 1 goes to byte 2 and plane 3 to byte 0.
  const int byteInPixel = 3 - plane;  // plane 1 shows as red, plane 3 as blue
  // The array and the bitmap are both padded to whole tiles.
  const int64_t paddedRows = target != nullptr ? wholeTiles(rows, tileLength)
                                               : (bitmap != nullptr ? bitmap->Height() : 0);
  // The array decides the limits when there is one, and the bitmap only when it is drawn alone.
  // With neither, both limits are 0 and no row is visited.
  const int64_t paddedColumns = target != nullptr ? wholeTiles(columns, tileWidth)
                                                  : (bitmap != nullptr ? bitmap->Width() : 0);
  // Holds one row reduced to 8 bits; it stays empty for 8-bit files, whose bytes are used in
  // place.
  std::vector<unsigned char> reduced(bytesPerSample == 2 ? size_t(std::max(tileWidth, 0)) : 0);
  const bool read = forEachTileRow(
      tileIndex, tileRow, tileColumn, offsets, byteCounts, paddedRows, paddedColumns, tileLength,
      tileWidth, path, bytesPerSample, [&](int r, int64_t column, int width, const unsigned char* s) {
        const unsigned char* eightBit = s;
        if (bytesPerSample == 2) {
          forEachSample16(s, 2, width, bigEndian != 0,
                          [&](int64_t c, uint16_t v) { reduced[size_t(c)] = scale[v]; });
          eightBit = reduced.data();
        }
        if (target != nullptr) std::memcpy(target[r] + column, eightBit, size_t(width));
        // When target set the limits, the bitmap may be smaller than the padded array, so drawing
        // is checked and clipped separately. The copy into target above still gets the full width.
        if (bitmap != nullptr && r < bitmap->Height() && column < bitmap->Width()) {
          unsigned char* scan = bitmap->ScanLine(r) + 3 * column + byteInPixel;
          const int64_t drawn = std::min<int64_t>(width, bitmap->Width() - column);
          // Writes every third byte only, leaving the other two colours of each pixel as earlier
          // calls set them.
          for (int64_t c = 0; c < drawn; ++c) scan[3 * c] = eightBit[c];
        }
      });
  if (bitmap != nullptr) bitmap->Modified();
  // A failed read is reported only when an array was to be filled; drawing alone stays silent, as
  // in the other show methods.
  if (!read && target != nullptr) ShowMessage("Could not open data file");
}
