// The pixel-interleaved 16-bit strip readers of four-, five- and eight-band
// files: band b of N samples per pixel, scaled to 8 bits, copied, or only
// searched for its largest sample. One body (chunky16Strip) behind them all.
#include <algorithm>

#include "raster/tiff/GetGeotifI8Data.h"
#include "raster/tiff/SampleConversion.h"
#include "raster/tiff/TiffLog.h"

using namespace tiff_samples;

// Takes one band out of one pixel-interleaved strip and hands its samples to one of three ends.
// The strip is fetched first, then the band number is checked, then the rows are walked with a
// pointer set on the band's first sample and moved on by whole pixels. Where both target arrays
// are null, the largest sample is returned; otherwise the samples go to the array given and the
// result is 0. The named readers below do no decoding of their own: they settle the sample count,
// the highest band, the divisor, the target and the row rule.
uint16_t GET_GEOTIF_I8_DATA::chunky16Strip(int stripIndex, bool last, const uint32_t* offsets,
                                           const uint32_t* byteCounts, int rows, int columns,
                                           int rowsPerStrip, const char* path,
                                           unsigned char bigEndian, int band, int samples,
                                           int bandLimit, uint32_t divisor,
                                           unsigned char** band8, uint16_t** band16) {
  // Only a strip that was read is decoded.
  if (!fetchBlock(stripIndex, offsets, byteCounts, path)) {
    // The buffer is released on this path too, and 0 is returned, so a caller of the search cannot
    // tell a failed strip from one that holds only zeros.
    tiffLog("Unable to open file");
    releaseStripBuffer();
    return 0;
  }
  // Two upper bounds apply: bandLimit is what the reader family admits, samples is what a pixel
  // holds. With 4 samples and a limit of 8, band 5 would start at byte 8, which already belongs to
  // the next pixel, so it is turned away here. A band below 1 would start before the row.
  if (band < 1 || band > bandLimit || band > samples) {
    releaseStripBuffer();
    return 0;
  }
  const bool mm = bigEndian != 0;
  // A negative column count becomes an empty row instead of a negative row length.
  const int width = std::max(columns, 0);
  // The arithmetic is 64-bit so that width times pixelBytes does not overflow an int. For band 3
  // of 5 samples a pixel takes 10 bytes and the band starts at byte 4, so its samples lie at bytes
  // 4, 14, 24 and so on.
  const int64_t pixelBytes = int64_t(samples) * 2;
  const int64_t first = int64_t(band - 1) * 2;
  // The last strip has its own row rule, since an image height need not be a multiple of
  // rowsPerStrip. The choice rests on the caller's flag, not on stripIndex.
  const RowSpan span = last ? lastStripRowsToEnd(stripIndex, rows, rowsPerStrip)
                            : fullStripRows(stripIndex, rows, rowsPerStrip);
  // Fetched once per strip and then indexed by the raw sample, so the table needs an entry for
  // each of the 65536 values. The copy and the search do not use it.
  const uint8_t* scale = scaleTable.forDivisor(divisor);
  uint16_t maximum = 0;
  forEachBufferedRow(span, width * pixelBytes, [&](int r, const unsigned char* s) {
    s += first;
    // The 8-bit array wins if both are given. The caller supplies the row pointers, with room for
    // width elements in each row.
    if (band8 != nullptr) {
      unsigned char* row = band8[r];
      forEachSample16(s, pixelBytes, width, mm, [&](int64_t c, uint16_t v) { row[c] = scale[v]; });
    } else if (band16 != nullptr) {
      uint16_t* row = band16[r];
      forEachSample16(s, pixelBytes, width, mm, [&](int64_t c, uint16_t v) { row[c] = v; });
    } else {
      // maximum is captured by reference, so it runs on over the rows of the strip: samples 12,
      // 900 and 40 leave 900.
      forEachSample16(s, pixelBytes, width, mm,
                      [&](int64_t, uint16_t v) { maximum = std::max(maximum, v); });
    }
  });
  return maximum;
}

namespace {

constexpr bool kFull = false, kLast = true;

// The five-band scaling maximum is the band's own largest sample, taken
// whole (no 2047 cap); 0 or less stands for 65535.
uint32_t fiveBandDivisor(int maximum) {
  // The parameter is a signed int, so both ends need a bound: -5 gives 65535, 3000 stays 3000 and
  // 70000 gives 65535. The result is thus never 0.
  return maximum <= 0 ? 65535u : uint32_t(std::min(maximum, 65535));
}

}  // namespace

