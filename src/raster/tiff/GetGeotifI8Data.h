#pragma once
// The pixel reader of uncompressed TIFF and GeoTIFF files: fills the strip
// and tile location tables, then reads one strip or tile per call into band
// arrays or into an image window's bitmap. One object serves one file
// operation; every reader call opens the file, reads and closes it again.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

class TBitmap;
class TImageForm;
class TRGBForm;

class GET_GEOTIF_I8_DATA {
 public:
  GET_GEOTIF_I8_DATA();
  ~GET_GEOTIF_I8_DATA();
  GET_GEOTIF_I8_DATA(const GET_GEOTIF_I8_DATA&) = delete;
  GET_GEOTIF_I8_DATA& operator=(const GET_GEOTIF_I8_DATA&) = delete;

  std::ifstream tableStream;
  // Bytes of the strip or tile being decoded (only those the file holds);
  // empty between reader calls.
  std::vector<unsigned char> stripBuffer;
  int rowCounter = 0;
  unsigned char use8BitDisplayBitmaps = 0;

  unsigned char setUse8BitDisplayBitmaps(unsigned char flag);
  void resetRowCounter();

  // ---- Location tables ----------------------------------------------------
  // value, count and type as the directory gives them (TIFF_HEADER).
  void readStripOffsetsII(int rows, int rowsPerStrip, int count, uint32_t value, int type,
                          uint32_t* table, const char* path);
  void readStripOffsetsMM(int rows, int rowsPerStrip, int count, uint32_t value, int type,
                          uint32_t* table, const char* path);
  void readTileOffsetsII(int count, uint32_t value, int type, uint32_t* table, const char* path);
  void readTileOffsetsMM(int count, uint32_t value, int type, uint32_t* table, const char* path);
  void readStripByteCountsII(int type, uint32_t value, int count, uint32_t* table, const char* path);
  void readStripByteCountsMM(int type, uint32_t value, int count, uint32_t* table, const char* path);
  void readTileByteCountsII(int type, uint32_t value, int count, uint32_t* table, const char* path);
  void readTileByteCountsMM(int type, uint32_t value, int count, uint32_t* table, const char* path);

  // ---- Eight-bit strips: strips 0..n-2 with the full-strip reader, strip
  // n-1 with its last-strip twin. No reader writes a row at or beyond rows.
  void showChunkyRgb8Strip(int stripIndex, unsigned char** band1, unsigned char** band2,
                           unsigned char** band3, const uint32_t* offsets,
                           const uint32_t* byteCounts, int rows, int columns, int rowsPerStrip,
                           const char* path, TRGBForm* form);
  void showChunkyRgb8LastStrip(int stripIndex, unsigned char** band1, unsigned char** band2,
                               unsigned char** band3, const uint32_t* offsets,
                               const uint32_t* byteCounts, int rows, int columns,
                               int rowsPerStrip, const char* path, TRGBForm* form);
  // Samples in file order go to the third, second and first array.
  void readChunkyRgb8Strip(int stripIndex, unsigned char** first, unsigned char** second,
                           unsigned char** third, const uint32_t* offsets,
                           const uint32_t* byteCounts, int rows, int columns, int rowsPerStrip,
                           const char* path);
  void readChunkyRgb8LastStrip(int stripIndex, unsigned char** first, unsigned char** second,
                               unsigned char** third, const uint32_t* offsets,
                               const uint32_t* byteCounts, int rows, int columns,
                               int rowsPerStrip, const char* path);
  void readChunky4Band8Strip(int stripIndex, unsigned char** first, unsigned char** second,
                             unsigned char** third, unsigned char** fourth,
                             const uint32_t* offsets, const uint32_t* byteCounts, int rows,
                             int columns, int rowsPerStrip, const char* path);
  void readChunky4Band8LastStrip(int stripIndex, unsigned char** first, unsigned char** second,
                                 unsigned char** third, unsigned char** fourth,
                                 const uint32_t* offsets, const uint32_t* byteCounts, int rows,
                                 int columns, int rowsPerStrip, const char* path);
  void showGray8Strip(int stripIndex, unsigned char** band, const uint32_t* offsets,
                      const uint32_t* byteCounts, int rows, int columns, int rowsPerStrip,
                      const char* path, TImageForm* form);
  void showGray8LastStrip(int stripIndex, unsigned char** band, const uint32_t* offsets,
                          const uint32_t* byteCounts, int rows, int columns, int rowsPerStrip,
                          const char* path, TImageForm* form);
  // Row by row into row rowCounter of the band (resetRowCounter before strip 0).
  void readGray8Strip(int stripIndex, unsigned char** band, const uint32_t* offsets,
                      const uint32_t* byteCounts, int rows, int columns, int rowsPerStrip,
                      const char* path);
  void readGray8LastStrip(int stripIndex, unsigned char** band, const uint32_t* offsets,
                          const uint32_t* byteCounts, int rows, int columns, int rowsPerStrip,
                          const char* path);

