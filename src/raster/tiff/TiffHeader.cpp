/*
 * Reads the directory of a TIFF file of either byte order, checks it against the file and keeps
 * what the image and GeoTIFF readers need. readHeader comes first, since it finds the byte order
 * and sets fileSize, on which the later checks rest. readIdfEntries then stores the entries in
 * little-endian order, interpretTags turns them into fields, and finishDirectory checks these and
 * allocates the strip or tile tables. Problems are not thrown but recorded by refuse, so callers
 * must ask refused() before they use the results. The object owns its arrays, which the release
 * methods or the destructor free.
 */
#include "raster/tiff/TiffHeader.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <iostream>
#include <optional>
#include <vector>

#include "session/Feedback.h"
#include "session/Session.h"
#include "platform/TextConversions.h"
#include "raster/tiff/TiffLog.h"

namespace {

constexpr int shortType = 3, longType = 4;

// Meant for stored bytes, which are little-endian whatever the file's order was; readIdfEntries
// and readGeoKeyDirectory see to that.
uint16_t word(const unsigned char* b) { return uint16_t(b[0] | (b[1] << 8)); }
uint32_t dword(const unsigned char* b) {
  return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

// Keeps a large file value positive: 4294967295 becomes 2147483647 instead of -1.
int clampToInt(uint32_t v) { return v > uint32_t(INT_MAX) ? INT_MAX : int(v); }

// Bytes per value of a TIFF field type (1 for types the program does not know).
int64_t fieldTypeSize(int type) {
  switch (type) {
    case 3: case 8: return 2;
    case 4: case 9: case 11: case 13: return 4;
    case 5: case 10: case 12: case 16: case 17: case 18: return 8;
    default: return 1;
  }
}

// A stored (little-endian) directory entry.
struct Entry {
  const unsigned char* b;
  bool mm;
  int tag() const { return word(b); }
  int type() const { return word(b + 2); }
  uint32_t count() const { return dword(b + 4); }
  uint32_t field() const { return dword(b + 8); }
  // A SHORT value: an MM file keeps it in the first two bytes of the field,
  // which the reordering moved to bytes 10 and 11.
  uint16_t shortValue() const { return mm ? word(b + 10) : word(b + 8); }
  // An MM field of 00 08 00 10 is stored as 10 00 08 00, so the first SHORT (8) lies at byte 10
  // and the second (16) at byte 8.
  uint16_t secondShort() const { return mm ? word(b + 8) : word(b + 10); }
  // The one value of a SHORT or LONG entry, LONG kept whole.
  uint32_t oneValue() const { return type() == longType ? field() : shortValue(); }
  // What the location tables take from the entry (see the header).
  uint32_t locationValue() const {
    if (count() == 1) return oneValue();
    // Two SHORTs fit into the field and are packed with the first in the low half: 8 and 520 give
    // 34078728. For longer lists the field holds the offset of the list.
    if (type() == shortType && count() == 2) return uint32_t(shortValue()) | (uint32_t(secondShort()) << 16);
    return field();
  }
};

// True only if all n bytes were read. The buffer is zeroed first, so a closed stream or a short
// file leaves zeros and not old contents. Reading 0 bytes succeeds even on a closed stream.
bool readExact(std::ifstream& in, uint64_t offset, unsigned char* into, size_t n) {
  if (n == 0) return true;
  std::memset(into, 0, n);
  if (!in.is_open()) return false;
  in.clear();
  in.seekg(std::streamoff(offset));
  if (!in) return false;
  in.read(reinterpret_cast<char*>(into), std::streamsize(n));
  return size_t(in.gcount()) == n;
}

}  // namespace

TIFF_HEADER::TIFF_HEADER() = default;

// Frees strip and tile tables alike. It may follow releaseAll, because the release methods set
// what they free to nullptr.
TIFF_HEADER::~TIFF_HEADER() {
  releaseEntries();
  releaseGeoKeys();
  releaseStripArrays();
  delete[] tileOffsets;
  delete[] tileByteCounts;
  delete[] tiepoints;
  delete[] transformation;
  if (inputStream.is_open()) inputStream.close();
}

// Only the first reason is kept, as later ones may just follow from it. The caller goes on after
// this.
void TIFF_HEADER::refuse(const std::string& reason) {
  if (refusalReason.empty()) refusalReason = reason;
}

// Returns the code of the letter that starts the file, 73 for II and 77 for MM, or 0 when it is no
// TIFF. The bytes stay in headerBytes for readIdfOffset.
int TIFF_HEADER::readHeader(const char* path) {
  tileWidth = 0;
  tileLength = 0;
  geoKeyDirectoryCount = 0;
  std::memset(headerBytes, 0, sizeof headerBytes);
  fileSize = -1;
  bool complete = false;
  inputStream.open(path, std::ios::binary);
  if (!inputStream.is_open()) {
    tiffLog("Cannot open input file.");
  } else {
    inputStream.seekg(0, std::ios::end);
    fileSize = int64_t(inputStream.tellg());
    complete = readExact(inputStream, 0, headerBytes, sizeof headerBytes);
    inputStream.close();
  }
  utilities.logValue(padLabel(" first file id is:"), headerBytes[0]);
  utilities.logValue(padLabel(" second file id is:"), headerBytes[1]);
  utilities.logValue(padLabel(" first version is:"), headerBytes[2]);
  utilities.logValue(padLabel(" second version is:"), headerBytes[3]);
  // A file shorter than the header is no TIFF, whatever its first bytes.
  if (complete && headerBytes[0] == 'I' && headerBytes[1] == 'I' && headerBytes[2] == 42 &&
      headerBytes[3] == 0) {
    tiffLog(" Valid Little Endian TIF file");
    tiffLog(" ");
    return 73;
  }
  if (complete && headerBytes[0] == 'M' && headerBytes[1] == 'M' && headerBytes[2] == 0 &&
      headerBytes[3] == 42) {
    tiffLog(" Valid Big Endian TIF file");
    tiffLog(" ");
    return 77;
  }
  tiffLog(" Not a valid TIF file");
  tiffLog(".");
  return 0;
}

uint32_t TIFF_HEADER::readIdfOffsetII(const char*) { return readIdfOffset(false); }
uint32_t TIFF_HEADER::readIdfOffsetMM(const char*) { return readIdfOffset(true); }

// Needs readHeader first. The offset lies in bytes 4 to 7, and combineFourBytes takes the lowest
// byte first: 00 00 00 08 in an MM file gives 8.
uint32_t TIFF_HEADER::readIdfOffset(bool bigEndian) {
  const unsigned char* b = headerBytes + 4;
  ifdOffset = bigEndian ? utilities.combineFourBytes(b[3], b[2], b[1], b[0])
                        : utilities.combineFourBytes(b[0], b[1], b[2], b[3]);
  utilities.logValue(padLabel(" idf_offset is:"), ifdOffset);
  return ifdOffset;
}

void TIFF_HEADER::readIdfEntriesII(const char* path, uint32_t offset) {
  readIdfEntries(path, offset, false);
}
void TIFF_HEADER::readIdfEntriesMM(const char* path, uint32_t offset) {
  readIdfEntries(path, offset, true);
}

// Fills up to tableSlots entries in little-endian order and leaves entryCount at the number
// filled. Earlier entries are freed first. A problem is recorded by refuse, but the steps go on.
void TIFF_HEADER::readIdfEntries(const char* path, uint32_t offset, bool bigEndian) {
  releaseEntries();
  inputStream.open(path, std::ios::binary);
  if (!inputStream.is_open()) {
    tiffLog("Cannot open input file.");
    tiffLog(".");
  }
  unsigned char countBytes[2];
  // After a failed open both bytes are 0, so the count is 0 and the loop below does nothing.
  if (!readExact(inputStream, offset, countBytes, 2)) refuse("The directory lies beyond the end of the file.");
  utilities.logValue(padLabel(" low_byte_NumDirEntries is:"), countBytes[0]);
  utilities.logValue(padLabel(" high_byte_NumDirEntries is:"), countBytes[1]);
  entryCount = bigEndian ? utilities.combineTwoBytes(countBytes[1], countBytes[0])
                         : utilities.combineTwoBytes(countBytes[0], countBytes[1]);
  utilities.logValue(padLabel(" NumDirEntries in hex is:"), entryCount);
  if (entryCount > tableSlots) {
    std::cout << (bigEndian ? "tag counter array limits exceeded" : " tag counter array limits exceeded")
              << std::endl;
    refuse("The directory holds more than 100 entries.");
  }
  // The count takes 2 bytes and each entry 12: 15 entries at offset 8 need a file of at least 190
  // bytes. The sum is in 64 bits so that a large offset cannot wrap.
  if (int64_t(offset) + 2 + 12 * int64_t(entryCount) > fileSize)
    refuse("The directory lies beyond the end of the file.");
  // The place each byte of an MM entry moves to: tag and type are reversed in twos, count and
  // field in fours. Tag 256, read as 01 00, is stored as 00 01.
  static constexpr int mmPosition[12] = {1, 0, 3, 2, 7, 6, 5, 4, 11, 10, 9, 8};
  const int kept = std::min(entryCount, tableSlots);
  for (int i = 0; i < kept; ++i) {
    unsigned char raw[12];
    readExact(inputStream, uint64_t(offset) + 2 + 12 * uint64_t(i), raw, 12);
    entries[i] = new TIF_IDF_TAGS;
    for (int k = 0; k < 12; ++k) entries[i]->bytes[bigEndian ? mmPosition[k] : k] = raw[k];
  }
  entryCount = kept;
  if (inputStream.is_open()) inputStream.close();
}

void TIFF_HEADER::interpretTagsII(const char* path) { interpretTags(path, false); }
void TIFF_HEADER::interpretTagsMM(const char* path) { interpretTags(path, true); }

// Goes once through the entries and sets the fields for the tags it knows; other tags are skipped.
// What depends on several tags waits until after the loop, so it does not rely on their order.
void TIFF_HEADER::interpretTags(const char* path, bool bigEndian) {
  const bool ii = !bigEndian;
  auto log = [&](const char* label, int64_t value, size_t width = 47) {
    utilities.logValue(padLabel(label, width), value);
  };
  // A GeoTIFF tag's count, type and offset, kept and logged.
  auto geoTiffTag = [&](const Entry& e, int& count, int& type, uint32_t& offset) {
    count = clampToInt(e.count());
    type = e.type();
    offset = e.field();
    const int tag = e.tag();
    tiffLog(" ");
    size_t tagWidth = (bigEndian && (tag == 34737 || tag == 34736)) ? 46 : 47;
    log(bigEndian && tag == 33550 ? " GeoTiff tag 0x830e is:" : " GeoTiff tag is:", tag, tagWidth);
    log(bigEndian ? " Number of GeoTiff Tags  is:" : " Number of GeoTiff Tags is:", e.count());
    log(bigEndian ? " Data type of GeoTiff Tags  is:" : " Data type of GeoTiff Tags is:", type);
    log(bigEndian ? " GeoTiffDataOffset  is:" : " GeoTiffDataOffset is:", offset);
  };
  // BitsPerSample and MaxSampleValue: the first value of the entry's list.
  auto firstListValue = [&](const Entry& e, const char* what, bool maxSample, uint32_t& offsetMember,
                            const char* offsetLabel) -> int {
    // One value or two SHORTs sit in the entry itself, longer lists lie at an offset. Three SHORTs
    // of 8, as in an RGB file, take 6 bytes, so the first is read from the file.
    if (e.count() == 1) return clampToInt(e.oneValue());
    if (e.type() == shortType && e.count() == 2) return e.shortValue();
    offsetMember = e.field();
    log(offsetLabel, offsetMember);
    checkListInFile(what, e.count(), e.type(), offsetMember);
    if (refused()) return 0;
    if (bigEndian)
      return maxSample ? readMaxSampleValue(path, e.type(), offsetMember)
                       : readFirstValueMM(path, e.type(), offsetMember);
    return readFirstValueII(path, e.type(), offsetMember);
  };

  // Kept unclamped for the comparison after the loop. A RowsPerStrip of 4294967295 in an image of
  // 600 rows ends as 600.
  uint32_t rawRowsPerStrip = 0;
  for (int i = 0; i < entryCount; ++i) {
    const Entry e{entries[i]->bytes, bigEndian};
    switch (e.tag()) {
      case 256:
        imageWidth = clampToInt(e.oneValue());
        log(" ImageWidth is:", e.oneValue());
        break;
      case 257:
        imageLength = clampToInt(e.oneValue());
        log(" ImageLength is:", e.oneValue());
        break;
      case 258:
        bitsPerSampleCount = clampToInt(e.count());
        log(" BitsPerSampleDataCount is:", e.count());
        bitsPerSampleType = e.type();
        log(" BitsPerSampleDataType is:", bitsPerSampleType);
        bitsPerSample = firstListValue(e, "The BitsPerSample list", false, bitsPerSampleOffset,
                                       " BitsPerSampleDataOffset is:");
        log(" BitsPerSample is:", bitsPerSample);
        break;
      case 259:
        compression = clampToInt(e.oneValue());
        log(" Compression is:", compression);
        break;
      case 262:
        photometricInterpretation = clampToInt(e.oneValue());
        log(" PhotometricInterpretation is:", photometricInterpretation);
        break;
      case 273:
        // With one strip this is the strip's own offset, with more the place of the offset list or
        // two packed SHORTs, so a reader must look at the count and the type too.
        stripOffsetsValue = e.locationValue();
        log(" StripOffsets is:", stripOffsetsValue);
        stripOffsetsCount = clampToInt(e.count());
        log(" NumberStripOffsets is:", e.count());
        stripOffsetsType = e.type();
        log(" StripOffsetsDataType is:", stripOffsetsType);
        break;
      case 277:
        samplesPerPixel = clampToInt(e.oneValue());
        log(" SamplesPerPixel is:", samplesPerPixel);
        break;
      case 278:
        rawRowsPerStrip = e.oneValue();
        rowsPerStrip = clampToInt(rawRowsPerStrip);
        log(" RowsPerStrip is:", rawRowsPerStrip);
        break;
      case 279:
        stripByteCountsValue = e.locationValue();
        stripByteCountsType = e.type();
        log(" StripByteCount in decimal is:", stripByteCountsValue);
        stripByteCountsCount = clampToInt(e.count());
        log(" NumberStripByteCounts is:", e.count());
        break;
      case 281:
        maxSampleValueCount = clampToInt(e.count());
        log(" MaxSampleValueDataCount is:", e.count());
        maxSampleValueType = e.type();
        log(" MaxSampleValueDataType is:", maxSampleValueType);
        maxSampleValue = firstListValue(e, "The MaxSampleValue list", true, maxSampleValueOffset,
                                        " MaxSampleValueDataOffset is:");
        log(" MaxSampleValue is:", maxSampleValue);
        break;
      case 284:
        planarConfiguration = clampToInt(e.oneValue());
        log(" Planar Configuration is:", planarConfiguration);
        break;
      case 322:
        tileWidth = clampToInt(e.oneValue());
        log(" TileWidth is:", e.oneValue(), ii ? 45 : 47);
        break;
      case 323:
        tileLength = clampToInt(e.oneValue());
        log(" TileLength is:", e.oneValue());
        break;
      case 324:
        tileOffsetsValue = e.locationValue();
        log(" TileOffsets is:", tileOffsetsValue, ii ? 46 : 47);
        tileOffsetsCount = clampToInt(e.count());
        log(" NumberTileOffsets is:", e.count());
        tileOffsetsType = e.type();
        log(" TileOffsetsDataType is:", tileOffsetsType, ii ? 46 : 47);
        break;
      case 325:
        tileByteCountsValue = e.locationValue();
        tileByteCountsType = e.type();
        log(" TileByteCount in decimal is:", tileByteCountsValue, ii ? 46 : 47);
        tileByteCountsCount = clampToInt(e.count());
        log(" NumberTileByteCounts is:", e.count(), ii ? 46 : 47);
        break;
      case 339:
        if (bigEndian) {
          sampleFormat = clampToInt(e.oneValue());
          log(" Sample Format is:", sampleFormat, 50);
        }
        break;
      case 33550:
        // Pixel scale and transformation exclude each other: of tags 33550 and 34264, the one that
        // comes later in the directory sets the flag.
        transformationPresent = 0;
        geoTiffTag(e, pixelScaleCount, pixelScaleType, pixelScaleOffset);
        break;
      case 33922:
        geoTiffTag(e, tiepointCount, tiepointType, tiepointOffset);
        break;
      case 34264:
        transformationPresent = 1;
        pixelScaleCount = 0;
        geoTiffTag(e, transformationCount, transformationType, transformationOffset);
        break;
      case 34735:
        geoKeyDirectoryPresent = 1;
        geoTiffTag(e, geoKeyDirectoryCount, geoKeyDirectoryType, geoKeyDirectoryOffset);
        break;
      case 34736:
        geoTiffTag(e, geoDoubleParamsCount, geoDoubleParamsType, geoDoubleParamsOffset);
        break;
      case 34737:
        geoTiffTag(e, geoAsciiParamsCount, geoAsciiParamsType, geoAsciiParamsOffset);
        break;
      default:
        break;
    }
  }
  // RowsPerStrip above ImageLength (2^32 - 1 is common) means one strip.
  if (imageLength > 0 && rawRowsPerStrip > uint32_t(imageLength)) rowsPerStrip = imageLength;
  finishDirectory();
}

// Completes and checks the fields after the loop over the tags. The checks go on after a refusal;
// since the first reason is kept, their order decides which one is reported.
void TIFF_HEADER::finishDirectory() {
  // A RowsPerStrip of 0 is taken as one strip that holds the whole image. Its byte count is worked
  // out: 100 rows of 200 pixels with 3 samples of 8 bits give 100 x 200 x 3 x 1 = 60000.
  if (rowsPerStrip == 0) {
    rowsPerStrip = imageLength;
    stripByteCountsCount = 1;
    stripOffsetsCount = 1;
    // In floating point: the product of four file values may not fit 64 bits.
    const long double bytes = (long double)imageLength * imageWidth * bitsPerSampleCount *
                              (bitsPerSample / 8);
    stripByteCountsValue = uint32_t(std::clamp<long double>(bytes, 0, UINT32_MAX));
  }

  if (imageWidth <= 0 || imageLength <= 0) refuse("The image has no width or no length.");
  if (isTiled()) {
    if (tileLength == 0) refuse("The file has TileWidth without TileLength.");
    if (tileWidth == 0) refuse("The file has TileLength without TileWidth.");
    if (tileOffsetsCount == 0) refuse("The file has no TileOffsets.");
    // More byte counts than offsets are accepted; with fewer, some tile would have an offset but
    // no length.
    if (tileByteCountsCount < tileOffsetsCount) refuse("The file has fewer TileByteCounts than TileOffsets.");
    checkListInFile("The TileOffsets list", tileOffsetsCount, tileOffsetsType, tileOffsetsValue);
    checkListInFile("The TileByteCounts list", tileByteCountsCount, tileByteCountsType, tileByteCountsValue);
  } else {
    if (stripOffsetsCount == 0) refuse("The file has no StripOffsets.");
    if (stripByteCountsCount < stripOffsetsCount)
      refuse("The file has fewer StripByteCounts than StripOffsets.");
    checkListInFile("The StripOffsets list", stripOffsetsCount, stripOffsetsType, stripOffsetsValue);
    checkListInFile("The StripByteCounts list", stripByteCountsCount, stripByteCountsType,
                    stripByteCountsValue);
  }
  if (geoKeyDirectoryPresent) {
    // Four SHORTs make a group, and the directory's own header takes one of the slots: 404 SHORTs
    // are 101 groups and are refused.
    if (geoKeyDirectoryCount / 4 > tableSlots) refuse("The GeoKey directory holds more than 100 keys.");
    checkListInFile("The GeoKey directory", geoKeyDirectoryCount, shortType, geoKeyDirectoryOffset);
    // Every value the georeference step reads is 8 bytes, whatever the type says.
    checkListInFile("The ModelPixelScale values", pixelScaleCount, 12, pixelScaleOffset);
    checkListInFile("The ModelTiepoint values", tiepointCount, 12, tiepointOffset);
    checkListInFile("The ModelTransformation values", transformationCount, 12, transformationOffset);
  }

  // A refused directory gets no tables, so counts that failed a check do not decide the size of an
  // allocation. The tables start as zeros and are not filled here.
  if (!refused()) {
    if (isTiled()) {
      tileOffsets = new uint32_t[size_t(std::max(1, tileOffsetsCount))]();
      tileByteCounts = new uint32_t[size_t(std::max(1, tileByteCountsCount))]();
    } else {
      stripOffsets = new uint32_t[size_t(std::max(1, stripOffsetsCount))]();
      stripByteCounts = new uint32_t[size_t(std::max(1, stripByteCountsCount))]();
    }
  }
  tiffLog(" ");
}

// Refuses a list that runs past the end of the file: 1000 LONGs at offset 50000 need 54000 bytes.
// Count and size are multiplied in 64 bits, so the product of an int count does not overflow.
void TIFF_HEADER::checkListInFile(const char* what, int64_t count, int fieldType, uint32_t offset) {
  const int64_t bytes = count * fieldTypeSize(fieldType);
  if (count <= 1 || bytes <= 4) return;  // the values sit in the entry itself
  if (int64_t(offset) + bytes > fileSize) refuse(std::string(what) + " lies beyond the end of the file.");
}

int TIFF_HEADER::readFirstValueII(const char* path, int fieldType, uint32_t offset) {
  return readFirstValue(path, fieldType, offset, false);
}
int TIFF_HEADER::readFirstValueMM(const char* path, int fieldType, uint32_t offset) {
  return readFirstValue(path, fieldType, offset, true);
}
int TIFF_HEADER::readMaxSampleValue(const char* path, int fieldType, uint32_t offset) {
  return readFirstValue(path, fieldType, offset, true);
}

// Reads the first value of a list stored outside its entry. A type other than SHORT or LONG gives
// 0 with a log line but no refusal, while a position beyond the end refuses the file.
int TIFF_HEADER::readFirstValue(const char* path, int fieldType, uint32_t offset, bool bigEndian) {
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) tiffLog("could not open inputFile");
  if (fieldType != shortType && fieldType != longType) {
    tiffLog("Switch Error");
    return 0;
  }
  unsigned char b[4];
  const size_t n = fieldType == shortType ? 2 : 4;
  if (in.is_open() && !readExact(in, offset, b, n)) {
    refuse("A value list lies beyond the end of the file.");
    return 0;
  }
  if (n == 2) return bigEndian ? utilities.combineTwoBytes(b[1], b[0]) : utilities.combineTwoBytes(b[0], b[1]);
  return clampToInt(bigEndian ? utilities.combineFourBytes(b[3], b[2], b[1], b[0])
                              : utilities.combineFourBytes(b[0], b[1], b[2], b[3]));
}

