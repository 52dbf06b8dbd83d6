/*
 * Lays out one uncompressed TIFF file and writes it front to back. The layout step turns the
 * stored settings into an entry count, strip sizes and absolute offsets; the directory and
 * tag-data steps then emit bytes that must fill exactly the space so reserved, and the pixel step
 * appends rows at the end of the file. The public pixel writers differ in how they produce a row:
 * each hands a row-filling function to one shared routine that checks the size, writes, pads and
 * closes. Settings that decide which tags exist must not change after the layout, because the
 * later steps read them again.
 */
#include "writers/GeoTiffWriter.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/ParallelParts.h"
#include "raster/tiff/SampleConversion.h"
#include "vcl/Bitmap.h"
#include "writers/BitmapRowReader.h"
#include "writers/RgbScratchPlanes.h"
#include "writers/SaveFeedback.h"

GeoTiffWriter* geoTiffWriter = nullptr;

namespace {

constexpr uint16_t typeShort = 3, typeLong = 4, typeRational = 5, typeDouble = 12;
// Classic TIFF addresses its file with 32-bit offsets.
constexpr int64_t largestTiffFile = 0xFFFFFFFFLL;

// The float-to-16-bit conversion. The product of the two single-precision
// operands is exact in double precision and is truncated without rounding.
uint16_t floatSampleAs16(float value, bool scale) {
  if (scale) {
    // Reflectance x 10000, as the 16-bit readers of the program take it back.
    const double whole = std::trunc(double(value) * 10000.0);
    // The limit applies to the truncated product: 3.0 gives 30000, while 4.0 gives 40000 and is
    // stored as 31999, as is positive infinity.
    if (whole > 32000) return 31999;
    // The negated comparison also catches NaN, for which both tests are false, so it becomes 0 and
    // never reaches the integer cast.
    if (!(whole >= 1)) return 0;
    return uint16_t(whole);
  }
  if (!std::isfinite(value)) return 0;
  // The low 16 bits of the truncated value, whatever its size.
  const double low = std::fmod(std::trunc(double(value)), 65536.0);
  // fmod keeps the sign and leaves a magnitude below 65536, so the cast is defined for a float of
  // any size. 70000 gives 4464; -1.5 is truncated to -1 and gives 65535.
  return uint16_t(int64_t(low) & 0xFFFF);
}

// Shifting instead of copying memory yields the same file bytes whatever the byte order of the
// machine.
void putLittleEndian16(uint8_t* out, uint16_t value) {
  out[0] = uint8_t(value);
  out[1] = uint8_t(value >> 8);
}

void putLittleEndian32(uint8_t* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = uint8_t(value >> (8 * i));
}

// Row converters of the row-array writers: one row of the array into the
// file's little-endian bytes.
void copyByteRow(const unsigned char* row, uint8_t* out, int columns) {
  std::memcpy(out, row, size_t(columns));
}

void putWordRow(const uint16_t* row, uint8_t* out, int columns) {
  for (int x = 0; x < columns; ++x) putLittleEndian16(out + 2 * x, row[x]);
}

void putIntRow(const int32_t* row, uint8_t* out, int columns) {
  for (int x = 0; x < columns; ++x) putLittleEndian32(out + 4 * x, uint32_t(row[x]));
}

}  // namespace

GeoTiffWriter::GeoTiffWriter() = default;
GeoTiffWriter::~GeoTiffWriter() = default;  // the stream removes an unfinished file

// Returns false so that a step can end with a single return statement. The flag set here is what
// makes the later steps stop at their first line.
bool GeoTiffWriter::fail(void (*report)()) {
  outputStream.discard();
  failed_ = true;
  report();
  return false;
}

// One tie point is six doubles, and writeGeoreference overwrites elements 3 to 5, so a shorter
// array is ignored and the six separate tie point fields are written instead.
bool GeoTiffWriter::usesTiepointArray() const { return tiepointArray && tiepointCount >= 6; }

bool GeoTiffWriter::usesTransformation() const {
  return georeferenced && transformationFlag && transformationArray && transformationCount > 0;
}

bool GeoTiffWriter::usesScaleAndTiepoints() const { return georeferenced && !matrixOnly; }

// Must equal the bytes that writeTagData emits for these tags, since the GeoKey and pixel offsets
// are built on it. The 24 is the three doubles of the pixel scale; with six tie point doubles and
// no matrix the sum is 72.
int64_t GeoTiffWriter::georeferenceBytes() const {
  if (!georeferenced) return 0;
  return (usesScaleAndTiepoints() ? 24 + 8 * int64_t(tiepointDoubles()) : 0) +
         (usesTransformation() ? 8 * int64_t(transformationCount) : 0);
}

