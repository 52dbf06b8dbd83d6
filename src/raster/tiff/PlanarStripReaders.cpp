// The planar (band after band) strip readers of three-band colour files and
// of four-, six- and eight-band bundles, 8-bit or 16-bit: one body
// (planarStrip) behind all named readers.
#include <algorithm>

#include "display/RGBForm.h"
#include "raster/tiff/GetGeotifI8Data.h"
#include "raster/tiff/SampleConversion.h"
#include "raster/tiff/TiffLog.h"

using namespace tiff_samples;

// Puts one strip of a single plane where its caller asks: into one channel of the form's bitmap,
// into an 8-bit array, into a 16-bit array, or into several of these at once. The strip is
// fetched, the band checked and the bitmap judged usable or not before the buffered rows are
// walked. Rows of 16-bit samples are first brought down to 8 bits where the bitmap or the 8-bit
// array needs them. A colour picture takes shape over separate calls, as one call writes one byte
// of a bitmap pixel. The readers below only choose band count, sample size, divisor and targets.
void GET_GEOTIF_I8_DATA::planarStrip(int stripIndex, bool last, const uint32_t* offsets,
                                     const uint32_t* byteCounts, int rows, int columns,
                                     int rowsPerStrip, const char* path, int band, int bands,
                                     int stripCount, int bytesPerSample, unsigned char bigEndian,
                                     uint32_t divisor, TRGBForm* form, unsigned char** band8,
                                     uint16_t** band16) {
  fetchStrip(stripIndex, offsets, byteCounts, path);
  // Checked before any row is placed, since band feeds both the channel offset and the row range,
  // and the row range also takes stripCount. On this path the buffer is released and no target is
  // touched.
  if (band < 1 || band > bands || stripCount <= 0) {
    tiffLog("Band error");
    releaseStripBuffer();
    return;
  }
  // Drawing is optional: without a form, without its Image1, with a pixel format other than
  // 24-bit, or for bands 4 and up, bitmap ends up null and the strip goes only to the arrays.
  TBitmap* bitmap = nullptr;
  if (form != nullptr && form->Image1 != nullptr) {
    bitmap = form->Image1->Picture()->Bitmap();
    if (bitmap->PixelFormat() != pf24bit || band > 3) bitmap = nullptr;
  }
  const bool mm = bigEndian != 0;
  const int width = std::max(columns, 0);
  // Columns beyond the bitmap's right edge are not drawn but still go to the arrays: with 500
  // columns and a bitmap 400 wide, 400 are drawn and 500 copied.
  const int64_t drawn = bitmap != nullptr ? std::min(width, bitmap->Width()) : 0;
  // A 24-bit bitmap row holds blue, green and red in that order, so band 1 gives offset 2 and band
  // 3 offset 0. Bands above 3 would give a negative offset, which goes unused because bitmap is
  // null for them.
  const int byteInPixel = 3 - band;  // band 1 shows as red, band 3 as blue
  // TIFF lists a planar file's strips plane after plane, so the row range depends on band, bands
  // and stripCount as well as on the strip index.
  const RowSpan span =
      planarStripRows(stripIndex, band, bands, stripCount, last, rows, rowsPerStrip);
  const uint8_t* scale = scaleTable.forDivisor(divisor);
  // 16-bit rows are reduced once, into a row of 8-bit samples.
  std::vector<unsigned char> reduced(bytesPerSample == 2 && (bitmap || band8) ? size_t(width) : 0);
  forEachBufferedRow(span, int64_t(width) * bytesPerSample, [&](int r, const unsigned char* s) {
    const unsigned char* eightBit = s;
    // An empty vector means that the buffer row can be used as it is: 8-bit data, or 16-bit data
    // wanted only in the 16-bit array. The same vector is overwritten row after row, so eightBit
    // holds good only within the current row.
    if (!reduced.empty()) {
      forEachSample16(s, 2, width, mm, [&](int64_t c, uint16_t v) { reduced[size_t(c)] = scale[v]; });
      eightBit = reduced.data();
    }
    // Rows below the bitmap's bottom edge are left out of the drawing only; the arrays still
    // receive them.
    if (bitmap != nullptr && r < bitmap->Height()) {
      unsigned char* scan = bitmap->ScanLine(r) + byteInPixel;
      // One byte in three is written, so the two channels that other calls put there remain.
      for (int64_t c = 0; c < drawn; ++c) scan[3 * c] = eightBit[c];
    }
    if (band8 != nullptr) std::memcpy(band8[r], eightBit, size_t(width));
    // Not an else: the targets are independent, and one call may fill several. The step of 2 reads
    // the buffer as 16-bit samples, so band16 goes only with a bytesPerSample of 2, as in the
    // readers below.
    if (band16 != nullptr) {
      uint16_t* row = band16[r];
      forEachSample16(s, 2, width, mm, [&](int64_t c, uint16_t v) { row[c] = v; });
    }
  });
  // Called once after the rows are drawn, so the change is announced per strip rather than per
  // row.
  if (bitmap != nullptr) bitmap->Modified();
}

