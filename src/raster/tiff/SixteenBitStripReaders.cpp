// The 16-bit gray strip readers: one body (gray16Strip) for drawing, the
// maximum pass, 16-to-8 scaling and the 16-bit copy; the named readers are
// its entry points. Every strip decodes alike wherever it lies in the file.
#include "session/Feedback.h"
#include "session/Session.h"
#include "vcl/Bitmap.h"
#include "display/ImageForm.h"
#include "raster/tiff/GetGeotifI8Data.h"
#include "raster/tiff/SampleConversion.h"

using namespace tiff_samples;

// Fetches one strip and passes its rows to the branch for use. Show needs form, To8 needs band8
// and Copy needs band16; the entry points pass nullptr for the arrays their use does not touch.
// maximum is the divisor for Show and To8 but the starting value for Maximum, and only there can
// the returned value differ from the one passed in.
uint16_t GET_GEOTIF_I8_DATA::gray16Strip(Gray16Use use, int stripIndex, bool last,
                                         unsigned char** band8, uint16_t** band16,
                                         const uint32_t* offsets, const uint32_t* byteCounts,
                                         int rows, int columns, int rowsPerStrip,
                                         const char* path, TImageForm* form,
                                         unsigned char bigEndian, uint16_t maximum) {
  // A maximum of 0 becomes the divisor 255, so samples up to 255 keep their value and larger ones
  // turn into 255. A bit shift set on the table takes the place of the divisor.
  const uint8_t* scale = scaleTable.forDivisor(divisorOf(maximum));
  const bool mm = bigEndian != 0;
  TBitmap* bitmap = nullptr;
  // Without a form or image the strip is still fetched, but its rows are passed over and nothing
  // is drawn.
  if (use == Gray16Use::Show && form != nullptr && form->Image1 != nullptr)
    bitmap = form->Image1->Picture()->Bitmap();
  fetchStrip(stripIndex, offsets, byteCounts, path);
  // The last strip may hold fewer rows than rowsPerStrip, so its span is worked out apart from
  // that of a full strip.
  const RowSpan span = last ? lastStripRowsToEnd(stripIndex, rows, rowsPerStrip)
                            : fullStripRows(stripIndex, rows, rowsPerStrip);
  // A negative width would turn into a huge size_t in the buffer size below; 0 gives empty rows
  // instead.
  const int width = std::max(columns, 0);
  std::vector<unsigned char> scaled(use == Gray16Use::Show ? size_t(width) : 0);
  uint16_t running = maximum;
  // Two bytes a sample: 1000 columns make rows of 2000 bytes, multiplied in 64 bits so that a
  // large width does not overflow.
  forEachBufferedRow(span, int64_t(width) * 2, [&](int r, const unsigned char* s) {
    switch (use) {
      case Gray16Use::Show:
        if (bitmap == nullptr) return;
        forEachSample16(s, 2, width, mm, [&](int64_t c, uint16_t v) { scaled[size_t(c)] = scale[v]; });
        putGrayPixels(bitmap, r, 0, scaled.data(), width);
        return;
      case Gray16Use::Maximum:
        // With 500 so far, a row of 12, 16000 and 900 gives 900, because 16000 counts as 0.
        running = largestSample16(s, width, mm, running, kIgnoredByMaximum);
        return;
      case Gray16Use::To8: {
        // r indexes the band array directly, as it does the bitmap above, so the caller's array
        // needs a row of width bytes for each r of the span.
        unsigned char* row = band8[r];
        forEachSample16(s, 2, width, mm, [&](int64_t c, uint16_t v) { row[c] = scale[v]; });
        return;
      }
      case Gray16Use::Copy: {
        // 32768 is stored as 0, while 32767 and 32769 pass unchanged.
        uint16_t* row = band16[r];
        forEachSample16(s, 2, width, mm,
                        [&](int64_t c, uint16_t v) { row[c] = v == kCopiedAsZero ? 0 : v; });
        return;
      }
    }
  });
  // Called once after the last row rather than for each row.
  if (bitmap != nullptr) bitmap->Modified();
  return running;
}

// The unnamed band argument keeps the parameter list in step with what the controller passes along
// when it walks the strips; the pixels go to form alone.
void GET_GEOTIF_I8_DATA::showGray16Strip(int stripIndex, unsigned char**, const uint32_t* offsets,
                                         const uint32_t* byteCounts, int rows, int columns,
                                         int rowsPerStrip, const char* path, TImageForm* form,
                                         unsigned char bigEndian, uint16_t maximum) {
  gray16Strip(Gray16Use::Show, stripIndex, false, nullptr, nullptr, offsets, byteCounts, rows,
              columns, rowsPerStrip, path, form, bigEndian, maximum);
}

void GET_GEOTIF_I8_DATA::showGray16LastStrip(int stripIndex, unsigned char**,
                                             const uint32_t* offsets, const uint32_t* byteCounts,
                                             int rows, int columns, int rowsPerStrip,
                                             const char* path, TImageForm* form,
                                             unsigned char bigEndian, uint16_t maximum) {
  gray16Strip(Gray16Use::Show, stripIndex, true, nullptr, nullptr, offsets, byteCounts, rows,
              columns, rowsPerStrip, path, form, bigEndian, maximum);
}

