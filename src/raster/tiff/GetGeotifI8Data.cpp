/*
 * Reads uncompressed TIFF data in two stages: the location-table readers turn a directory entry
 * into an array of block offsets or byte counts, and the strip readers use these arrays to fetch
 * one strip per call. Chunky strips and strips for display pass through stripBuffer, whose rows go
 * to a callback that splits them into band arrays or draws them in a bitmap. Gray strips bound for
 * a band array skip the buffer and land directly in the rows. These are placed by rowCounter and
 * so must be read in strip order, while the other readers derive their rows from the strip index.
 */
#include "raster/tiff/GetGeotifI8Data.h"
#include "raster/tiff/SampleConversion.h"

#include "session/Feedback.h"
#include "session/Session.h"
#include "display/ImageForm.h"
#include "display/RGBForm.h"
#include "raster/tiff/IoUtilities.h"
#include "raster/tiff/TiffLog.h"

namespace {

// The two TIFF field types accepted for a location table: 3 has 16-bit entries, 4 has 32-bit
// entries.
constexpr int shortType = 3, longType = 4;

// A null image gives a null bitmap, which lets the show methods run without a form and merely skip
// the drawing.
TBitmap* windowBitmap(TImage* image) {
  return image != nullptr ? image->Picture()->Bitmap() : nullptr;
}

}  // namespace

GET_GEOTIF_I8_DATA::GET_GEOTIF_I8_DATA() = default;
GET_GEOTIF_I8_DATA::~GET_GEOTIF_I8_DATA() = default;

unsigned char GET_GEOTIF_I8_DATA::setUse8BitDisplayBitmaps(unsigned char flag) {
  use8BitDisplayBitmaps = flag;
  return flag;
}

// Needed before strip 0 if an earlier pass stopped before its last strip; a pass that ran to the
// end has already set the counter back to 0.
void GET_GEOTIF_I8_DATA::resetRowCounter() { rowCounter = 0; }

// ---- Location tables -------------------------------------------------------

void GET_GEOTIF_I8_DATA::readStripOffsetsII(int rows, int rowsPerStrip, int count, uint32_t value,
                                            int type, uint32_t* table, const char* path,
                                            int planes) {
  // The check only writes to the log. The table is read with the directory's count even when the
  // two disagree.
  checkStripCount(rows, rowsPerStrip, count, planes);
  readLocationTable(LocationTable::StripOffsets, false, count, value, type, table, path);
}
void GET_GEOTIF_I8_DATA::readStripOffsetsMM(int rows, int rowsPerStrip, int count, uint32_t value,
                                            int type, uint32_t* table, const char* path,
                                            int planes) {
  checkStripCount(rows, rowsPerStrip, count, planes);
  readLocationTable(LocationTable::StripOffsets, true, count, value, type, table, path);
}
void GET_GEOTIF_I8_DATA::readTileOffsetsII(int count, uint32_t value, int type, uint32_t* table,
                                           const char* path) {
  readLocationTable(LocationTable::TileOffsets, false, count, value, type, table, path);
}
void GET_GEOTIF_I8_DATA::readTileOffsetsMM(int count, uint32_t value, int type, uint32_t* table,
                                           const char* path) {
  readLocationTable(LocationTable::TileOffsets, true, count, value, type, table, path);
}
// The byte-count readers take type, value, count, whereas the offset readers take count, value,
// type. Mixing up the orders can compile without an error, since the arguments convert to each
// other.
void GET_GEOTIF_I8_DATA::readStripByteCountsII(int type, uint32_t value, int count,
                                               uint32_t* table, const char* path) {
  readLocationTable(LocationTable::StripByteCounts, false, count, value, type, table, path);
}
void GET_GEOTIF_I8_DATA::readStripByteCountsMM(int type, uint32_t value, int count,
                                               uint32_t* table, const char* path) {
  readLocationTable(LocationTable::StripByteCounts, true, count, value, type, table, path);
}
void GET_GEOTIF_I8_DATA::readTileByteCountsII(int type, uint32_t value, int count,
                                              uint32_t* table, const char* path) {
  readLocationTable(LocationTable::TileByteCounts, false, count, value, type, table, path);
}
void GET_GEOTIF_I8_DATA::readTileByteCountsMM(int type, uint32_t value, int count,
                                              uint32_t* table, const char* path) {
  readLocationTable(LocationTable::TileByteCounts, true, count, value, type, table, path);
}