// Four samples per pixel are fixed here, so the stride is 8 bytes and bands 1 to 4 pass the check.
// A strip that cannot be fetched leaves target as it was, and the caller gets no result to test.
void GET_GEOTIF_I8_DATA::readChunky4Band16To8Strip(int stripIndex, unsigned char** target,
                                                   const uint32_t* offsets,
                                                   const uint32_t* byteCounts, int rows,
                                                   int columns, int rowsPerStrip,
                                                   const char* path, unsigned char bigEndian,
                                                   uint16_t maximum, int band) {
  chunky16Strip(stripIndex, kFull, offsets, byteCounts, rows, columns, rowsPerStrip, path,
                bigEndian, band, 4, 4, cappedDivisorOf(maximum), target, nullptr);
}

void GET_GEOTIF_I8_DATA::readChunky4Band16To8LastStrip(int stripIndex, unsigned char** target,
                                                       const uint32_t* offsets,
                                                       const uint32_t* byteCounts, int rows,
                                                       int columns, int rowsPerStrip,
                                                       const char* path, unsigned char bigEndian,
                                                       uint16_t maximum, int band) {
  chunky16Strip(stripIndex, kLast, offsets, byteCounts, rows, columns, rowsPerStrip, path,
                bigEndian, band, 4, 4, cappedDivisorOf(maximum), target, nullptr);
}

// The caller gives the sample count, and 8 is only the ceiling on the band: with 6 samples, bands
// 1 to 6 are read and band 7 leaves target untouched. Unlike the four-band readers, this one gives
// cappedDivisorOf an explicit 65535, the largest 16-bit value.
void GET_GEOTIF_I8_DATA::readChunkyBand16To8Strip(int stripIndex, unsigned char** target,
                                                  const uint32_t* offsets,
                                                  const uint32_t* byteCounts, int rows,
                                                  int columns, int rowsPerStrip, const char* path,
                                                  unsigned char bigEndian, uint16_t maximum,
                                                  int band, int samples) {
  chunky16Strip(stripIndex, kFull, offsets, byteCounts, rows, columns, rowsPerStrip, path,
                bigEndian, band, samples, 8, cappedDivisorOf(maximum, 65535), target, nullptr);
}

void GET_GEOTIF_I8_DATA::readChunkyBand16To8LastStrip(int stripIndex, unsigned char** target,
                                                      const uint32_t* offsets,
                                                      const uint32_t* byteCounts, int rows,
                                                      int columns, int rowsPerStrip,
                                                      const char* path, unsigned char bigEndian,
                                                      uint16_t maximum, int band, int samples) {
  chunky16Strip(stripIndex, kLast, offsets, byteCounts, rows, columns, rowsPerStrip, path,
                bigEndian, band, samples, 8, cappedDivisorOf(maximum, 65535), target, nullptr);
}

// maximum is an int here and goes through fiveBandDivisor, so 0 or a negative value is accepted.
// The band ceiling is 5 while samples sets the stride: with 6 samples a pixel is 12 bytes long and
// band 6 cannot be reached.
void GET_GEOTIF_I8_DATA::readChunky5Band16To8Strip(int stripIndex, unsigned char** target,
                                                   const uint32_t* offsets,
                                                   const uint32_t* byteCounts, int rows,
                                                   int columns, int rowsPerStrip,
                                                   const char* path, unsigned char bigEndian,
                                                   int maximum, int band, int samples) {
  chunky16Strip(stripIndex, kFull, offsets, byteCounts, rows, columns, rowsPerStrip, path,
                bigEndian, band, samples, 5, fiveBandDivisor(maximum), target, nullptr);
}

void GET_GEOTIF_I8_DATA::readChunky5Band16To8LastStrip(int stripIndex, unsigned char** target,
                                                       const uint32_t* offsets,
                                                       const uint32_t* byteCounts, int rows,
                                                       int columns, int rowsPerStrip,
                                                       const char* path, unsigned char bigEndian,
                                                       int maximum, int band, int samples) {
  chunky16Strip(stripIndex, kLast, offsets, byteCounts, rows, columns, rowsPerStrip, path,
                bigEndian, band, samples, 5, fiveBandDivisor(maximum), target, nullptr);
}