int64_t TIFF_HEADER::getFileSize(const char* path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in.is_open()) {
    tiffLog("Unable to open file");
    return 0;
  }
  return int64_t(in.tellg());
}

// ---- GeoTIFF data -----------------------------------------------------------

double* TIFF_HEADER::readDoubles(const char* path, uint32_t offset, int count, bool bigEndian) {
  // The caller owns the array returned and frees it with delete[]. It has at least one element and
  // starts as zeros, so the first can be read after a count of 0 or a failed open.
  const size_t n = size_t(std::max(0, count));
  double* values = new double[std::max<size_t>(n, 1)]();
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) {
    tiffLog("could not open rFile");
    return values;
  }
  std::vector<unsigned char> raw(n * 8);
  readExact(in, offset, raw.data(), raw.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char* b = raw.data() + 8 * i;
    // Reversed into the order of a little-endian machine, then copied by memcpy, since the bytes
    // need not be aligned for a double.
    if (bigEndian) std::reverse(b, b + 8);
    std::memcpy(&values[i], b, 8);
  }
  return values;
}

double TIFF_HEADER::readPixelScaleX(const char* path, unsigned char bigEndian) {
  double* v = readDoubles(path, pixelScaleOffset, 1, bigEndian);
  const double scale = v[0];
  delete[] v;
  session().setPixelScaleX(scale);
  tiffLog(" XScale is:  " + FloatToStr(scale));
  return scale;
}