// Compares the directory's strip count with the one the geometry calls for, and skips the test
// when rowsPerStrip gives no divisor.
void GET_GEOTIF_I8_DATA::checkStripCount(int rows, int rowsPerStrip, int count, int planes) {
  if (rowsPerStrip <= 0) return;
  // Rounds up so that a short last strip counts: 1000 rows at 64 per strip give 1063 / 64 = 16
  // strips, and 3 planes give 48. The sum is 64-bit because a rowsPerStrip near the int limit, as
  // in a file of one strip, would overflow an int.
  const int64_t expected = (int64_t(rows) + rowsPerStrip - 1) / rowsPerStrip * planes;
  tiffLog(expected != count ? "Strip Offset Error"
                            : " NumberStripOffsets Check                      OK");
}

// Fills table from one directory entry, whose value is either the data itself or the file position
// of the entries, depending on count and type. The table needs room for count entries and for at
// least one, since a count below 2 still writes table[0].
void GET_GEOTIF_I8_DATA::readLocationTable(LocationTable which, bool bigEndian, int count,
                                           uint32_t value, int type, uint32_t* table,
                                           const char* path) {
  static const char* const labels[] = {
      " StripOffsetsDataType is:                      ",
      " TileOffsetsDataType is:                      ",
      " StripByteCountDataType is:                    ",
      " TileByteCountDataType is:                    ",
  };
  // What a missing tag (type 0) gives: an error, the first byte behind the
  // header, or the value field itself.
  enum class Type0 { SwitchError, Eight, Value };
  // These defaults are what TileByteCounts keeps: a type of 0 yields the value itself, and a value
  // of 0 has no special meaning.
  Type0 type0 = Type0::Value;
  bool zeroValueMeansType0 = false;
  switch (which) {
    case LocationTable::StripOffsets:
      // Byte order decides here: a little-endian file without the tag is reported and its table
      // left untouched, a big-endian one gets the offset 8.
      type0 = bigEndian ? Type0::Eight : Type0::SwitchError;
      zeroValueMeansType0 = bigEndian;
      break;
    case LocationTable::TileOffsets:
      type0 = Type0::Eight;
      zeroValueMeansType0 = true;
      break;
    case LocationTable::StripByteCounts:
      type0 = bigEndian ? Type0::Value : Type0::SwitchError;
      break;
    case LocationTable::TileByteCounts:
      break;
  }

  tableStream.open(path, std::ios::binary);
  // Not fatal: entries held in the value itself are still decoded, and a longer table comes out as
  // zeros.
  if (!tableStream.is_open()) tiffLog("File open error.");
  IO_UTILITIES utilities;
  // Logged before type may be replaced below, so the log shows the type as the directory gave it.
  utilities.logValue(labels[int(which)], type);
  // Position 0 is the file header and cannot hold pixels, so an offset of 0 is treated like a
  // missing tag.
  if (zeroValueMeansType0 && value == 0) type = 0;

  const int entrySize = type == shortType ? 2 : 4;
  switch (type) {
    case shortType:
    case longType:
      // A single entry is stored in the value field, so there is nothing to seek to.
      if (count < 2) {
        table[0] = value;
      } else if (type == shortType && count == 2) {
        // Two 16-bit entries share the 32-bit value: the low half becomes entry 0 and the high
        // half entry 1, so 0x00200010 gives 16 and 32.
        table[0] = value & 0xFFFFu;
        table[1] = value >> 16;
      } else {
        // The zero fill matters: entries that a short read or an unopened file does not deliver
        // decode as 0 instead of leftover memory.
        std::vector<unsigned char> raw(size_t(count) * size_t(entrySize), 0);
        if (tableStream.is_open()) {
          tableStream.seekg(std::streamoff(value));
          tableStream.read(reinterpret_cast<char*>(raw.data()), std::streamsize(raw.size()));
        }
        for (int i = 0; i < count; ++i) {
          // Big-endian bytes are handed to the combine calls in reverse, so the least significant
          // byte is the first argument in either byte order.
          const unsigned char* b = raw.data() + size_t(i) * size_t(entrySize);
          if (entrySize == 2)
            table[i] = uint32_t(bigEndian ? utilities.combineTwoBytes(b[1], b[0])
                                          : utilities.combineTwoBytes(b[0], b[1]));
          else
            table[i] = bigEndian ? utilities.combineFourBytes(b[3], b[2], b[1], b[0])
                                 : utilities.combineFourBytes(b[0], b[1], b[2], b[3]);
        }
      }
      break;
    case 0:
      if (type0 == Type0::SwitchError) {
        tiffLog("Switch Error");
      } else {
        // Only the first entry is written; with a larger count the rest of the table keeps what
        // the caller put there.
        table[0] = type0 == Type0::Eight ? 8u : value;
      }
      break;
    default:
      // An unknown type leaves the whole table as it was.
      tiffLog("Switch Error");
      break;
  }
  if (tableStream.is_open()) tableStream.close();
  // A short read or failed open leaves error bits that close does not remove; clearing them keeps
  // them from carrying over to the next table.
  tableStream.clear();
}