// The named readers differ only in bands, bytes per sample, divisor and target.
namespace {
constexpr bool kFull = false, kLast = true;
}

// Draws only: both arrays are null, so with a null form or an unsuitable bitmap the strip leaves
// no trace. The 0 and 1 after the sample size are byte order and divisor, which do not affect
// 8-bit rows.
void GET_GEOTIF_I8_DATA::showPlanarRgb8Strip(int stripIndex, const uint32_t* offsets,
                                             const uint32_t* byteCounts, int rows, int columns,
                                             int rowsPerStrip, const char* path, TRGBForm* form,
                                             int band, int stripCount) {
  planarStrip(stripIndex, kFull, offsets, byteCounts, rows, columns, rowsPerStrip, path, band, 3,
              stripCount, 1, 0, 1, form, nullptr, nullptr);
}

void GET_GEOTIF_I8_DATA::showPlanarRgb8LastStrip(int stripIndex, const uint32_t* offsets,
                                                 const uint32_t* byteCounts, int rows,
                                                 int columns, int rowsPerStrip, const char* path,
                                                 TRGBForm* form, int band, int stripCount) {
  planarStrip(stripIndex, kLast, offsets, byteCounts, rows, columns, rowsPerStrip, path, band, 3,
              stripCount, 1, 0, 1, form, nullptr, nullptr);
}

// The form is ignored, so the 8-bit load fills the array without drawing.
void GET_GEOTIF_I8_DATA::loadPlanarRgb8Strip(int stripIndex, const uint32_t* offsets,
                                             const uint32_t* byteCounts, int rows, int columns,
                                             int rowsPerStrip, const char* path, TRGBForm*,
                                             int band, int stripCount, unsigned char** target) {
  planarStrip(stripIndex, kFull, offsets, byteCounts, rows, columns, rowsPerStrip, path, band, 3,
              stripCount, 1, 0, 1, nullptr, target, nullptr);
}

void GET_GEOTIF_I8_DATA::loadPlanarRgb8LastStrip(int stripIndex, const uint32_t* offsets,
                                                 const uint32_t* byteCounts, int rows,
                                                 int columns, int rowsPerStrip, const char* path,
                                                 TRGBForm*, int band, int stripCount,
                                                 unsigned char** target) {
  planarStrip(stripIndex, kLast, offsets, byteCounts, rows, columns, rowsPerStrip, path, band, 3,
              stripCount, 1, 0, 1, nullptr, target, nullptr);
}

// Two-byte samples need the byte order and a divisor, which comes from divisorOf here but from
// cappedDivisorOf in the four- and eight-band readers. The strips of one plane need the same
// maximum, or the brightness would jump from strip to strip.
void GET_GEOTIF_I8_DATA::showPlanarRgb16Strip(int stripIndex, const uint32_t* offsets,
                                              const uint32_t* byteCounts, int rows, int columns,
                                              int rowsPerStrip, const char* path, TRGBForm* form,
                                              int band, int stripCount, unsigned char bigEndian,
                                              uint16_t maximum) {
  planarStrip(stripIndex, kFull, offsets, byteCounts, rows, columns, rowsPerStrip, path, band, 3,
              stripCount, 2, bigEndian, divisorOf(maximum), form, nullptr, nullptr);
}