// Has the same signature as the last-strip version, so that the controller can choose between the
// two through one member pointer. The caller must feed the result into the next call as
// runningMaximum.
uint16_t GET_GEOTIF_I8_DATA::findGray16StripMax(int stripIndex, unsigned char**,
                                                const uint32_t* offsets,
                                                const uint32_t* byteCounts, int rows,
                                                int columns, int rowsPerStrip, const char* path,
                                                TImageForm*, unsigned char bigEndian,
                                                uint16_t runningMaximum) {
  return gray16Strip(Gray16Use::Maximum, stripIndex, false, nullptr, nullptr, offsets,
                     byteCounts, rows, columns, rowsPerStrip, path, nullptr, bigEndian,
                     runningMaximum);
}

uint16_t GET_GEOTIF_I8_DATA::findGray16LastStripMax(int stripIndex, unsigned char**,
                                                    const uint32_t* offsets,
                                                    const uint32_t* byteCounts, int rows,
                                                    int columns, int rowsPerStrip,
                                                    const char* path, TImageForm*,
                                                    unsigned char bigEndian,
                                                    uint16_t runningMaximum) {
  return gray16Strip(Gray16Use::Maximum, stripIndex, true, nullptr, nullptr, offsets, byteCounts,
                     rows, columns, rowsPerStrip, path, nullptr, bigEndian, runningMaximum);
}

// Covers the blocks from first up to but not including end, starting from 0 rather than from a
// running value. Whole blocks are searched, so samples that pad a block beyond the image edge
// count too.
uint16_t GET_GEOTIF_I8_DATA::findBlocks16Max(int first, int end, const uint32_t* offsets,
                                            const uint32_t* byteCounts, const char* path,
                                            unsigned char bigEndian) {
  uint16_t largest = 0;
  for (int i = first; i < end; ++i) {
    // The first block that cannot be fetched ends the search, and the largest value up to there is
    // returned.
    if (!fetchBlock(i, offsets, byteCounts, path)) break;
    // Halving the byte count drops an odd last byte: 2001 bytes are searched as 1000 samples.
    largest = largestSample16(stripBuffer.data(), int64_t(stripBuffer.size() / 2), bigEndian != 0,
                              largest, kIgnoredByMaximum);
  }
  return largest;
}

// The maximum pass of the array decoders: the same as of the window's.
uint16_t GET_GEOTIF_I8_DATA::findGray16LastStripMaxForArray(
    int stripIndex, unsigned char** band, const uint32_t* offsets, const uint32_t* byteCounts,
    int rows, int columns, int rowsPerStrip, const char* path, unsigned char bigEndian,
    uint16_t runningMaximum) {
  return findGray16LastStripMax(stripIndex, band, offsets, byteCounts, rows, columns,
                                rowsPerStrip, path, nullptr, bigEndian, runningMaximum);
}

void GET_GEOTIF_I8_DATA::readGray16To8Strip(int stripIndex, unsigned char** band,
                                            const uint32_t* offsets, const uint32_t* byteCounts,
                                            int rows, int columns, int rowsPerStrip,
                                            const char* path, unsigned char bigEndian,
                                            uint16_t maximum) {
  // Each row of band that this strip covers must already be allocated with at least columns bytes.
  gray16Strip(Gray16Use::To8, stripIndex, false, band, nullptr, offsets, byteCounts, rows,
              columns, rowsPerStrip, path, nullptr, bigEndian, maximum);
}

void GET_GEOTIF_I8_DATA::readGray16To8LastStrip(int stripIndex, unsigned char** band,
                                                const uint32_t* offsets,
                                                const uint32_t* byteCounts, int rows,
                                                int columns, int rowsPerStrip, const char* path,
                                                unsigned char bigEndian, uint16_t maximum) {
  gray16Strip(Gray16Use::To8, stripIndex, true, band, nullptr, offsets, byteCounts, rows, columns,
              rowsPerStrip, path, nullptr, bigEndian, maximum);
}

void GET_GEOTIF_I8_DATA::readGray16Strip(int stripIndex, uint16_t** band, const uint32_t* offsets,
                                         const uint32_t* byteCounts, int rows, int columns,
                                         int rowsPerStrip, const char* path,
                                         unsigned char bigEndian) {
  // The maximum of 0 has no effect on the copy, which stores the samples without the scale table.
  gray16Strip(Gray16Use::Copy, stripIndex, false, nullptr, band, offsets, byteCounts, rows,
              columns, rowsPerStrip, path, nullptr, bigEndian, 0);
}

void GET_GEOTIF_I8_DATA::readGray16LastStrip(int stripIndex, uint16_t** band,
                                             const uint32_t* offsets, const uint32_t* byteCounts,
                                             int rows, int columns, int rowsPerStrip,
                                             const char* path, unsigned char bigEndian) {
  gray16Strip(Gray16Use::Copy, stripIndex, true, nullptr, band, offsets, byteCounts, rows,
              columns, rowsPerStrip, path, nullptr, bigEndian, 0);
}