  // ---- Eight-bit planar three-band strips: strip i of band b (1..3) of n
  // strips in all; band 1 shows as red, band 3 as blue.
  void showPlanarRgb8Strip(int stripIndex, const uint32_t* offsets, const uint32_t* byteCounts,
                           int rows, int columns, int rowsPerStrip, const char* path,
                           TRGBForm* form, int band, int stripCount);
  void showPlanarRgb8LastStrip(int stripIndex, const uint32_t* offsets,
                               const uint32_t* byteCounts, int rows, int columns,
                               int rowsPerStrip, const char* path, TRGBForm* form, int band,
                               int stripCount);
  void loadPlanarRgb8Strip(int stripIndex, const uint32_t* offsets, const uint32_t* byteCounts,
                           int rows, int columns, int rowsPerStrip, const char* path,
                           TRGBForm* form, int band, int stripCount, unsigned char** target);
  void loadPlanarRgb8LastStrip(int stripIndex, const uint32_t* offsets,
                               const uint32_t* byteCounts, int rows, int columns,
                               int rowsPerStrip, const char* path, TRGBForm* form, int band,
                               int stripCount, unsigned char** target);

  // ---- Eight-bit gray tiles, into a destination padded to whole tiles.
  void readTile8(int tileIndex, int tileRow, int tileColumn, unsigned char** band,
                 const uint32_t* offsets, const uint32_t* byteCounts, int rows, int columns,
                 int tileLength, int tileWidth, const char* path);
  void showTile8(int tileIndex, int tileRow, int tileColumn, const uint32_t* offsets,
                 const uint32_t* byteCounts, int tileLength, int tileWidth, const char* path,
                 TImageForm* form);

 protected:
  // Rows [first, end) of a destination.
  struct RowSpan {
    int64_t first = 0, end = 0;
  };
  // Rows of strip i: RowsPerStrip rows from i x RowsPerStrip, cut at rows.
  static RowSpan fullStripRows(int64_t stripIndex, int rows, int rowsPerStrip);
  // The last strip ends after byteCount / rowBytes rows, cut at rows.
  static RowSpan lastStripRowsByCount(int64_t stripIndex, int rows, int rowsPerStrip,
                                      uint32_t byteCount, int64_t rowBytes);
  // The last strip ends at the image's last row.
  static RowSpan lastStripRowsToEnd(int64_t stripIndex, int rows, int rowsPerStrip);
  // Row span of strip i of band b of a planar file of bands bands and n strips.
  static RowSpan planarStripRows(int64_t stripIndex, int band, int bands, int stripCount,
                                 bool last, int rows, int rowsPerStrip);

  // Reads the strip or tile into stripBuffer, never more than the file holds.
  // False when the file cannot be opened (the buffer is then empty).
  bool fetchBlock(int index, const uint32_t* offsets, const uint32_t* byteCounts,
                  const char* path);
  // fetchBlock with the strip readers' report of a file that cannot be opened.
  void fetchStrip(int index, const uint32_t* offsets, const uint32_t* byteCounts,
                  const char* path);
  void releaseStripBuffer();

  // Calls put(row, source) for each row of the span, source holding the
  // row's rowBytes bytes of stripBuffer in file order from its first byte;
  // bytes the file did not hold read as 0. Releases the buffer at the end.
  template <class Put>
  void forEachBufferedRow(RowSpan span, int64_t rowBytes, Put put) {
    std::vector<unsigned char> padded;
    const int64_t held = int64_t(stripBuffer.size());
    for (int64_t r = span.first; r < span.end && rowBytes > 0; ++r) {
      const int64_t start = (r - span.first) * rowBytes;
      if (start + rowBytes <= held) {
        put(int(r), stripBuffer.data() + start);
        continue;
      }
      padded.assign(size_t(rowBytes), 0);
      if (start < held) std::memcpy(padded.data(), stripBuffer.data() + start, size_t(held - start));
      put(int(r), padded.data());
    }
    releaseStripBuffer();
  }

 private:
  enum class LocationTable { StripOffsets, TileOffsets, StripByteCounts, TileByteCounts };
  void readLocationTable(LocationTable which, bool bigEndian, int count, uint32_t value, int type,
                         uint32_t* table, const char* path);
  void checkStripCount(int rows, int rowsPerStrip, int count);
  template <class Put>
  void readChunkyStrip(int stripIndex, bool last, const uint32_t* offsets,
                       const uint32_t* byteCounts, int rows, int columns, int rowsPerStrip,
                       const char* path, int samples, Put put);
  void showChunkyRgb8(int stripIndex, bool last, const uint32_t* offsets,
                      const uint32_t* byteCounts, int rows, int columns, int rowsPerStrip,
                      const char* path, TRGBForm* form);
  void showGray8(int stripIndex, bool last, const uint32_t* offsets, const uint32_t* byteCounts,
                 int rows, int columns, int rowsPerStrip, const char* path, TImageForm* form);
  void readGray8Rows(int stripIndex, bool last, const uint32_t* offsets, unsigned char** band,
                     int rows, int columns, int rowsPerStrip, const char* path);
  void showPlanarRgb8(int stripIndex, bool last, const uint32_t* offsets,
                      const uint32_t* byteCounts, int rows, int columns, int rowsPerStrip,
                      const char* path, TRGBForm* form, int band, int stripCount);
  template <class Put>
  void readPlanar8Strip(int stripIndex, bool last, const uint32_t* offsets,
                        const uint32_t* byteCounts, int rows, int columns, int rowsPerStrip,
                        const char* path, int band, int stripCount, Put put);
  // Writes the 8-bit gray row into the scan line: one palette byte or three
  // equal bytes per pixel, by the bitmap's format.
  static void putGrayPixels(TBitmap* bitmap, int row, int firstColumn, const unsigned char* source,
                            int64_t count);
};