void GET_GEOTIF_I8_DATA::showPlanarRgb16LastStrip(int stripIndex, const uint32_t* offsets,
                                                  const uint32_t* byteCounts, int rows,
                                                  int columns, int rowsPerStrip, const char* path,
                                                  TRGBForm* form, int band, int stripCount,
                                                  unsigned char bigEndian, uint16_t maximum) {
  planarStrip(stripIndex, kLast, offsets, byteCounts, rows, columns, rowsPerStrip, path, band, 3,
              stripCount, 2, bigEndian, divisorOf(maximum), form, nullptr, nullptr);
}

// Passes both form and target, so one reduction of a row serves the screen and the array, and both
// get identical values.
void GET_GEOTIF_I8_DATA::loadPlanarRgb16Strip(int stripIndex, const uint32_t* offsets,
                                              const uint32_t* byteCounts, int rows, int columns,
                                              int rowsPerStrip, const char* path, TRGBForm* form,
                                              int band, int stripCount, unsigned char bigEndian,
                                              unsigned char** target, uint16_t maximum) {
  planarStrip(stripIndex, kFull, offsets, byteCounts, rows, columns, rowsPerStrip, path, band, 3,
              stripCount, 2, bigEndian, divisorOf(maximum), form, target, nullptr);
}

void GET_GEOTIF_I8_DATA::loadPlanarRgb16LastStrip(int stripIndex, const uint32_t* offsets,
                                                  const uint32_t* byteCounts, int rows,
                                                  int columns, int rowsPerStrip, const char* path,
                                                  TRGBForm* form, int band, int stripCount,
                                                  unsigned char bigEndian, unsigned char** target,
                                                  uint16_t maximum) {
  // The 16-bit load draws the plane as well as filling the band array.
  planarStrip(stripIndex, kLast, offsets, byteCounts, rows, columns, rowsPerStrip, path, band, 3,
              stripCount, 2, bigEndian, divisorOf(maximum), form, target, nullptr);
}

// Bands 1 to 4 pass the check, and the 4 goes into the row range too, so it must match the file's
// plane count. The form is ignored; null is passed in its place.
void GET_GEOTIF_I8_DATA::readPlanar4Band8Strip(int stripIndex, const uint32_t* offsets,
    const uint32_t* byteCounts, int rows, int columns, int rowsPerStrip, const char* path,
    TRGBForm*, int band, int stripCount, unsigned char** target) {
  planarStrip(stripIndex, kFull, offsets, byteCounts, rows, columns, rowsPerStrip, path, band,
              4, stripCount, 1, 0, 1, nullptr, target, nullptr);
}

void GET_GEOTIF_I8_DATA::readPlanar4Band8LastStrip(int stripIndex, const uint32_t* offsets,
    const uint32_t* byteCounts, int rows, int columns, int rowsPerStrip, const char* path,
    TRGBForm*, int band, int stripCount, unsigned char** target) {
  planarStrip(stripIndex, kLast, offsets, byteCounts, rows, columns, rowsPerStrip, path, band,
              4, stripCount, 1, 0, 1, nullptr, target, nullptr);
}

void GET_GEOTIF_I8_DATA::readPlanar6Band8Strip(int stripIndex, const uint32_t* offsets,
    const uint32_t* byteCounts, int rows, int columns, int rowsPerStrip, const char* path,
    TRGBForm*, int band, int stripCount, unsigned char** target) {
  planarStrip(stripIndex, kFull, offsets, byteCounts, rows, columns, rowsPerStrip, path, band,
              6, stripCount, 1, 0, 1, nullptr, target, nullptr);
}

void GET_GEOTIF_I8_DATA::readPlanar6Band8LastStrip(int stripIndex, const uint32_t* offsets,
    const uint32_t* byteCounts, int rows, int columns, int rowsPerStrip, const char* path,
    TRGBForm*, int band, int stripCount, unsigned char** target) {
  planarStrip(stripIndex, kLast, offsets, byteCounts, rows, columns, rowsPerStrip, path, band,
              6, stripCount, 1, 0, 1, nullptr, target, nullptr);
}

void GET_GEOTIF_I8_DATA::readPlanar8Band8Strip(int stripIndex, const uint32_t* offsets,
    const uint32_t* byteCounts, int rows, int columns, int rowsPerStrip, const char* path,
    TRGBForm*, int band, int stripCount, unsigned char** target) {
  planarStrip(stripIndex, kFull, offsets, byteCounts, rows, columns, rowsPerStrip, path, band,
              8, stripCount, 1, 0, 1, nullptr, target, nullptr);
}