int GeoTiffWriter::tiepointDoubles() const { return usesTiepointArray() ? tiepointCount : 6; }

int GeoTiffWriter::geoKeyBytes() const {
  return geoKeyBuffer && geoKeyByteCount > 0 ? geoKeyByteCount : 0;
}

bool GeoTiffWriter::openOutputFile(const std::string& fileName) {
  // Clears the failure of an earlier file, so the flag describes only the one being opened.
  failed_ = false;
  if (!outputStream.open(fileName)) {
    failed_ = true;
    // A name refused as an input file still fails the step, but no open failure is reported for it
    // here.
    if (!outputStream.refusedAsInput()) reportOpenFailure("could not open output file");
    return false;
  }
  // The little-endian mark II, the TIFF number 42, and 8 as the offset of the directory, which
  // therefore has to follow these bytes directly.
  static const uint8_t header[8] = {0x49, 0x49, 0x2A, 0x00, 0x08, 0x00, 0x00, 0x00};
  if (!outputStream.write(header, sizeof header)) return fail(reportWriteFailure);
  return true;
}

bool GeoTiffWriter::computeLayout(int photometricValue) {
  if (failed_) return false;
  entryCount = 17;
  offsetError = false;
  photometric = photometricValue;
  if (photometric != 1 && photometric != 2) {
    return fail([] {
      reportRefusal("photometric interpretation error in GeoTiffWriter",
                    "The image is neither gray nor RGB.  No file was written.");
    });
  }
  const bool knownDepth = bitsPerSample == 8 || bitsPerSample == 16 || bitsPerSample == 32;
  // RGB is accepted with 8 bits per sample only; gray may have 8, 16 or 32.
  if (!knownDepth || (photometric == 2 && bitsPerSample != 8)) {
    return fail([] {
      reportRefusal("unsupported bits per sample in GeoTiffWriter",
                    "The image's bits per sample cannot be written.  No file was written.");
    });
  }
  if (rows <= 0 || columns <= 0) return fail(reportNothingToSave);

  // Rounds up so that a partial strip counts. 25 rows in strips of 10 give 3 strips, the last
  // holding 25 - 20 = 5 rows; 20 rows give 2 strips, the last one full.
  stripCount = (rows + rowsPerStrip - 1) / rowsPerStrip;
  lastStripRows = rows - (stripCount - 1) * rowsPerStrip;
  const int samples = photometric == 2 ? 3 : 1;
  rowBytes_ = int64_t(columns) * samples * (bitsPerSample / 8);
  fullStripBytes = rowsPerStrip * rowBytes_;
  lastStripBytes = lastStripRows * rowBytes_;
  geoKeyShortCount = geoKeyBytes() / 2;

  // A GeoKey directory of no keys is not written: readers take it for a broken one.
  entryCount = 14 + (usesScaleAndTiepoints() ? 2 : 0) + (usesTransformation() ? 1 : 0) +
               (geoKeyShortCount > 0 ? 1 : 0) + (floatFlag ? 1 : 0);
  // The directory's end: 8 header bytes, a 2-byte entry count, 12 bytes for each entry and a
  // 4-byte link. Resolutions (16 bytes), bit depths (6) and two 4-byte values for each strip
  // follow. With 16 entries and one strip, d is 206, the pixel scale lies at 236 and the tie
  // points at 260. A change to the order or size of anything in writeTagData must be made here
  // too.
  const int64_t d = 14 + 12 * int64_t(entryCount);
  const int64_t s = stripCount;
  xResolutionOffset = d;
  yResolutionOffset = d + 8;
  bitsPerSampleOffset = d + 16;
  stripOffsetsOffset = d + 22;
  stripByteCountsOffset = d + 22 + 4 * s;
  pixelScaleOffset = d + 22 + 8 * s;
  tiepointOffset = d + 46 + 8 * s;
  // Without scale and tie points the matrix moves up into the place they would have taken.
  transformationOffset =
      usesScaleAndTiepoints() ? tiepointOffset + 8 * int64_t(tiepointDoubles()) : pixelScaleOffset;
  geoKeyOffset = pixelScaleOffset + georeferenceBytes();
  pixelDataOffset = geoKeyOffset + geoKeyBytes();

  // Padding up to the target size counts as part of the file. The check here keeps the offsets
  // within 32 bits, so the narrowing casts in the later steps lose nothing.
  const int64_t fileEnd = std::max(pixelDataOffset + rows * rowBytes_, targetFileSize);
  if (fileEnd > largestTiffFile) return fail(reportTooLarge);
  return true;
}

