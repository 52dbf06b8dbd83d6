// The GeoTIFF file as written, byte by byte where the layout is fixed, and
// as libtiff and GDAL read it back.
#include <gtest/gtest.h>

#include <cstring>

#include "GeoTiffFixture.h"
#include "support/Harness.h"

namespace {

// The caller must make sure that at + 3 is inside the file. Bytes are widened first, since 0x80
// shifted left by 24 as an int would reach the sign bit.
uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
         uint32_t(b[at + 3]) << 24;
}
uint16_t le16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }
double leDouble(const std::vector<uint8_t>& b, size_t at) {
  uint64_t bits = uint64_t(le32(b, at)) | uint64_t(le32(b, at + 4)) << 32;
  double value;
  std::memcpy(&value, &bits, 8);
  return value;
}

// One 12-byte directory entry. `value` holds the data itself when that fits in four bytes,
// otherwise its file offset. A SHORT sits in the low two bytes, so it compares correctly only
// while the upper two are zero.
struct Entry {
  uint16_t tag, type;
  uint32_t count, value;
};

// Bytes 4 to 7 of the header give the directory's offset. There a two-byte count precedes the
// entries, so with the directory at 8 entry 0 starts at 10 and entry 1 at 22.
std::vector<Entry> directory(const std::vector<uint8_t>& b) {
  std::vector<Entry> entries;
  const uint32_t at = le32(b, 4);
  for (int i = 0; i < le16(b, at); ++i) {
    const size_t e = at + 2 + 12 * size_t(i);
    entries.push_back({le16(b, e), le16(b, e + 2), le32(b, e + 4), le32(b, e + 8)});
  }
  return entries;
}

// The pointer goes into `entries` and is valid only while that vector is unchanged; an absent tag
// gives null.
const Entry* findEntry(const std::vector<Entry>& entries, uint16_t tag) {
  for (const Entry& e : entries)
    if (e.tag == tag) return &e;
  return nullptr;
}

bool gray8Pixels(GeoTiffWriter& w, BandArray<unsigned char>& band) {
  return w.writeRows8(band.rowsPointer(), "");
}

}  // namespace