void GET_GEOTIF_I8_DATA::readPlanar8Band8LastStrip(int stripIndex, const uint32_t* offsets,
    const uint32_t* byteCounts, int rows, int columns, int rowsPerStrip, const char* path,
    TRGBForm*, int band, int stripCount, unsigned char** target) {
  planarStrip(stripIndex, kLast, offsets, byteCounts, rows, columns, rowsPerStrip, path, band,
              8, stripCount, 1, 0, 1, nullptr, target, nullptr);
}

// With no form and no 16-bit target, a row is reduced into the temporary row and then copied to
// target, so a target row takes width bytes, not twice that.
void GET_GEOTIF_I8_DATA::readPlanar8Band16To8Strip(int stripIndex, const uint32_t* offsets,
    const uint32_t* byteCounts, int rows, int columns, int rowsPerStrip, const char* path,
    TRGBForm*, int band, int stripCount, unsigned char bigEndian, unsigned char** target,
    uint16_t maximum) {
  planarStrip(stripIndex, kFull, offsets, byteCounts, rows, columns, rowsPerStrip, path, band,
              8, stripCount, 2, bigEndian, cappedDivisorOf(maximum), nullptr, target, nullptr);
}

void GET_GEOTIF_I8_DATA::readPlanar8Band16To8LastStrip(int stripIndex, const uint32_t* offsets,
    const uint32_t* byteCounts, int rows, int columns, int rowsPerStrip, const char* path,
    TRGBForm*, int band, int stripCount, unsigned char bigEndian, unsigned char** target,
    uint16_t maximum) {
  planarStrip(stripIndex, kLast, offsets, byteCounts, rows, columns, rowsPerStrip, path, band,
              8, stripCount, 2, bigEndian, cappedDivisorOf(maximum), nullptr, target, nullptr);
}

void GET_GEOTIF_I8_DATA::readPlanar4Band16To8Strip(int stripIndex, const uint32_t* offsets,
    const uint32_t* byteCounts, int rows, int columns, int rowsPerStrip, const char* path,
    TRGBForm*, int band, int stripCount, unsigned char bigEndian, unsigned char** target,
    uint16_t maximum) {
  planarStrip(stripIndex, kFull, offsets, byteCounts, rows, columns, rowsPerStrip, path, band,
              4, stripCount, 2, bigEndian, cappedDivisorOf(maximum), nullptr, target, nullptr);
}

void GET_GEOTIF_I8_DATA::readPlanar4Band16To8LastStrip(int stripIndex, const uint32_t* offsets,
    const uint32_t* byteCounts, int rows, int columns, int rowsPerStrip, const char* path,
    TRGBForm*, int band, int stripCount, unsigned char bigEndian, unsigned char** target,
    uint16_t maximum) {
  planarStrip(stripIndex, kLast, offsets, byteCounts, rows, columns, rowsPerStrip, path, band,
              4, stripCount, 2, bigEndian, cappedDivisorOf(maximum), nullptr, target, nullptr);
}

// The only target is 16-bit, so the reduced row stays empty and the samples are stored unscaled.
// The divisor 1 still fetches a table, but no sample goes through it.
void GET_GEOTIF_I8_DATA::readPlanar8Band16Strip(int stripIndex, const uint32_t* offsets,
    const uint32_t* byteCounts, int rows, int columns, int rowsPerStrip, const char* path,
    TRGBForm*, int band, int stripCount, unsigned char bigEndian, uint16_t** target) {
  planarStrip(stripIndex, kFull, offsets, byteCounts, rows, columns, rowsPerStrip, path, band,
              8, stripCount, 2, bigEndian, 1, nullptr, nullptr, target);
}

void GET_GEOTIF_I8_DATA::readPlanar8Band16LastStrip(int stripIndex, const uint32_t* offsets,
    const uint32_t* byteCounts, int rows, int columns, int rowsPerStrip, const char* path,
    TRGBForm*, int band, int stripCount, unsigned char bigEndian, uint16_t** target) {
  planarStrip(stripIndex, kLast, offsets, byteCounts, rows, columns, rowsPerStrip, path, band,
              8, stripCount, 2, bigEndian, 1, nullptr, nullptr, target);
}