// A SHORT value is stored correctly by the 32-bit write as well: its low bytes come first, which
// puts it at the start of the value field as TIFF requires.
void GeoTiffWriter::setEntry(int index, uint16_t tag, uint16_t type, uint32_t count,
                             uint32_t value) {
  uint8_t* bytes = entries[index].bytes;
  putLittleEndian16(bytes, tag);
  putLittleEndian16(bytes + 2, type);
  putLittleEndian32(bytes + 4, count);
  putLittleEndian32(bytes + 8, value);
}

bool GeoTiffWriter::buildDirectory(const std::string& /*fileName*/, int photometricValue) {
  if (failed_) return false;
  // The bit depth entry and the row size were settled for the photometric value given to
  // computeLayout, so a different one here is refused.
  if (photometricValue != photometric) return fail(reportSizeMismatch);
  const bool rgb = photometric == 2;
  // A SHORT holds at most 65535, so larger dimensions need a LONG.
  const uint16_t widthType = columns > 65535 ? typeLong : typeShort;
  const uint16_t lengthType = rows > 65535 ? typeLong : typeShort;
  // A single strip's offset and size stand in the entries themselves.
  const bool oneStrip = stripCount == 1;
  // The number of entries added below must come out equal to entryCount, which has already fixed
  // every offset: 14 unconditional ones plus the same optional ones that computeLayout counted.
  int n = 0;
  setEntry(n++, 254, typeLong, 1, 0);
  setEntry(n++, 256, widthType, 1, uint32_t(columns));
  setEntry(n++, 257, lengthType, 1, uint32_t(rows));
  // Three SHORT values take six bytes and do not fit the four-byte value field, so RGB points to
  // the tag data while gray holds its single value in place.
  if (rgb)
    setEntry(n++, 258, typeShort, 3, uint32_t(bitsPerSampleOffset));
  else
    setEntry(n++, 258, typeShort, 1, uint32_t(bitsPerSample));
  setEntry(n++, 259, typeShort, 1, 1);
  setEntry(n++, 262, typeShort, 1, uint32_t(photometric));
  setEntry(n++, 273, typeLong, uint32_t(stripCount),
           uint32_t(oneStrip ? pixelDataOffset : stripOffsetsOffset));
  setEntry(n++, 277, typeShort, 1, rgb ? 3 : 1);
  setEntry(n++, 278, typeLong, 1, uint32_t(rowsPerStrip));
  // A lone strip may be shorter than rowsPerStrip, so its size is the last strip's: an image of 7
  // rows must not claim 10.
  setEntry(n++, 279, typeLong, uint32_t(stripCount),
           uint32_t(oneStrip ? lastStripBytes : stripByteCountsOffset));
  setEntry(n++, 282, typeRational, 1, uint32_t(xResolutionOffset));
  setEntry(n++, 283, typeRational, 1, uint32_t(yResolutionOffset));
  setEntry(n++, 284, typeShort, 1, 1);
  setEntry(n++, 296, typeShort, 1, 2);
  if (usesScaleAndTiepoints()) {
    setEntry(n++, 33550, typeDouble, 3, uint32_t(pixelScaleOffset));
    setEntry(n++, 33922, typeDouble, uint32_t(tiepointDoubles()), uint32_t(tiepointOffset));
  }
  if (usesTransformation())
    setEntry(n++, 34264, typeDouble, uint32_t(transformationCount), uint32_t(transformationOffset));
  if (floatFlag) setEntry(n++, 339, typeShort, 1, 3);
  if (geoKeyShortCount > 0)
    setEntry(n++, 34735, typeShort, uint32_t(geoKeyShortCount), uint32_t(geoKeyOffset));
  // Up to two SHORT values fit the value field, where readers look for them.
  if (geoKeyShortCount > 0 && geoKeyShortCount <= 2) {
    // The entry just added holds an offset; it is cleared first so that a single key value leaves
    // no remains of it in the upper two bytes. The bytes are copied as they are, so the buffer
    // must already be little-endian.
    uint8_t* value = entries[n - 1].bytes + 8;
    std::memset(value, 0, 4);
    std::memcpy(value, geoKeyBuffer, size_t(2 * geoKeyShortCount));
  }
  return true;
}

