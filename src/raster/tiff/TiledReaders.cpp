// The 16-bit gray and the multi-band tile readers. Every tile lands in a
// destination padded to whole tiles; what lies beyond it is never written.
// 16-bit samples scale like the strips': floor(s x 255 / m), clamped at 255.
#include <algorithm>

#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "raster/tiff/GetGeotifI8Data.h"
#include "raster/tiff/SampleConversion.h"

using namespace tiff_samples;

namespace {

int64_t wholeTiles(int size, int tileSize) {
  return tileSize > 0 ? (std::max<int64_t>(size, 0) + tileSize - 1) / tileSize * tileSize : 0;
}

}  // namespace

template <class Put>
bool GET_GEOTIF_I8_DATA::forEachTileRow(int tileIndex, int tileRow, int tileColumn,
                                        const uint32_t* offsets, const uint32_t* byteCounts,
                                        int64_t paddedRows, int64_t paddedColumns,
                                        int tileLength, int tileWidth, const char* path,
                                        int bytesPerPixel, Put put) {
  if (tileLength <= 0 || tileWidth <= 0) return true;
  if (!fetchBlock(tileIndex, offsets, byteCounts, path)) return false;
  const int64_t firstColumn = int64_t(tileColumn) * tileWidth;
  const int64_t width = std::min<int64_t>(tileWidth, paddedColumns - firstColumn);
  RowSpan span;
  span.first = int64_t(tileRow) * tileLength;
  span.end = std::min(span.first + tileLength, paddedRows);
  if (width <= 0 || tileRow < 0 || tileColumn < 0) span.end = span.first;
  forEachBufferedRow(span, int64_t(tileWidth) * bytesPerPixel, [&](int r, const unsigned char* s) {
    put(r, firstColumn, int(width), s);
  });
  return true;
}

uint16_t GET_GEOTIF_I8_DATA::findTile16MaxMM(int tileIndex, int tileRow, int tileColumn,
                                             const uint32_t* offsets, const uint32_t* byteCounts,
                                             int rows, int columns, int tileLength, int tileWidth,
                                             const char* path, uint16_t runningMaximum,
                                             unsigned char bigEndian) {
  uint16_t maximum = runningMaximum;
  const bool read = forEachTileRow(
      tileIndex, tileRow, tileColumn, offsets, byteCounts, wholeTiles(rows, tileLength),
      wholeTiles(columns, tileWidth), tileLength, tileWidth, path, 2,
      [&](int, int64_t, int width, const unsigned char* s) {
        for (int c = 0; c < width; ++c) maximum = std::max(maximum, sample16(s + 2 * c, bigEndian));
      });
  if (!read) ShowMessage("Could not open data file");
  return maximum;
}

unsigned char** GET_GEOTIF_I8_DATA::readTile16To8(int tileIndex, int tileRow, int tileColumn,
                                                  unsigned char** band, const uint32_t* offsets,
                                                  const uint32_t* byteCounts, int rows,
                                                  int columns, int tileLength, int tileWidth,
                                                  const char* path, uint16_t maximum,
                                                  unsigned char bigEndian) {
  const uint32_t divisor = divisorOf(maximum);
  const bool read = forEachTileRow(
      tileIndex, tileRow, tileColumn, offsets, byteCounts, wholeTiles(rows, tileLength),
      wholeTiles(columns, tileWidth), tileLength, tileWidth, path, 2,
      [&](int r, int64_t first, int width, const unsigned char* s) {
        unsigned char* row = band[r] + first;
        for (int c = 0; c < width; ++c) row[c] = scaleTo8(sample16(s + 2 * c, bigEndian), divisor);
      });
  if (!read) ShowMessage("Could not open data file");
  return band;
}

void GET_GEOTIF_I8_DATA::showTile16(int tileIndex, int tileRow, int tileColumn,
                                    const uint32_t* offsets, const uint32_t* byteCounts,
                                    int tileLength, int tileWidth, const char* path,
                                    uint16_t maximum, TImageForm* form,
                                    unsigned char bigEndian) {
  TBitmap* bitmap =
      form != nullptr && form->Image1 != nullptr ? form->Image1->Picture()->Bitmap() : nullptr;
  if (bitmap == nullptr) return;
  const uint32_t divisor = divisorOf(maximum);
  std::vector<unsigned char> scaled(size_t(std::max(tileWidth, 0)));
  // A tile that cannot be read is skipped without a message.
  forEachTileRow(tileIndex, tileRow, tileColumn, offsets, byteCounts, bitmap->Height(),
                 bitmap->Width(), tileLength, tileWidth, path, 2,
                 [&](int r, int64_t first, int width, const unsigned char* s) {
                   for (int c = 0; c < width; ++c)
                     scaled[size_t(c)] = scaleTo8(sample16(s + 2 * c, bigEndian), divisor);
                   putGrayPixels(bitmap, r, int(first), scaled.data(), width);
                 });
  bitmap->Modified();
}