double TIFF_HEADER::readPixelScaleY(const char* path, unsigned char bigEndian) {
  // The Y scale is the second double of the list, 8 bytes after the X scale: with a list at 300 it
  // is read at 308.
  double* v = readDoubles(path, pixelScaleOffset + 8u, 1, bigEndian);
  const double scale = v[0];
  delete[] v;
  session().setPixelScaleY(scale);
  tiffLog(" YScale is:  " + FloatToStr(scale));
  tiffLog(" ");
  return scale;
}

double* TIFF_HEADER::readTiepoints(const char* path, unsigned char bigEndian) {
  delete[] tiepoints;
  tiepoints = readDoubles(path, tiepointOffset, tiepointCount, bigEndian);
  for (int i = 0; i < tiepointCount; ++i)
    tiffLog(" Tiepoint[" + std::to_string(i) + "] is:  " + FloatToStr(tiepoints[i]));
  tiffLog(" ");
  return tiepoints;
}

double* TIFF_HEADER::readTransformation(const char* path, unsigned char bigEndian) {
  delete[] transformation;
  transformation = readDoubles(path, transformationOffset, transformationCount, bigEndian);
  for (int i = 0; i < transformationCount; ++i)
    tiffLog(" affine[" + std::to_string(i) + "] is:  " + FloatToStr(transformation[i]));
  session().copyModelTransformation(transformation, transformationCount);
  session().setModelTransformationHeld(true);
  tiffLog(" ");
  return transformation;
}

