/*
 * Writes uncompressed BMP files, 24-bit from three scratch colour planes, or 24-bit and 8-bit from
 * a bitmap in memory. For the planes, writeHeaders() must succeed first: it sets the size and
 * opens the file that writePixels() then fills and finishes. writeBitmap() does all of it in one
 * call. On both paths the size is checked before the file is opened, rows go out bottom first,
 * padded to four bytes, and a failure returns false.
 */
#include "writers/BMPWriter.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "raster/tiff/SampleConversion.h"
#include "session/Feedback.h"
#include "vcl/Bitmap.h"
#include "writers/SaveFeedback.h"

BMPWriter* bmpWriter = nullptr;

namespace {

constexpr int64_t largestBmpFile = 0xFFFFFFFFLL;  // the size field has 32 bits
constexpr int fileHeaderSize = 14, infoHeaderSize = 40, paletteSize = 256 * 4;

void put16(std::vector<uint8_t>& out, size_t at, uint32_t value) {
  out[at] = uint8_t(value);
  out[at + 1] = uint8_t(value >> 8);
}

void put32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(value >> (8 * i));
}

int64_t paddedRowBytes(int width, int bitsPerPixel) {
  // At 5 pixels of 24 bits, 15 bytes become (15 + 3) / 4 * 4 = 16.
  const int64_t bytes = int64_t(width) * (bitsPerPixel / 8);
  return (bytes + 3) / 4 * 4;
}

// File header and information header; an 8-bit image also gets its palette
// room (filled by the caller) before the pixels.
std::vector<uint8_t> headers(int width, int height, int bitsPerPixel, int64_t fileSize) {
  // Pixels start at byte 54, or at 14 + 40 + 1024 = 1078 with a palette.
  const uint32_t pixelOffset =
      fileHeaderSize + infoHeaderSize + (bitsPerPixel == 8 ? paletteSize : 0);
  std::vector<uint8_t> out(pixelOffset, 0);
  out[0] = 'B';
  out[1] = 'M';
  put32(out, 2, uint32_t(fileSize));
  put32(out, 10, pixelOffset);
  put32(out, 14, infoHeaderSize);
  put32(out, 18, uint32_t(width));
  // A positive height tells readers that the bottom row comes first, so both writers must run
  // upwards.
  put32(out, 22, uint32_t(height));
  put16(out, 26, 1);
  put16(out, 28, uint32_t(bitsPerPixel));
  put32(out, 34, uint32_t(fileSize - pixelOffset));
  put32(out, 38, 2835);
  put32(out, 42, 2835);
  return out;
}

}  // namespace

BMPWriter::BMPWriter() = default;
BMPWriter::~BMPWriter() = default;  // an unfinished file is removed by its stream

void BMPWriter::processMessages() { pumpSaveMessages(); }

// The outer % 4 turns 4 into 0 for rows that already fit: 4 columns need 0 bytes, 5 columns (15
// bytes) need 1.
int BMPWriter::rowPadding(int columnCount) { return (4 - (3 * columnCount) % 4) % 4; }

bool BMPWriter::writeHeaders(const std::string& fileName, int rowCount, int columnCount) {
  rows = rowCount;
  columns = columnCount;
  if (rows <= 0 || columns <= 0) {
    reportNothingToSave();
    return false;
  }
  // The 54 is both headers; 2 rows of 5 columns make 2 * (1 + 15) + 54 = 86.
  const int64_t fileSize = int64_t(rows) * (rowPadding(columns) + 3 * int64_t(columns)) + 54;
  if (fileSize > largestBmpFile) {
    reportTooLarge();
    return false;
  }
  if (!outputFile.open(fileName)) {
    if (!outputFile.refusedAsInput()) reportOpenFailure("could not open routput file");
    return false;
  }
  const std::vector<uint8_t> bytes = headers(columns, rows, 24, fileSize);
  if (!outputFile.write(bytes.data(), bytes.size())) {
    outputFile.discard();
    reportWriteFailure();
    return false;
  }
  return true;
}