void GET_GEOTIF_I8_DATA::readTiledChunky3Band8(int tileIndex, int tileRow, int tileColumn,
                                               unsigned char** band, const uint32_t* offsets,
                                               const uint32_t* byteCounts, int rows, int columns,
                                               int tileLength, int tileWidth, const char* path,
                                               int bandNumber) {
  const int k = std::clamp(bandNumber, 1, 3) - 1;
  const bool read = forEachTileRow(
      tileIndex, tileRow, tileColumn, offsets, byteCounts,
      bandNumber == k + 1 ? wholeTiles(rows, tileLength) : 0, wholeTiles(columns, tileWidth),
      tileLength, tileWidth, path, 3, [&](int r, int64_t first, int width, const unsigned char* s) {
        unsigned char* row = band[r] + first;
        for (int c = 0; c < width; ++c) row[c] = s[3 * c + k];
      });
  if (!read) ShowMessage("Could not open data file");
}

namespace {

// Band k of a tile of samples interleaved 16-bit samples, scaled or copied.
template <class Store>
auto interleavedTileRow(int samples, int bandNumber, bool bigEndian, Store store) {
  const int64_t pixelBytes = int64_t(samples) * 2;
  const int64_t first = int64_t(bandNumber - 1) * 2;
  return [=](int r, int64_t column, int width, const unsigned char* s) {
    s += first;
    for (int c = 0; c < width; ++c, s += pixelBytes) store(r, column + c, sample16(s, bigEndian));
  };
}

}  // namespace

void GET_GEOTIF_I8_DATA::readTiledChunky4Band16To8(int tileIndex, int tileRow, int tileColumn,
                                                   unsigned char** band, const uint32_t* offsets,
                                                   const uint32_t* byteCounts, int rows,
                                                   int columns, int tileLength, int tileWidth,
                                                   const char* path, uint16_t maximum,
                                                   int bandNumber, unsigned char bigEndian) {
  const uint32_t divisor = divisorOf(maximum);
  const bool inRange = bandNumber >= 1 && bandNumber <= 4;
  const bool read = forEachTileRow(
      tileIndex, tileRow, tileColumn, offsets, byteCounts,
      inRange ? wholeTiles(rows, tileLength) : 0, wholeTiles(columns, tileWidth), tileLength,
      tileWidth, path, 8,
      interleavedTileRow(4, bandNumber, bigEndian != 0, [&](int r, int64_t c, uint16_t v) {
        band[r][c] = scaleTo8(v, divisor);
      }));
  if (!read) ShowMessage("Could not open data file");
}

void GET_GEOTIF_I8_DATA::readTiledChunky8Band16To8(int tileIndex, int tileRow, int tileColumn,
                                                   unsigned char** band, const uint32_t* offsets,
                                                   const uint32_t* byteCounts, int rows,
                                                   int columns, int tileLength, int tileWidth,
                                                   const char* path, uint16_t maximum,
                                                   int bandNumber, unsigned char bigEndian) {
  const uint32_t divisor = divisorOf(maximum);
  const bool inRange = bandNumber >= 1 && bandNumber <= 8;
  const bool read = forEachTileRow(
      tileIndex, tileRow, tileColumn, offsets, byteCounts,
      inRange ? wholeTiles(rows, tileLength) : 0, wholeTiles(columns, tileWidth), tileLength,
      tileWidth, path, 16,
      interleavedTileRow(8, bandNumber, bigEndian != 0, [&](int r, int64_t c, uint16_t v) {
        band[r][c] = scaleTo8(v, divisor);
      }));
  if (!read) ShowMessage("Could not open data file");
}

void GET_GEOTIF_I8_DATA::readTiledChunky8Band16(int tileIndex, int tileRow, int tileColumn,
                                                uint16_t** band, const uint32_t* offsets,
                                                const uint32_t* byteCounts, int rows,
                                                int columns, int tileLength, int tileWidth,
                                                const char* path, unsigned char bigEndian,
                                                int bandNumber, int) {
  const bool inRange = bandNumber >= 1 && bandNumber <= 8;
  const bool read = forEachTileRow(
      tileIndex, tileRow, tileColumn, offsets, byteCounts,
      inRange ? wholeTiles(rows, tileLength) : 0, wholeTiles(columns, tileWidth), tileLength,
      tileWidth, path, 16,
      interleavedTileRow(8, bandNumber, bigEndian != 0,
                         [&](int r, int64_t c, uint16_t v) { band[r][c] = v; }));
  if (!read) ShowMessage("Could not open data file");
}