// Keeps each group of the GeoKey directory in geoKeys in little-endian order, and builds in the
// session's buffer a copy without the keys that point to the other two GeoKey tags. findGeoKeys
// needs this to have run.
void TIFF_HEADER::readGeoKeyDirectory(const char* path, unsigned char bigEndian) {
  releaseGeoKeys();
  // Four SHORTs a group: a count of 20 gives 5, the directory's header and four keys. The clamp
  // keeps g within the slots of geoKeys.
  geoKeyGroupCount = std::clamp(geoKeyDirectoryCount / 4, 0, tableSlots);
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) tiffLog("could not open rFile");
  std::vector<unsigned char> raw(size_t(geoKeyGroupCount) * 8);
  readExact(in, geoKeyDirectoryOffset, raw.data(), raw.size());

  session().allocateGeoKeyBuffer(geoKeyGroupCount * 8);
  unsigned char* buffer = session().geoKeyBuffer;
  size_t written = 0;
  for (int g = 0; g < geoKeyGroupCount; ++g) {
    GEOTIFF_TAGS* key = new GEOTIFF_TAGS;
    geoKeys[g] = key;
    // k ^ 1 swaps neighbouring bytes, so each SHORT of an MM file turns little-endian: 0C 00
    // becomes 00 0C, key 3072.
    for (int k = 0; k < 8; ++k) key->bytes[bigEndian ? (k ^ 1) : k] = raw[size_t(g) * 8 + size_t(k)];
    const int location = word(key->bytes + 2);
    // Keys whose values live in GeoAsciiParamsTag or GeoDoubleParamsTag are
    // left out: the buffer is written back without those tags.
    if (g > 0 && (location == 34737 || location == 34736)) {
      // The header group counts the keys in bytes 6 and 7, so each one left out lowers it, both in
      // geoKeys[0] and in the buffer: 4 becomes 3. At 0 it stays 0 and does not wrap to 65535.
      const uint16_t keys = word(geoKeys[0]->bytes + 6);
      const uint16_t lowered = keys > 0 ? uint16_t(keys - 1) : 0;
      geoKeys[0]->bytes[6] = uint8_t(lowered & 255);
      geoKeys[0]->bytes[7] = uint8_t(lowered >> 8);
      if (buffer != nullptr) std::memcpy(buffer + 6, geoKeys[0]->bytes + 6, 2);
      session().geoKeyBufferSize -= 8;
    } else if (buffer != nullptr) {
      // written falls behind g once a key is left out, so the kept groups stay next to one
      // another: with group 2 skipped, group 3 goes to byte 16.
      std::memcpy(buffer + written, key->bytes, 8);
      written += 8;
    }
  }
}