bool GeoTiffWriter::writeDirectory(const std::string& /*fileName*/) {
  if (failed_) return false;
  outputStream.writeUInt16(uint16_t(entryCount));
  for (int i = 0; i < entryCount; ++i) outputStream.write(entries[i].bytes, 12);
  // A next-directory offset of zero marks this directory as the last.
  outputStream.writeUInt32(0);
  if (outputStream.failed()) return fail(reportWriteFailure);
  return true;
}

// The low half goes first, which together with writeUInt32 gives the eight bytes in little-endian
// order.
void GeoTiffWriter::putDouble(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  outputStream.writeUInt32(uint32_t(bits));
  outputStream.writeUInt32(uint32_t(bits >> 32));
}

void GeoTiffWriter::putInt32(int32_t value) { outputStream.writeUInt32(uint32_t(value)); }

void GeoTiffWriter::processMessages() { pumpSaveMessages(); }

void GeoTiffWriter::writeGeoreference() {
  putDouble(pixelScaleX);
  putDouble(pixelScaleY);
  putDouble(pixelScaleZ);
  // The X, Y and Z fields win over what the array holds for its first tie point, so they must be
  // set even when an array is given. Later tie points are written unchanged.
  if (usesTiepointArray()) {
    tiepointArray[3] = tiepointX;
    tiepointArray[4] = tiepointY;
    tiepointArray[5] = tiepointZ;
    for (int i = 0; i < tiepointCount; ++i) putDouble(tiepointArray[i]);
  } else {
    for (double value : {tiepointI, tiepointJ, tiepointK, tiepointX, tiepointY, tiepointZ})
      putDouble(value);
  }
}

bool GeoTiffWriter::writeTagData() {
  if (failed_) return false;
  // Two resolutions of 72/1, each a numerator and a denominator, fill the 16 bytes before
  // bitsPerSampleOffset.
  putInt32(72);
  putInt32(1);
  putInt32(72);
  putInt32(1);
  static const uint8_t rgbBits[6] = {8, 0, 8, 0, 8, 0};
  // Gray files point to no bit depths here, but the six bytes are still written because the
  // offsets behind them count on the space.
  static const uint8_t grayBits[6] = {};
  outputStream.write(photometric == 2 ? rgbBits : grayBits, 6);

  // Tests where the pixels begin, not where they end. The header and directory are already written
  // at this point, so the refusal discards a started file.
  if (pixelDataOffset >= offsetLimit) {
    offsetError = true;
    return fail([] {
      reportRefusal("  ", "Incorrect offset value encountered.  Possibly corrupted TIF file.");
    });
  }
  // Both strip tables are written even for a single strip, whose entries do not point to them,
  // because the layout reserves their space. With 25 rows of 100 bytes the strips start 0, 1000
  // and 2000 bytes into the pixel data and hold 1000, 1000 and 500 bytes.
  for (int i = 0; i < stripCount; ++i)
    outputStream.writeUInt32(uint32_t(pixelDataOffset + i * fullStripBytes));
  for (int i = 0; i < stripCount; ++i)
    outputStream.writeUInt32(uint32_t(i < stripCount - 1 ? fullStripBytes : lastStripBytes));
  if (usesScaleAndTiepoints()) writeGeoreference();
  if (usesTransformation())
    for (int i = 0; i < transformationCount; ++i) putDouble(transformationArray[i]);
  outputStream.write(geoKeyBuffer, size_t(geoKeyBytes()));
  if (outputStream.failed()) return fail(reportWriteFailure);
  return true;
}