bool BMPWriter::writePixels(const std::string& fileName) {
  if (!outputFile.isOpen()) return false;
  if (!planes.open(rows, columns)) {
    saveLog(std::string("could not open ") + planes.missingPlane() + "File");
    outputFile.discard();
    reportNothingToSave();
    return false;
  }
  const size_t width = size_t(columns);
  const int padding = rowPadding(columns);
  std::vector<uint8_t> red(width), green(width), blue(width);
  std::vector<uint8_t> row(3 * width + size_t(padding), 0);
  {
    RowProgress progress(rows);
    saveLog(" ");
    saveLog(fileName);
    saveLog("Writing .bmp file to disk.");
    for (int i = 0; i < rows; ++i) {
      if (!planes.readRow(rows - 1 - i, red.data(), green.data(), blue.data())) {
        outputFile.discard();
        reportReadFailure();
        return false;
      }
      // Blue goes first, as a BMP pixel is stored; the padding after the pixels keeps its zeros.
      tiff_samples::joinThreeSamples(blue.data(), green.data(), red.data(), int64_t(width), row.data());
      // A failed write only leaves the loop; finish() below gives the verdict and leads to the
      // report.
      if (!outputFile.write(row.data(), row.size())) break;
      progress.step();
      processMessages();
    }
  }
  planes.close();
  if (!outputFile.finish()) {
    if (!outputFile.failureShown()) reportWriteFailure();
    return false;
  }
  // Reached only after finish() succeeded, so a failed save does not remove the planes.
  RgbScratchPlanes::removeSaved();
  saveLog("Done.");
  return true;
}

bool BMPWriter::writeBitmap(const std::string& fileName, const TBitmap& bitmap) {
  const int width = bitmap.Width(), height = bitmap.Height();
  if (width <= 0 || height <= 0) {
    reportNothingToSave();
    return false;
  }
  const bool eightBit = bitmap.PixelFormat() == pf8bit;
  const int bitsPerPixel = eightBit ? 8 : 24;
  const int64_t rowBytes = paddedRowBytes(width, bitsPerPixel);
  // Built first for its length alone, which the file size depends on; the second call fills in the
  // size.
  std::vector<uint8_t> bytes = headers(width, height, bitsPerPixel, 0);
  const int64_t fileSize = int64_t(bytes.size()) + rowBytes * height;
  if (fileSize > largestBmpFile) {
    reportTooLarge();
    return false;
  }
  bytes = headers(width, height, bitsPerPixel, fileSize);
  if (eightBit) {
    for (int i = 0; i < 256; ++i) {
      // A palette entry is blue, green, red and a fourth byte left 0.
      const TColor colour = bitmap.paletteEntry(i);
      const size_t at = size_t(fileHeaderSize + infoHeaderSize + 4 * i);
      bytes[at] = uint8_t(GetBValue(colour));
      bytes[at + 1] = uint8_t(GetGValue(colour));
      bytes[at + 2] = uint8_t(GetRValue(colour));
    }
  }
  if (!outputFile.open(fileName)) {
    if (!outputFile.refusedAsInput()) reportOpenFailure("could not open output file");
    return false;
  }
  outputFile.write(bytes.data(), bytes.size());
  std::vector<uint8_t> row(static_cast<size_t>(rowBytes), 0);
  const size_t pixelBytes = size_t(width) * size_t(bitsPerPixel / 8);
  // The results of write() are not looked at here: failed() ends the loop and finish() decides
  // what is returned.
  for (int r = height - 1; r >= 0 && !outputFile.failed(); --r) {
    const uint8_t* line = bitmap.ScanLine(r);
    std::copy(line, line + pixelBytes, row.begin());
    outputFile.write(row.data(), row.size());
  }
  if (!outputFile.finish()) {
    if (!outputFile.failureShown()) reportWriteFailure();
    return false;
  }
  return true;
}