int TIFF_HEADER::findGeoKeys() {
  // Stays 11111 when the directory has no key 3072 of its own; modelType, by contrast, keeps its
  // former value when there is no key 1024.
  projectedCsType = 11111;
  for (int g = 0; g < geoKeyGroupCount; ++g) {
    const unsigned char* b = geoKeys[g]->bytes;
    // A key whose value sits in another tag has no code of its own here.
    if (g == 0 || word(b + 2) != 0) continue;
    const int keyId = word(b);
    const int value = word(b + 6);
    if (keyId == 3072) {
      projectedCsType = value;
      tiffLog(" ProjectedTypeCSGeoKey is: " + std::to_string(value));
      tiffLog(" ");
    } else if (keyId == 1024) {
      modelType = value;
      tiffLog(" Model Type Code is: " + std::to_string(value));
      tiffLog(" ");
    }
  }
  // The number of groups read, the header group included, not the number of keys recognised.
  return geoKeyGroupCount;
}

// ---- Release ------------------------------------------------------------------

void TIFF_HEADER::releaseEntries() {
  // The loop variable is a reference, so the slot itself becomes nullptr and a second release does
  // nothing. entryCount is left as it is, so interpretTags must not run again before
  // readIdfEntries.
  for (TIF_IDF_TAGS*& entry : entries) {
    delete entry;
    entry = nullptr;
  }
}