bool GeoTiffWriter::writePixelRows(int rowCount, int columnCount, int bytesPerPixel,
                                   const std::function<bool(int, uint8_t*)>& fillRow, RowSource source, bool pump,
                                   std::initializer_list<const char*> linesBefore,
                                   std::initializer_list<const char*> linesAfter,
                                   bool padToTarget) {
  if (failed_ || !outputStream.isOpen()) return false;
  // Catches a writer whose sample size does not fit the layout, such as 16-bit rows of the same
  // width for an 8-bit file.
  if (rowCount != rows || int64_t(columnCount) * bytesPerPixel != rowBytes_)
    return fail(reportSizeMismatch);
  // The pixels go wherever the file ends, so the tag data must have stopped exactly at
  // pixelDataOffset for the strip offsets to be right.
  if (!outputStream.seekEnd()) return fail(reportWriteFailure);
  const size_t rowBytes = static_cast<size_t>(rowBytes_);
  // About 4 MiB at a time: rows of 3000 bytes give blocks of 1398. The lower bound keeps one row
  // for rows longer than that, and the upper bound keeps a small image from allocating a full
  // block. Sources read in order get blocks of one row, which also keeps them out of the parallel
  // branch.
  const int blockRows = source == RowSource::inMemory
                            ? int(std::clamp<size_t>((size_t(4) << 20) / std::max<size_t>(rowBytes, 1), 1, size_t(rowCount) + 1))
                            : 1;
  std::vector<uint8_t> buffer(rowBytes * size_t(blockRows));
  {
    RowProgress progress(rowCount);
    for (const char* line : linesBefore) saveLog(line);
    const int64_t rowsPerPart = platform::rowsPerPart(rowBytes_, int64_t(1) << 16);
    for (int r = 0; r < rowCount; r += blockRows) {
      const int count = std::min(blockRows, rowCount - r);
      bool filled = true;
      if (count == 1) {
        filled = fillRow(r, buffer.data());
      } else {
        // Several threads may clear the flag, so it is atomic. Each call fills its own row of the
        // buffer, and fillRow must not change anything shared between rows.
        std::atomic<bool> all{true};
        platform::forEachRowInParallel(count, rowsPerPart, [&](int k) {
          if (!fillRow(r + k, buffer.data() + size_t(k) * rowBytes)) all = false;
        });
        filled = all;
      }
      if (!filled) return fail(reportReadFailure);
      if (!outputStream.write(buffer.data(), rowBytes * size_t(count))) return fail(reportWriteFailure);
      // Progress and messages are handled on the calling thread once the block is written, never
      // from the parallel rows.
      for (int k = 0; k < count; ++k) {
        progress.step();
        if (pump) processMessages();
      }
    }
  }
  if (padToTarget && targetFileSize > 0) {
    // The padding is the character '0', as the files this size is matched to hold.
    for (int64_t at = outputStream.position(); at >= 0 && at < targetFileSize; ++at)
      outputStream.writeByte('0');
    // Used up, so that a later layout by the same writer does not count it again.
    targetFileSize = 0;
  }
  // Closing can fail as well. The failure is reported here only if the stream has not already
  // shown it, which is why fail is not used.
  if (!outputStream.finish()) {
    failed_ = true;
    if (!outputStream.failureShown()) reportWriteFailure();
    return false;
  }
  for (const char* line : linesAfter) saveLog(line);
  return true;
}

bool GeoTiffWriter::writeBitmapComponent(const TBitmap& bitmap, int channel) {
  if (failed_) return false;
  const BitmapRowReader reader(bitmap);
  // A larger bitmap is accepted and only the layout's rows and columns are taken from it; a
  // smaller one would leave rows unfilled.
  if (reader.width() < columns || reader.height() < rows) return fail(reportSizeMismatch);
  return writePixelRows(
      rows, columns, 1,
      [&](int r, uint8_t* out) {
        reader.componentRow(r, channel, out, columns);
        return true;
      },
      RowSource::inMemory, false, {"  ", "Writing TIF file", "  "}, {"Done writing TIF file", "  "}, true);
}

bool GeoTiffWriter::writeBitmapRgb(const TBitmap& bitmap) {
  if (failed_) return false;
  const BitmapRowReader reader(bitmap);
  if (reader.width() < columns || reader.height() < rows) return fail(reportSizeMismatch);
  return writePixelRows(
      rows, columns, 3,
      [&](int r, uint8_t* out) {
        reader.rgbRow(r, out, columns);
        return true;
      },
      RowSource::inMemory, false, {"  ", "Writing TIF file", "  "}, {"Done writing TIF file"});
}

bool GeoTiffWriter::writeScratchPlanesRgb() {
  if (failed_) return false;
  RgbScratchPlanes planes;
  if (!planes.open(rows, columns)) return fail(reportNothingToSave);
  const size_t width = static_cast<size_t>(columns);
  // These buffers are shared by all rows, which works only because a source read in order is
  // filled one row at a time.
  std::vector<uint8_t> red(width), green(width), blue(width);
  return writePixelRows(
      rows, columns, 3,
      [&](int r, uint8_t* out) {
        if (!planes.readRow(r, red.data(), green.data(), blue.data())) return false;
        tiff_samples::joinThreeSamples(red.data(), green.data(), blue.data(), columns, out);
        return true;
      },
      RowSource::readInOrder, true, {"  ", "Writing TIF file", "  ", "  ", "Writing .tif file", "  "},
      {"Done writing .tif file"});
}