TEST(GeoTiffLayout, SevenByHundredGrayIsLaidOutToTheByte) {
  Harness h;
  const std::string path = h.tempPath("layout.tif");
  GeoTiffSetup s;
  s.rows = 7;
  s.columns = 100;
  BandArray<unsigned char> band(7, 100, [](int y, int x) { return uint8_t(y * 31 + x); });
  ASSERT_TRUE(writeGeoTiff(s, path, [&](GeoTiffWriter& w) { return gray8Pixels(w, band); }));

  const std::vector<uint8_t> b = readBytes(path);
  // Header 8, count 2, 17 entries 204 and next offset 4 end at 218. Two resolutions take 16,
  // BitsPerSample 6, strip tables 8, pixel scale 24, tie point 48 and GeoKeys 32, which puts the
  // pixels at 352; 700 more make 1052.
  ASSERT_EQ(b.size(), 1052u);
  const uint8_t header[8] = {0x49, 0x49, 0x2A, 0, 8, 0, 0, 0};
  EXPECT_EQ(0, std::memcmp(b.data(), header, 8));
  // Types 3, 4, 5 and 12 are SHORT, LONG, RATIONAL and DOUBLE. Rows per strip stays 10 although
  // the picture has 7 rows, so its one strip is 700 bytes.
  const std::vector<Entry> expected = {
      {254, 4, 1, 0},      {256, 3, 1, 100},    {257, 3, 1, 7},      {258, 3, 1, 8},
      {259, 3, 1, 1},      {262, 3, 1, 1},      {273, 4, 1, 352},    {277, 3, 1, 1},
      {278, 4, 1, 10},     {279, 4, 1, 700},    {282, 5, 1, 218},    {283, 5, 1, 226},
      {284, 3, 1, 1},      {296, 3, 1, 2},      {33550, 12, 3, 248}, {33922, 12, 6, 272},
      {34735, 3, 16, 320},
  };
  const std::vector<Entry> entries = directory(b);
  ASSERT_EQ(entries.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("entry " + std::to_string(i + 1));
    EXPECT_EQ(entries[i].tag, expected[i].tag);
    EXPECT_EQ(entries[i].type, expected[i].type);
    EXPECT_EQ(entries[i].count, expected[i].count);
    EXPECT_EQ(entries[i].value, expected[i].value);
  }
  EXPECT_EQ(le32(b, 10 + 12 * 17), 0u) << "next directory";
  EXPECT_EQ(le32(b, 218), 72u);
  EXPECT_EQ(le32(b, 222), 1u);
  EXPECT_EQ(le32(b, 226), 72u);
  EXPECT_EQ(le32(b, 230), 1u);
  // A gray picture keeps its bit depth in the entry, yet the six bytes that RGB uses for three
  // SHORTs stay reserved.
  for (size_t i = 234; i < 240; ++i) EXPECT_EQ(b[i], 0) << "gray BitsPerSample area";
  EXPECT_EQ(le32(b, 240), 352u) << "strip offsets table";
  EXPECT_EQ(le32(b, 244), 700u) << "strip byte counts table";
  EXPECT_EQ(leDouble(b, 248), 30.0);
  EXPECT_EQ(leDouble(b, 256), 30.0);
  // Raster point 0, 0 lies at easting 500000 and northing 4000000. GDAL's transform below has -30
  // because northing falls from row to row.
  const double tiepoint[6] = {0, 0, 0, 500000, 4000000, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(leDouble(b, 272 + 8 * size_t(i)), tiepoint[i]);
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 320, b.begin() + 352), utm17GeoKeys());
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 352, b.end()), band.samples);

  const GdalInfo info = gdalInfo(path);
  ASSERT_TRUE(info.ok) << info.json;
  EXPECT_EQ(info.width, 100);
  EXPECT_EQ(info.height, 7);
  EXPECT_EQ(info.bandTypes, std::vector<std::string>{"Byte"});
  EXPECT_EQ(info.geoTransform, (std::vector<double>{500000, 30, 0, 4000000, 0, -30}));
  EXPECT_EQ(info.epsg, 32617);
  EXPECT_EQ(h.logFrom("Writing TIF file"),
            (std::vector<std::string>{"Writing TIF file", "  ", "Done writing TIF file", "  "}));
}