// ---- Strip geometry and fetch ---------------------------------------------------

GET_GEOTIF_I8_DATA::RowSpan GET_GEOTIF_I8_DATA::fullStripRows(int64_t stripIndex, int rows,
                                                             int rowsPerStrip) {
  RowSpan span;
  // With 1000 rows at 64 per strip, strip 15 covers 960 to 1000, cut from 1024. Strip 16 would
  // start at 1024 and end at 1000, which the row loop treats as empty. A negative rowsPerStrip
  // counts as 0 and gives an empty span too.
  span.first = std::max<int64_t>(0, stripIndex * std::max(rowsPerStrip, 0));
  span.end = std::min<int64_t>(span.first + std::max(rowsPerStrip, 0), rows);
  return span;
}

GET_GEOTIF_I8_DATA::RowSpan GET_GEOTIF_I8_DATA::lastStripRowsByCount(
    int64_t stripIndex, int rows, int rowsPerStrip, uint32_t byteCount, int64_t rowBytes) {
  RowSpan span = fullStripRows(stripIndex, rows, rowsPerStrip);
  // Whole rows only: a strip starting at row 960 with 27000 bytes at 900 per row holds 30 rows and
  // ends at 990, so rows 990 and up are not touched. A rowBytes of 0 gives an empty span instead
  // of a division by zero.
  span.end = rowBytes > 0 ? std::min<int64_t>(span.first + byteCount / rowBytes, rows) : span.first;
  return span;
}

GET_GEOTIF_I8_DATA::RowSpan GET_GEOTIF_I8_DATA::lastStripRowsToEnd(int64_t stripIndex, int rows,
                                                                  int rowsPerStrip) {
  RowSpan span = fullStripRows(stripIndex, rows, rowsPerStrip);
  // Ignores both rowsPerStrip and the byte count, so rows without data are still visited and
  // arrive as zeros from forEachBufferedRow.
  span.end = rows;
  return span;
}