// Two null targets select the search branch. The result is a raw sample, not a scaled one, and the
// divisor 1 plays no part in it. The maximum of a whole band is the largest of the results over
// its strips.
uint16_t GET_GEOTIF_I8_DATA::findChunky5Band16StripMax(int stripIndex, const uint32_t* offsets,
                                                       const uint32_t* byteCounts, int rows,
                                                       int columns, int rowsPerStrip,
                                                       const char* path, unsigned char bigEndian,
                                                       int band, int samples) {
  return chunky16Strip(stripIndex, kFull, offsets, byteCounts, rows, columns, rowsPerStrip, path,
                       bigEndian, band, samples, 5, 1, nullptr, nullptr);
}

// The unnamed uint16_t is ignored, as nothing is scaled. Eight samples make a 16-byte pixel, so
// band 8 starts at byte 14.
void GET_GEOTIF_I8_DATA::readChunky8Band16Strip(int stripIndex, const uint32_t* offsets,
                                                const uint32_t* byteCounts, int rows,
                                                int columns, int rowsPerStrip, const char* path,
                                                unsigned char bigEndian, uint16_t, int band,
                                                uint16_t** target) {
  chunky16Strip(stripIndex, kFull, offsets, byteCounts, rows, columns, rowsPerStrip, path,
                bigEndian, band, 8, 8, 1, nullptr, target);
}

void GET_GEOTIF_I8_DATA::readChunky8Band16LastStrip(int stripIndex, const uint32_t* offsets,
                                                    const uint32_t* byteCounts, int rows,
                                                    int columns, int rowsPerStrip,
                                                    const char* path, unsigned char bigEndian,
                                                    uint16_t, int band, uint16_t** target) {
  chunky16Strip(stripIndex, kLast, offsets, byteCounts, rows, columns, rowsPerStrip, path,
                bigEndian, band, 8, 8, 1, nullptr, target);
}

void GET_GEOTIF_I8_DATA::readChunky5Band16Strip(int stripIndex, uint16_t** target,
                                                const uint32_t* offsets,
                                                const uint32_t* byteCounts, int rows,
                                                int columns, int rowsPerStrip, const char* path,
                                                unsigned char bigEndian, uint16_t, int band,
                                                int samples) {
  chunky16Strip(stripIndex, kFull, offsets, byteCounts, rows, columns, rowsPerStrip, path,
                bigEndian, band, samples, 5, 1, nullptr, target);
}

void GET_GEOTIF_I8_DATA::readChunky5Band16LastStrip(int stripIndex, uint16_t** target,
                                                    const uint32_t* offsets,
                                                    const uint32_t* byteCounts, int rows,
                                                    int columns, int rowsPerStrip,
                                                    const char* path, unsigned char bigEndian,
                                                    uint16_t, int band, int samples) {
  chunky16Strip(stripIndex, kLast, offsets, byteCounts, rows, columns, rowsPerStrip, path,
                bigEndian, band, samples, 5, 1, nullptr, target);
}

// The five-band load reads as the five-band copy does.
void GET_GEOTIF_I8_DATA::loadChunky5Band16Strip(int stripIndex, uint16_t** target,
                                                const uint32_t* offsets,
                                                const uint32_t* byteCounts, int rows,
                                                int columns, int rowsPerStrip, const char* path,
                                                unsigned char bigEndian, uint16_t maximum,
                                                int band, int samples) {
  // maximum only fills the parameter that the copy ignores, so it does not change the loaded
  // samples.
  readChunky5Band16Strip(stripIndex, target, offsets, byteCounts, rows, columns, rowsPerStrip,
                         path, bigEndian, maximum, band, samples);
}

void GET_GEOTIF_I8_DATA::loadChunky5Band16LastStrip(int stripIndex, uint16_t** target,
                                                    const uint32_t* offsets,
                                                    const uint32_t* byteCounts, int rows,
                                                    int columns, int rowsPerStrip,
                                                    const char* path, unsigned char bigEndian,
                                                    uint16_t maximum, int band, int samples) {
  readChunky5Band16LastStrip(stripIndex, target, offsets, byteCounts, rows, columns,
                             rowsPerStrip, path, bigEndian, maximum, band, samples);
}