// putRow runs on several threads at once for different rows, so it must keep no state between
// calls. The array itself is checked for null but its row pointers are not; each must lead to
// columnCount samples.
template <class T, class PutRow>
bool GeoTiffWriter::writeArrayRows(T** rowArray, int rowCount, int columnCount, int bytesPerPixel,
                                   PutRow putRow, bool pump,
                                   std::initializer_list<const char*> linesBefore,
                                   std::initializer_list<const char*> linesAfter) {
  if (failed_) return false;
  if (!rowArray) return fail(reportNothingToSave);
  return writePixelRows(
      rowCount, columnCount, bytesPerPixel,
      [&](int r, uint8_t* out) {
        putRow(rowArray[r], out, columnCount);
        return true;
      },
      RowSource::inMemory, pump, linesBefore, linesAfter);
}

bool GeoTiffWriter::writeRows8(unsigned char** rowArray, const std::string& /*fileName*/) {
  return writeArrayRows(rowArray, rows, columns, 1, copyByteRow, false,
                        {"  ", "Writing TIF file", "  "}, {"Done writing TIF file", "  "});
}

bool GeoTiffWriter::writeRows16(uint16_t** rowArray, const std::string& /*fileName*/) {
  return writeArrayRows(rowArray, rows, columns, 2, putWordRow, false,
                        {"  ", "Writing TIF file", "  "}, {});
}

bool GeoTiffWriter::writeFloatRowsAs16(float** rowArray, const std::string& /*fileName*/,
                                       bool scale) {
  // Converts while filling the output row, so the caller's floats stay unchanged and no second
  // array is needed.
  auto putRow = [scale](const float* row, uint8_t* out, int count) {
    for (int x = 0; x < count; ++x)
      putLittleEndian16(out + 2 * x, floatSampleAs16(row[x], scale));
  };
  return writeArrayRows(rowArray, rows, columns, 2, putRow, false,
                        {"  ", "Writing TIF file", "  "}, {});
}

// Takes its dimensions from the caller, unlike writeRows8, and writePixelRows refuses them if they
// differ from the layout.
bool GeoTiffWriter::writeRowArray8(const std::string& /*fileName*/, unsigned char** rowArray,
                                   int rowCount, int columnCount) {
  return writeArrayRows(rowArray, rowCount, columnCount, 1, copyByteRow, true, {"  "}, {});
}

bool GeoTiffWriter::writeRowArray16(const std::string& /*fileName*/, uint16_t** rowArray,
                                    int rowCount, int columnCount) {
  return writeArrayRows(rowArray, rowCount, columnCount, 2, putWordRow, true, {"  "}, {});
}

bool GeoTiffWriter::copyScratchFile16(const std::string& scratchFileName,
                                      const std::string& /*fileName*/, int rowCount,
                                      int columnCount) {
  if (failed_) return false;
  saveLog("Opening file:  " + scratchFileName);
  std::FILE* scratch = std::fopen(scratchFileName.c_str(), "rb");
  if (!scratch) {
    saveLog("Could not open input file.");
    return fail(reportNothingToSave);
  }
  // A negative column count becomes 0 instead of a huge unsigned size; the size check in
  // writePixelRows then refuses it.
  const size_t rowSize = size_t(2) * size_t(std::max(columnCount, 0));
  const bool ok = writePixelRows(
      rowCount, columnCount, 2,
      [&](int, uint8_t* out) {
        // The row number is ignored because each read continues where the last one stopped. A file
        // that ends early fails the save, while bytes beyond the last row are not read.
        if (std::fread(out, 1, rowSize, scratch) != rowSize) return false;
        // Most significant byte first in the scratch file, least in the TIFF.
        for (size_t i = 0; i + 1 < rowSize; i += 2) std::swap(out[i], out[i + 1]);
        return true;
      },
      RowSource::readInOrder, true, {"  "}, {});
  // Reached on success and failure alike, since writePixelRows reports its result by return value.
  std::fclose(scratch);
  return ok;
}

bool GeoTiffWriter::writeIntRows32(const std::string& /*fileName*/, int32_t** rowArray,
                                   int rowCount, int columnCount) {
  return writeArrayRows(rowArray, rowCount, columnCount, 4, putIntRow, true, {"  "}, {});
}