GET_GEOTIF_I8_DATA::RowSpan GET_GEOTIF_I8_DATA::planarStripRows(int64_t stripIndex, int band,
                                                               int bands, int stripCount,
                                                               bool last, int rows,
                                                               int rowsPerStrip) {
  // Strips are numbered through all bands, band 1 first. With 48 strips and 3 bands, band 2 starts
  // at strip 16, so strip 20 is the fifth of its band, inBand 4.
  const int64_t firstStrip = int64_t(band - 1) * stripCount / bands;
  const int64_t inBand = stripIndex - firstStrip;
  // A strip that belongs to an earlier band yields no rows. One from a later band needs no test,
  // because its first row lies at or beyond the end when the strips cover the image.
  if (inBand < 0) return {};
  return last ? lastStripRowsToEnd(inBand, rows, rowsPerStrip)
              : fullStripRows(inBand, rows, rowsPerStrip);
}

bool GET_GEOTIF_I8_DATA::openPixelFile(const char* path) {
  // Strips of one file arrive in separate calls; keeping the file open saves reopening it for
  // each, and a different path replaces it.
  if (pixelFile.isOpen() && pixelFile.path() == path) return true;
  return pixelFile.open(path);
}

bool GET_GEOTIF_I8_DATA::fetchBlock(int index, const uint32_t* offsets, const uint32_t* byteCounts,
                                    const char* path) {
  // Emptied before the open, so that after a failure no bytes of the previous strip can be taken
  // for this one.
  stripBuffer.clear();
  if (!openPixelFile(path)) return false;
  const int64_t offset = offsets[index];
  // Limits the request to what lies in the file: at offset 9000 of a 10000-byte file, a count of
  // 4096 becomes 1000, and an offset past the end becomes 0. Doing this before the resize also
  // keeps an absurd byte count from causing a huge allocation.
  const int64_t held = std::clamp<int64_t>(pixelFile.size() - offset, 0, byteCounts[index]);
  stripBuffer.resize(size_t(held));
  // Shrinks the buffer to the bytes actually read. The storage is not replaced when the size goes
  // down, so the data stays.
  stripBuffer.resize(size_t(pixelFile.readAt(offset, stripBuffer.data(), held)));
  return true;
}

void GET_GEOTIF_I8_DATA::fetchStrip(int index, const uint32_t* offsets, const uint32_t* byteCounts,
                                    const char* path) {
  // The caller is not told and goes on with an empty buffer, so the strip's rows are delivered as
  // zeros.
  if (!fetchBlock(index, offsets, byteCounts, path)) tiffLog("Unable to open file");
}

// Sets only the size to 0; the storage stays allocated for the next strip.
void GET_GEOTIF_I8_DATA::releaseStripBuffer() { stripBuffer.clear(); }

void GET_GEOTIF_I8_DATA::putGrayPixels(TBitmap* bitmap, int row, int firstColumn,
                                       const unsigned char* source, int64_t count) {
  // ScanLine may be asked only for existing rows, and a start beyond the right edge would make the
  // count below negative.
  if (row < 0 || row >= bitmap->Height() || firstColumn >= bitmap->Width()) return;
  // Cuts pixels that stick out on the right: 256 pixels from column 512 of a bitmap 600 wide
  // become 88.
  count = std::min<int64_t>(count, bitmap->Width() - firstColumn);
  unsigned char* scan = bitmap->ScanLine(row);
  if (bitmap->PixelFormat() == pf8bit) {
    std::memcpy(scan + firstColumn, source, size_t(count));
    return;
  }
  // Every format other than pf8bit is written as three bytes per pixel, so the bitmap must be one
  // of these two kinds.
  unsigned char* pixel = scan + 3 * int64_t(firstColumn);
  for (int64_t c = 0; c < count; ++c, pixel += 3) pixel[0] = pixel[1] = pixel[2] = source[c];
}

// ---- Chunky strips ----------------------------------------------------------------