// Strip tables, directory variants and where the optional tag data goes.
TEST(GeoTiffLayout, DirectoryVariantsPointAtTheirData) {
  Harness h;
  // Strips hold 10 rows: 567 rows make 57 strips, the last of 7. At 1234 x 3 bytes a row, a full
  // strip is 37020 bytes and the last 25914. `fullStrip` stays nominal for shorter pictures: 5
  // rows of 12 bytes give 120 and 60. With GeoKeys there are 17 entries; float and matrix add one
  // each, and leaving out the keys drops one.
  struct Case {
    const char* name;
    int rows, columns, photometric, bits;
    bool floatFlag;
    int tiepointValues, matrixValues;
    bool geoKeys;
    int entryCount, stripCount;
    int64_t fullStrip, lastStrip;
  } cases[] = {
      {"rgb 567 x 1234", 567, 1234, 2, 8, false, 0, 0, true, 17, 57, 37020, 25914},
      {"float 101 x 100", 101, 100, 1, 32, true, 0, 0, true, 18, 11, 4000, 400},
      {"float with matrix", 101, 100, 1, 32, true, 0, 16, true, 19, 11, 4000, 400},
      {"tiepoint array and matrix", 25, 40, 1, 8, false, 12, 16, true, 18, 3, 400, 200},
      {"no GeoKeys", 5, 6, 1, 16, false, 0, 0, false, 16, 1, 120, 60},
      {"wider than SHORT", 2, 70000, 1, 8, false, 0, 0, true, 17, 1, 700000, 140000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = h.tempPath(std::string(c.name) + ".tif");
    GeoTiffSetup s;
    s.rows = c.rows;
    s.columns = c.columns;
    s.photometric = c.photometric;
    s.bitsPerSample = c.bits;
    s.floatFlag = c.floatFlag;
    // Twelve values from 100 to 111, two tie points of six. The writer replaces elements 3 to 5,
    // while element 11 stays 111 and can be checked in the file.
    for (int i = 0; i < c.tiepointValues; ++i) s.tiepoints.push_back(100.0 + i);
    for (int i = 0; i < c.matrixValues; ++i) s.transformation.push_back(i == 15 ? 1.0 : 0.5 * i);
    if (!c.geoKeys) s.geoKeys.clear();
    // Results stay within 0 to 250, so adding a plane number of up to 2 fits a byte, times 200
    // reaches 50,000 and fits 16 bits, and halves are exact as floats.
    auto value = [](int y, int x) { return (y * 7 + x * 3) % 251; };
    BandArray<unsigned char> bytes(c.rows, c.columns, [&](int y, int x) { return uint8_t(value(y, x)); });
    BandArray<uint16_t> words(c.rows, c.columns, [&](int y, int x) { return uint16_t(value(y, x) * 200); });
    // writeIntRows32() takes integer rows, so the float's bits are carried in an int32_t; the
    // float flag makes readers take them as floats again.
    BandArray<int32_t> ints(c.rows, c.columns, [&](int y, int x) {
      const float f = float(value(y, x)) * 0.5f;
      int32_t bits;
      std::memcpy(&bits, &f, 4);
      return bits;
    });
    if (c.photometric == 2)
      writeScratchPlanes(c.rows, c.columns, [&](int p, int y, int x) { return uint8_t(value(y, x) + p); });
    GeoTiffWriter* w = nullptr;
    const bool written = writeGeoTiff(s, path, [&](GeoTiffWriter& writer) {
      if (c.photometric == 2) return writer.writeScratchPlanesRgb();
      if (c.bits == 32) return writer.writeIntRows32("", ints.rowsPointer(), c.rows, c.columns);
      if (c.bits == 16) return writer.writeRows16(words.rowsPointer(), "");
      return writer.writeRows8(bytes.rowsPointer(), "");
    }, &w);
    ASSERT_TRUE(written);
    EXPECT_EQ(w->entryCount, c.entryCount);
    EXPECT_EQ(w->stripCount, c.stripCount);
    EXPECT_EQ(w->fullStripBytes, c.fullStrip);
    EXPECT_EQ(w->lastStripBytes, c.lastStrip);

    const std::vector<uint8_t> b = readBytes(path);
    const std::vector<Entry> entries = directory(b);
    ASSERT_EQ(int(entries.size()), c.entryCount);
    // The first byte after the directory: 218 for 17 entries, 242 for 19.
    const int64_t d = 14 + 12 * int64_t(c.entryCount);
    EXPECT_EQ(findEntry(entries, 282)->value, uint32_t(d));
    // Every strip offset is where that strip's bytes are.
    const Entry* offsets = findEntry(entries, 273);
    const Entry* counts = findEntry(entries, 279);
    ASSERT_EQ(int(offsets->count), c.stripCount);
    // With one strip the entry's value is the strip offset; otherwise it points to a table of
    // four-byte offsets.
    const uint32_t firstStrip = c.stripCount == 1 ? offsets->value : le32(b, offsets->value);
    EXPECT_EQ(firstStrip, uint32_t(w->pixelDataOffset));
    EXPECT_EQ(b.size(), size_t(w->pixelDataOffset + c.rows * (c.fullStrip / 10)));
    if (c.stripCount > 1) {
      // For 57 strips the last table entry is 224 bytes in, and its strip starts 56 x 37020 =
      // 2,073,120 bytes after the first.
      EXPECT_EQ(le32(b, offsets->value + 4 * (c.stripCount - 1)),
                uint32_t(w->pixelDataOffset + (c.stripCount - 1) * c.fullStrip));
      EXPECT_EQ(le32(b, counts->value + 4 * (c.stripCount - 1)), uint32_t(c.lastStrip));
    }
    // The GeoKeys end where the pixels start; no keys, no empty directory.
    const Entry* keys = findEntry(entries, 34735);
    if (c.geoKeys) {
      ASSERT_NE(keys, nullptr);
      EXPECT_EQ(keys->count, 16u);
      EXPECT_EQ(keys->value + 2 * keys->count, uint32_t(w->pixelDataOffset));
    } else {
      EXPECT_EQ(keys, nullptr);
    }

    if (c.photometric == 2) {
      const Entry* bps = findEntry(entries, 258);
      EXPECT_EQ(bps->count, 3u);
      // 218 plus two resolutions of eight bytes; the constant holds because the RGB case has 17
      // entries.
      EXPECT_EQ(bps->value, 234u);
      EXPECT_EQ(std::vector<uint8_t>(b.begin() + 234, b.begin() + 240),
                (std::vector<uint8_t>{8, 0, 8, 0, 8, 0}));
    }
    if (c.floatFlag) {
      const Entry* format = findEntry(entries, 339);
      ASSERT_NE(format, nullptr) << "SampleFormat";
      EXPECT_EQ(format->value, 3u);
      // After the tie points (and the matrix), as the layout fixes it.
      EXPECT_EQ(entries[size_t(c.entryCount - 2)].tag, 339);
    }
    if (c.matrixValues) {
      const Entry* matrix = findEntry(entries, 34264);
      ASSERT_NE(matrix, nullptr);
      EXPECT_EQ(matrix->count, uint32_t(c.matrixValues));
      EXPECT_EQ(leDouble(b, matrix->value + 8 * 15), 1.0);
    }
    if (c.tiepointValues) {
      const Entry* tiepoints = findEntry(entries, 33922);
      EXPECT_EQ(tiepoints->count, uint32_t(c.tiepointValues));
      // Twelve doubles take 96 bytes and the matrix 128. The sum relies on a case with tie points
      // also having a matrix and GeoKeys.
      EXPECT_EQ(keys->value, tiepoints->value + 96 + 128);
      // The writer puts the upper-left corner into elements 3 to 5 of the caller's array.
      EXPECT_EQ(s.tiepoints[3], 500000.0);
      EXPECT_EQ(s.tiepoints[4], 4000000.0);
      EXPECT_EQ(s.tiepoints[5], 0.0);
      EXPECT_EQ(leDouble(b, tiepoints->value + 8 * 3), 500000.0);
      EXPECT_EQ(leDouble(b, tiepoints->value + 8 * 11), 111.0);
    }
    if (c.columns > 65535) {
      EXPECT_EQ(findEntry(entries, 256)->type, 4) << "ImageWidth as LONG";
    }

    const TiffImage tiff = readTiff(path);
    ASSERT_TRUE(tiff.ok);
    EXPECT_EQ(tiff.width, uint32_t(c.columns));
    EXPECT_EQ(tiff.height, uint32_t(c.rows));
    EXPECT_EQ(tiff.strips, uint32_t(c.stripCount));
    EXPECT_EQ(tiff.rowsPerStrip, 10u);
    EXPECT_EQ(tiff.bitsPerSample, c.bits);
    EXPECT_EQ(tiff.samplesPerPixel, c.photometric == 2 ? 3 : 1);
    EXPECT_EQ(tiff.sampleFormat, c.floatFlag ? 3 : 1);
    // The last pixel ends the last strip, so a wrong strip offset or row length shows here. In the
    // RGB case its value is 7661 % 251 = 131, stored as 133 in blue.
    const int y = c.rows - 1, x = c.columns - 1;
    if (c.photometric == 2) {
      EXPECT_EQ(tiff.sample<uint8_t>(y, x, 2), uint8_t(value(y, x) + 2));
    } else if (c.bits == 32) {
      EXPECT_EQ(tiff.sample<float>(y, x), float(value(y, x)) * 0.5f);
    } else if (c.bits == 16) {
      EXPECT_EQ(tiff.sample<uint16_t>(y, x), uint16_t(value(y, x) * 200));
    } else {
      EXPECT_EQ(tiff.sample<uint8_t>(y, x), uint8_t(value(y, x)));
    }
    delete w;
  }
}