// geoKeyGroupCount stays as it is, so findGeoKeys must not be called after this until the keys are
// read again.
void TIFF_HEADER::releaseGeoKeys() {
  for (GEOTIFF_TAGS*& key : geoKeys) {
    delete key;
    key = nullptr;
  }
}

// Frees one of the two georeference arrays by the flag, the transformation for 1 and the tiepoints
// otherwise; the other stays until the destructor. isTiled must answer as it did in
// finishDirectory, because it decides which tables are freed.
void TIFF_HEADER::releaseAll(unsigned char transformationFlag) {
  releaseEntries();
  if (isTiled()) {
    releaseTileArrays();
  } else {
    releaseStripArrays();
  }
  if (geoKeyDirectoryCount > 0) releaseGeoKeys();
  if (transformationFlag == 1) {
    delete[] transformation;
    transformation = nullptr;
  } else {
    delete[] tiepoints;
    tiepoints = nullptr;
  }
}

void TIFF_HEADER::releaseTileArrays() {
  releaseEntries();
  delete[] tileOffsets;
  delete[] tileByteCounts;
  tileOffsets = nullptr;
  tileByteCounts = nullptr;
}

void TIFF_HEADER::releaseEntriesAndStrips() {
  releaseEntries();
  releaseStripArrays();
}

// With the pointers at nullptr the destructor can call this again after releaseAll.
void TIFF_HEADER::releaseStripArrays() {
  delete[] stripOffsets;
  delete[] stripByteCounts;
  stripOffsets = nullptr;
  stripByteCounts = nullptr;
}