template <class Put>
void GET_GEOTIF_I8_DATA::readChunkyStrip(int stripIndex, bool last, const uint32_t* offsets,
                                         const uint32_t* byteCounts, int rows, int columns,
                                         int rowsPerStrip, const char* path, int samples,
                                         Put put) {
  fetchStrip(stripIndex, offsets, byteCounts, path);
  // A negative or zero width gives rowBytes 0, for which forEachBufferedRow makes no calls but
  // still releases the buffer.
  const int64_t rowBytes = int64_t(std::max(columns, 0)) * samples;
  // The last strip trusts its byte count rather than rowsPerStrip, so rows the count does not
  // cover keep their former contents.
  const RowSpan span =
      last ? lastStripRowsByCount(stripIndex, rows, rowsPerStrip, byteCounts[stripIndex], rowBytes)
           : fullStripRows(stripIndex, rows, rowsPerStrip);
  forEachBufferedRow(span, rowBytes, put);
}

void GET_GEOTIF_I8_DATA::showChunkyRgb8(int stripIndex, bool last, const uint32_t* offsets,
                                        const uint32_t* byteCounts, int rows, int columns,
                                        int rowsPerStrip, const char* path, TRGBForm* form) {
  TBitmap* bitmap = windowBitmap(form != nullptr ? form->Image1 : nullptr);
  // A 24-bit scan line stores blue, green, red. By default the file's samples are taken as red
  // first and are swapped on the way; with the flag set they are copied in place.
  const bool fileOrderIsBlueFirst = session().bandOrderReversed;
  // Without a 24-bit bitmap the strip is still fetched, with any open error logged, but nothing is
  // drawn.
  const bool drawable = bitmap != nullptr && bitmap->PixelFormat() == pf24bit;
  // The window's bitmap may be narrower than the image, and writing all columns would then run
  // past the scan line.
  const int64_t drawnColumns = drawable ? std::min(columns, bitmap->Width()) : 0;
  readChunkyStrip(stripIndex, last, offsets, byteCounts, rows, columns, rowsPerStrip, path, 3,
                  [&](int r, const unsigned char* s) {
                    if (!drawable || r >= bitmap->Height()) return;
                    unsigned char* scan = bitmap->ScanLine(r);
                    for (int64_t c = 0; c < drawnColumns; ++c, s += 3, scan += 3) {
                      scan[0] = fileOrderIsBlueFirst ? s[0] : s[2];
                      scan[1] = s[1];
                      scan[2] = fileOrderIsBlueFirst ? s[2] : s[0];
                    }
                  });
  // Called once after the strip's rows are written, not once per row.
  if (drawable) bitmap->Modified();
}

// The three band arrays are unnamed and stay unfilled; this reader only draws.
void GET_GEOTIF_I8_DATA::showChunkyRgb8Strip(int stripIndex, unsigned char**, unsigned char**,
                                             unsigned char**, const uint32_t* offsets,
                                             const uint32_t* byteCounts, int rows, int columns,
                                             int rowsPerStrip, const char* path, TRGBForm* form) {
  showChunkyRgb8(stripIndex, false, offsets, byteCounts, rows, columns, rowsPerStrip, path, form);
}

void GET_GEOTIF_I8_DATA::showChunkyRgb8LastStrip(int stripIndex, unsigned char**, unsigned char**,
                                                 unsigned char**, const uint32_t* offsets,
                                                 const uint32_t* byteCounts, int rows,
                                                 int columns, int rowsPerStrip, const char* path,
                                                 TRGBForm* form) {
  showChunkyRgb8(stripIndex, true, offsets, byteCounts, rows, columns, rowsPerStrip, path, form);
}

namespace {

// The file's first sample goes to the third array: band 1 is blue.
auto splitRgb(unsigned char** first, unsigned char** second, unsigned char** third, int columns,
              int samples) {
  // Captures by value because the lambda is returned and used after these parameters have gone.
  return [=](int r, const unsigned char* s) {
    tiff_samples::splitThreeSamples(s, samples, columns, third[r], second[r], first[r]);
  };
}

// Keeps file order, unlike splitRgb: for a pixel 10, 20, 30, 40 the first array gets 10, where
// splitRgb would put 10 in the third.
auto splitFour(unsigned char** first, unsigned char** second, unsigned char** third,
               unsigned char** fourth, int columns) {
  return [=](int r, const unsigned char* s) {
    for (int c = 0; c < columns; ++c, s += 4) {
      first[r][c] = s[0];
      second[r][c] = s[1];
      third[r][c] = s[2];
      fourth[r][c] = s[3];
    }
  };
}

}  // namespace

void GET_GEOTIF_I8_DATA::readChunkyRgb8Strip(int stripIndex, unsigned char** first,
                                             unsigned char** second, unsigned char** third,
                                             const uint32_t* offsets, const uint32_t* byteCounts,
                                             int rows, int columns, int rowsPerStrip,
                                             const char* path, int samples) {
  // The split takes three samples from each pixel; with fewer it would reach into the next pixel,
  // so the arrays are left unchanged.
  if (samples < 3) return;
  readChunkyStrip(stripIndex, false, offsets, byteCounts, rows, columns, rowsPerStrip, path,
                  samples, splitRgb(first, second, third, columns, samples));
}

void GET_GEOTIF_I8_DATA::readChunkyRgb8LastStrip(int stripIndex, unsigned char** first,
                                                 unsigned char** second, unsigned char** third,
                                                 const uint32_t* offsets,
                                                 const uint32_t* byteCounts, int rows,
                                                 int columns, int rowsPerStrip,
                                                 const char* path, int samples) {
  if (samples < 3) return;
  readChunkyStrip(stripIndex, true, offsets, byteCounts, rows, columns, rowsPerStrip, path,
                  samples, splitRgb(first, second, third, columns, samples));
}

void GET_GEOTIF_I8_DATA::readChunky4Band8Strip(int stripIndex, unsigned char** first,
                                               unsigned char** second, unsigned char** third,
                                               unsigned char** fourth, const uint32_t* offsets,
                                               const uint32_t* byteCounts, int rows, int columns,
                                               int rowsPerStrip, const char* path) {
  // The sample count 4 must match the step of splitFour, since it also sets the row length used to
  // cut up the buffer.
  readChunkyStrip(stripIndex, false, offsets, byteCounts, rows, columns, rowsPerStrip, path, 4,
                  splitFour(first, second, third, fourth, columns));
}

void GET_GEOTIF_I8_DATA::readChunky4Band8LastStrip(int stripIndex, unsigned char** first,
                                                   unsigned char** second, unsigned char** third,
                                                   unsigned char** fourth,
                                                   const uint32_t* offsets,
                                                   const uint32_t* byteCounts, int rows,
                                                   int columns, int rowsPerStrip,
                                                   const char* path) {
  readChunkyStrip(stripIndex, true, offsets, byteCounts, rows, columns, rowsPerStrip, path, 4,
                  splitFour(first, second, third, fourth, columns));
}

// ---- Gray strips --------------------------------------------------------------------

void GET_GEOTIF_I8_DATA::showGray8(int stripIndex, bool last, const uint32_t* offsets,
                                   const uint32_t* byteCounts, int rows, int columns,
                                   int rowsPerStrip, const char* path, TImageForm* form) {
  TBitmap* bitmap = windowBitmap(form != nullptr ? form->Image1 : nullptr);
  fetchStrip(stripIndex, offsets, byteCounts, path);
  // Unlike the chunky readers, the last gray strip runs to the image's final row whatever its byte
  // count says; rows missing from the file are drawn black.
  const RowSpan span = last ? lastStripRowsToEnd(stripIndex, rows, rowsPerStrip)
                            : fullStripRows(stripIndex, rows, rowsPerStrip);
  forEachBufferedRow(span, std::max(columns, 0), [&](int r, const unsigned char* s) {
    // The null test sits inside the callback so that the loop still runs and releases the strip
    // buffer when there is no window.
    if (bitmap != nullptr) putGrayPixels(bitmap, r, 0, s, columns);
  });
  if (bitmap != nullptr) bitmap->Modified();
}

// The band array is ignored here; filling it is the task of readGray8Strip.
void GET_GEOTIF_I8_DATA::showGray8Strip(int stripIndex, unsigned char**, const uint32_t* offsets,
                                        const uint32_t* byteCounts, int rows, int columns,
                                        int rowsPerStrip, const char* path, TImageForm* form) {
  showGray8(stripIndex, false, offsets, byteCounts, rows, columns, rowsPerStrip, path, form);
}

void GET_GEOTIF_I8_DATA::showGray8LastStrip(int stripIndex, unsigned char**,
                                            const uint32_t* offsets, const uint32_t* byteCounts,
                                            int rows, int columns, int rowsPerStrip,
                                            const char* path, TImageForm* form) {
  showGray8(stripIndex, true, offsets, byteCounts, rows, columns, rowsPerStrip, path, form);
}

// Reads straight into the band's rows without stripBuffer. The strip index selects the file
// offset, while the destination comes from rowCounter, so a skipped or repeated strip shifts the
// rows that follow.
void GET_GEOTIF_I8_DATA::readGray8Rows(int stripIndex, bool last, const uint32_t* offsets,
                                       unsigned char** band, int rows, int columns,
                                       int rowsPerStrip, const char* path) {
  // A full strip reads RowsPerStrip rows, the last one the rows left; the
  // rows lie one after another from the strip's offset.
  const int64_t rowCount =
      last ? int64_t(rows) - int64_t(stripIndex) * std::max(rowsPerStrip, 0) : rowsPerStrip;
  // Bounded by the rows left below rowCounter as well as by the strip. With 1000 rows at 64 per
  // strip, strip 15 as the last has 1000 - 960 = 40 rows; the lower limit of 0 covers a counter
  // already at the end.
  const int count = int(std::max<int64_t>(0, std::min<int64_t>(rowCount, int64_t(rows) - rowCounter)));
  if (count > 0 && columns > 0) {
    unsigned char** first = band + rowCounter;
    const int64_t got =
        openPixelFile(path) ? pixelFile.readRowsAt(offsets[stripIndex], first, count, size_t(columns))
                            : 0;
    // What the file does not hold (or a file that cannot be opened) reads as 0.
    for (int64_t k = got / columns; k < count; ++k) {
      // Only the first incomplete row keeps its beginning. With 100 columns, 4 rows and 250 bytes
      // read, the loop starts at row 2, clears it from column 50, then clears row 3 whole.
      const int64_t from = k == got / columns ? got % columns : 0;
      std::memset(first[k] + from, 0, size_t(columns - from));
    }
  }
  // Advances even when the file gave nothing, so that the next strip still lands in its own rows.
  rowCounter += count;
  // Leaves the counter ready for the next band, which can start at strip 0 without a reset.
  if (last) rowCounter = 0;
}

// The byte counts are not used: the length read follows from the row count and columns, one byte
// per sample.
void GET_GEOTIF_I8_DATA::readGray8Strip(int stripIndex, unsigned char** band,
                                        const uint32_t* offsets, const uint32_t*, int rows,
                                        int columns, int rowsPerStrip, const char* path) {
  readGray8Rows(stripIndex, false, offsets, band, rows, columns, rowsPerStrip, path);
}

void GET_GEOTIF_I8_DATA::readGray8LastStrip(int stripIndex, unsigned char** band,
                                            const uint32_t* offsets, const uint32_t*, int rows,
                                            int columns, int rowsPerStrip, const char* path) {
  // Must be the call that ends a band, because only this path sets rowCounter back to 0.
  readGray8Rows(stripIndex, true, offsets, band, rows, columns, rowsPerStrip, path);
}
