// The location table readers and the eight-bit strip and tile readers,
// called directly with tables over plain data files.
#include <gtest/gtest.h>

#include "TiffFixtures.h"
#include "session/AllocationManager.h"
#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/RGBForm.h"
#include "raster/tiff/GetGeotifI8Data.h"
#include "support/Harness.h"

namespace {

// The order of these names is also the index into the labels array in ReadByTypeCountAndByteOrder,
// so the two must change together.
enum Table { StripOffsets, TileOffsets, StripByteCounts, TileByteCounts };

// Sends one set of arguments to the reader method for the chosen table and byte order. The offset
// readers take count, value, type, while the byte count readers take type, value, count; a mix-up
// would still compile, because the integers convert silently. rows and rowsPerStrip reach only the
// strip offset readers.
void readTable(GET_GEOTIF_I8_DATA& reader, Table which, bool mm, int rows, int rowsPerStrip,
               int count, uint32_t value, int type, uint32_t* table, const char* path) {
  switch (which) {
    case StripOffsets:
      if (mm) reader.readStripOffsetsMM(rows, rowsPerStrip, count, value, type, table, path);
      else reader.readStripOffsetsII(rows, rowsPerStrip, count, value, type, table, path);
      break;
    case TileOffsets:
      if (mm) reader.readTileOffsetsMM(count, value, type, table, path);
      else reader.readTileOffsetsII(count, value, type, table, path);
      break;
    case StripByteCounts:
      if (mm) reader.readStripByteCountsMM(type, value, count, table, path);
      else reader.readStripByteCountsII(type, value, count, table, path);
      break;
    case TileByteCounts:
      if (mm) reader.readTileByteCountsMM(type, value, count, table, path);
      else reader.readTileByteCountsII(type, value, count, table, path);
      break;
  }
}

// A band array of rows + 1 rows, the last a guard row of 0xEE.
struct GuardedBand {
  int rows, columns;
  unsigned char** band;
  // Every row gets the fill, not just the guard row, so rows a reader skipped can be told from
  // rows it wrote. guardIntact compares with 0xEE, so it only makes sense with the default fill.
  GuardedBand(int r, int c, unsigned char fill = 0xEE) : rows(r), columns(c) {
    AllocationManager m;
    band = m.allocateByteRows(nullptr, r + 1, c);
    for (int i = 0; i <= r; ++i) std::fill(band[i], band[i] + c, fill);
  }
  // The row count must match the r + 1 rows allocated in the constructor, guard row included.
  ~GuardedBand() { AllocationManager().freeByteRows(band, rows + 1); }
  bool guardIntact() const {
    return std::all_of(band[rows], band[rows] + columns, [](unsigned char v) { return v == 0xEE; });
  }
};

// Hands back the image's own bitmap, so a test can look at what a reader drew through the form.
// The format is set while the bitmap is 0 x 0, so no pixels of an earlier test are carried over
// into the new format.
TBitmap* windowBitmap(TImage* image, TPixelFormat format, int width, int height) {
  TBitmap* bitmap = image->Picture()->Bitmap();
  bitmap->setSize(0, 0);
  bitmap->setPixelFormat(format);
  bitmap->setSize(width, height);
  return bitmap;
}

}  // namespace

TEST(LocationTables, ReadByTypeCountAndByteOrder) {
  Harness h;
  const std::string path = h.tempPath("tables.bin");
  // Sixteen zero bytes put the first data byte at offset 16, the value most list cases pass as
  // their offset.
  std::vector<uint8_t> file(16, 0);
  // The bytes sit at offsets 16 to 25. As SHORTs from 16 they read 0x0201 = 513 in II order and
  // 0x0102 = 258 in MM order. As MM LONGs from 18 they read 0x03040506 and 0x00000102 = 258.
  for (uint8_t b : {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x00, 0x00, 0x01, 0x02}) file.push_back(b);
  writeBytes(path, file);
  const char* labels[] = {" StripOffsetsDataType is:                      ",
                          " TileOffsetsDataType is:                      ",
                          " StripByteCountDataType is:                    ",
                          " TileByteCountDataType is:                    "};
  struct Case {
    const char* name;
    Table which;
    bool mm;
    int count;
    // Either the file offset of a list or, when the values fit in the entry's four bytes, the
    // values themselves.
    uint32_t value;
    int type;
    std::vector<uint32_t> entries;  // expected; 77 = left as it was
    // The line expected last in the log, after the type line; null when the type line is itself
    // the last.
    const char* extraLine;
  };
  // The SHORT pair case needs no file access: in 0x00090007 the low half, 7, is the first entry
  // and the high half, 9, the second. With count 0 the outcome depends on the method: some store
  // the value passed in, others log an error and leave the table alone.
  const Case cases[] = {
      {"SHORT list II", StripByteCounts, false, 3, 16, 3, {513, 1027, 1541}, nullptr},
      {"SHORT list MM", StripByteCounts, true, 3, 16, 3, {258, 772, 1286}, nullptr},
      {"LONG list MM", TileByteCounts, true, 2, 18, 4, {0x03040506u, 258}, nullptr},
      {"LONG list II", TileOffsets, false, 2, 16, 4, {0x04030201u, 0x00000605u}, nullptr},
      {"one LONG is the value", StripOffsets, false, 1, 1234, 4, {1234, 77}, nullptr},
      {"one SHORT is the value", StripByteCounts, true, 1, 99, 3, {99, 77}, nullptr},
      {"SHORT pair held in the entry", TileByteCounts, false, 2, 0x00090007u, 3, {7, 9}, nullptr},
      {"MM offsets of value 0: byte 8", StripOffsets, true, 1, 0, 4, {8, 77}, nullptr},
      {"tile offsets of value 0: byte 8", TileOffsets, false, 1, 0, 4, {8, 77}, nullptr},
      {"II strip offsets without the tag", StripOffsets, false, 0, 0, 0, {77, 77}, "Switch Error"},
      {"II byte counts without the tag", StripByteCounts, false, 0, 5, 0, {77, 77}, "Switch Error"},
      {"MM byte counts without the tag", StripByteCounts, true, 0, 55, 0, {55, 77}, nullptr},
      {"tile byte counts without the tag", TileByteCounts, false, 0, 56, 0, {56, 77}, nullptr},
      {"RATIONAL", StripOffsets, false, 2, 16, 5, {77, 77}, "Switch Error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainWindow->Memo1->Clear();
    // Filling with 77 makes an entry the reader never wrote show up in the comparison. The table
    // has at least two entries, so a write past a single value is seen as well.
    std::vector<uint32_t> table(std::max<size_t>(c.entries.size(), 2), 77);
    GET_GEOTIF_I8_DATA reader;
    // With rowsPerStrip 0 the strip offset readers log no strip count line, which keeps the type
    // line at the position checked below.
    readTable(reader, c.which, c.mm, 1, 0, c.count, c.value, c.type, table.data(), path.c_str());
    table.resize(c.entries.size());
    EXPECT_EQ(table, c.entries);
    const auto log = h.log();
    ASSERT_FALSE(log.empty());
    const bool switchError = c.extraLine != nullptr;
    // An error line follows the type line, so the type line is then the last but one.
    EXPECT_EQ(log[log.size() - (switchError ? 2 : 1)], labels[c.which] + std::to_string(c.type));
    if (switchError) {
      EXPECT_EQ(log.back(), c.extraLine);
    }
  }
}

TEST(LocationTables, StripCountCheck) {
  Harness h;
  const std::string path = h.tempPath("offsets.bin");
  writeBytes(path, std::vector<uint8_t>(64, 0));
  // 100 rows at 16 per strip need 7 strips: 6 strips reach only row 96, and 7 reach 112. With four
  // planes the same image needs 4 * 7 = 28, so a count of 7 is an error there. A rowsPerStrip of 0
  // gives nothing to divide by, and no check line is expected.
  struct Case {
    int rows, rowsPerStrip, count, planes;
    const char* line;
  };
  const char* const ok = " NumberStripOffsets Check                      OK";
  // A planar file of four samples holds four planes of strips.
  const Case cases[] = {{100, 16, 7, 1, ok},  {100, 16, 6, 1, "Strip Offset Error"}, {100, 0, 7, 1, nullptr},
                        {100, 16, 28, 4, ok}, {100, 16, 7, 4, "Strip Offset Error"}};
  for (const Case& c : cases) {
    MainWindow->Memo1->Clear();
    std::vector<uint32_t> table(size_t(c.count));
    GET_GEOTIF_I8_DATA reader;
    reader.readStripOffsetsII(c.rows, c.rowsPerStrip, c.count, 8, 4, table.data(), path.c_str(), c.planes);
    const auto log = h.log();
    // The type line is logged in each case. The check line, when there is one, comes before it,
    // which is why it is looked for at the front.
    ASSERT_EQ(log.size(), c.line ? 2u : 1u);
    if (c.line) {
      EXPECT_EQ(log.front(), c.line);
    }
  }
}

TEST(StripReaders, ChunkyStripsPlaceSamplesAndStopAtTheLastRow) {
  Harness h;
  const std::string path = h.tempPath("chunky.bin");
  // Strips 0 to 5 fill rows 0 to 95, which leaves rows 96 to 99 for strip 6. Its data still holds
  // 16 rows, so a reader that trusted the byte count alone would run into the guard row.
  const int columns = 2, rows = 100, rowsPerStrip = 16, strips = 7;
  // Every pixel 10, 20, 30 (RGB) or 1, 2, 3, 4; each strip holds 16 full rows.
  std::vector<uint8_t> rgb, four;
  for (int i = 0; i < strips * rowsPerStrip * columns; ++i) {
    rgb.insert(rgb.end(), {10, 20, 30});
    four.insert(four.end(), {1, 2, 3, 4});
  }
  // The RGB block takes 7 * 16 * 2 * 3 = 672 bytes, and the four-sample block starts right behind
  // it. That is why fourOffsets adds rgb.size(): its strip 1 begins at 672 + 128 = 800.
  std::vector<uint8_t> file = rgb;
  file.insert(file.end(), four.begin(), four.end());
  writeBytes(path, file);
  std::vector<uint32_t> rgbOffsets, rgbCounts, fourOffsets, fourCounts;
  for (int i = 0; i < strips; ++i) {
    rgbOffsets.push_back(uint32_t(i * rowsPerStrip * columns * 3));
    rgbCounts.push_back(uint32_t(rowsPerStrip * columns * 3));
    fourOffsets.push_back(uint32_t(rgb.size() + size_t(i * rowsPerStrip * columns * 4)));
    fourCounts.push_back(uint32_t(rowsPerStrip * columns * 4));
  }

  GET_GEOTIF_I8_DATA reader;
  GuardedBand b1(rows, columns, 0xEE), b2(rows, columns, 0xEE), b3(rows, columns, 0xEE),
      b4(rows, columns, 0xEE);
  for (int i = 0; i < strips; ++i) {
    // Both readers have the same signature, so a member pointer picks between them; only the final
    // strip goes to the one that stops at the last row.
    auto read = i < strips - 1 ? &GET_GEOTIF_I8_DATA::readChunkyRgb8Strip
                               : &GET_GEOTIF_I8_DATA::readChunkyRgb8LastStrip;
    (reader.*read)(i, b1.band, b2.band, b3.band, rgbOffsets.data(), rgbCounts.data(), rows, columns,
                   rowsPerStrip, path.c_str(), 3);
  }
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      ASSERT_EQ(b3.band[r][c], 10);  // the file's first sample is red, band 3
      ASSERT_EQ(b2.band[r][c], 20);
      ASSERT_EQ(b1.band[r][c], 30);
    }
  EXPECT_TRUE(b1.guardIntact() && b2.guardIntact() && b3.guardIntact());

  // Four-sample pixels go to bands 1 to 4 in file order, unlike RGB, where the first sample goes
  // to band 3. The bands still hold the RGB values, so 1 to 4 can only come from this pass.
  for (int i = 0; i < strips; ++i) {
    auto read = i < strips - 1 ? &GET_GEOTIF_I8_DATA::readChunky4Band8Strip
                               : &GET_GEOTIF_I8_DATA::readChunky4Band8LastStrip;
    (reader.*read)(i, b1.band, b2.band, b3.band, b4.band, fourOffsets.data(), fourCounts.data(), rows,
                   columns, rowsPerStrip, path.c_str());
  }
  // Row 99, column 1 is the last pixel of the image: the fourth row of the last strip.
  EXPECT_EQ(b1.band[99][1], 1);
  EXPECT_EQ(b2.band[99][1], 2);
  EXPECT_EQ(b3.band[99][1], 3);
  EXPECT_EQ(b4.band[99][1], 4);
  EXPECT_TRUE(b4.guardIntact());

  // One strip whose byte count holds two of three rows: only those two.
  GuardedBand one1(3, columns), one2(3, columns), one3(3, columns);
  // Two rows of 2 pixels at 3 bytes make 12 bytes. The file goes on with more RGB pixels after
  // them, so a reader that ignored the count would put 10 into row 2 instead of leaving 0xEE.
  const uint32_t twoRows = 2 * columns * 3;
  reader.readChunkyRgb8LastStrip(0, one1.band, one2.band, one3.band, rgbOffsets.data(), &twoRows, 3,
                                 columns, 3, path.c_str());
  EXPECT_EQ(one3.band[1][1], 10);
  EXPECT_EQ(one3.band[2][0], 0xEE);
  EXPECT_TRUE(one3.guardIntact());
}

TEST(StripReaders, RgbWindowByteOrderFollowsReverseBandOrder) {
  Harness h;
  const std::string path = h.tempPath("rgb.bin");
  std::vector<uint8_t> file;
  for (int i = 0; i < 4; ++i) file.insert(file.end(), {10, 20, 30});
  writeBytes(path, file);
  // One row of two pixels is 6 bytes, so each strip is one row: the first goes through the
  // ordinary reader, the second through the last-strip reader.
  const uint32_t offsets[] = {0, 6}, counts[] = {6, 6};
  for (bool reverse : {false, true}) {
    MainWindow->reverseBandOrder->setChecked(reverse);
    TBitmap* bitmap = windowBitmap(RGBForm->Image1, pf24bit, 2, 2);
    GET_GEOTIF_I8_DATA reader;
    // The band arrays are null because the result of these calls is looked at only in the form's
    // bitmap.
    reader.showChunkyRgb8Strip(0, nullptr, nullptr, nullptr, offsets, counts, 2, 2, 1, path.c_str(), RGBForm);
    reader.showChunkyRgb8LastStrip(1, nullptr, nullptr, nullptr, offsets, counts, 2, 2, 1, path.c_str(),
                                   RGBForm);
    for (int r = 0; r < 2; ++r) {
      // pixel takes the column first, then the row. The file's first sample, 10, shows as red by
      // default and as blue when the box is checked; the middle sample stays green either way.
      const TColor pixel = bitmap->pixel(1, r);
      EXPECT_EQ(GetRValue(pixel), reverse ? 30 : 10) << "row " << r;
      EXPECT_EQ(GetGValue(pixel), 20);
      EXPECT_EQ(GetBValue(pixel), reverse ? 10 : 30);
    }
  }
}

TEST(StripReaders, GrayWindowAndRowByRowReaders) {
  Harness h;
  const std::string path = h.tempPath("gray.bin");
  writeBytes(path, std::vector<uint8_t>(64, 77));
  const int rows = 5, columns = 3, rowsPerStrip = 2;
  // The last strip has only row 4 to fill, 3 bytes. Its count of 40 still lies inside the 64-byte
  // file, so all the surplus bytes are 77 and would be visible if they were written.
  const uint32_t offsets[] = {0, 6, 12}, counts[] = {6, 6, 40};  // the last count overshoots
  for (TPixelFormat format : {pf8bit, pf24bit}) {
    // One row more than the image has, cleared to 0 below, serves as the guard row of the bitmap.
    TBitmap* bitmap = windowBitmap(ImageForm->Image1, format, columns, rows + 1);
    std::fill(bitmap->ScanLine(rows), bitmap->ScanLine(rows) + bitmap->bytesPerLine(), 0);
    GET_GEOTIF_I8_DATA reader;
    reader.showGray8Strip(0, nullptr, offsets, counts, rows, columns, rowsPerStrip, path.c_str(), ImageForm);
    reader.showGray8Strip(1, nullptr, offsets, counts, rows, columns, rowsPerStrip, path.c_str(), ImageForm);
    reader.showGray8LastStrip(2, nullptr, offsets, counts, rows, columns, rowsPerStrip, path.c_str(),
                              ImageForm);
    // In a 24-bit bitmap the gray value must appear in all three bytes of a pixel.
    const int bytes = format == pf8bit ? 1 : 3;
    for (int r = 0; r < rows; ++r)
      for (int k = 0; k < columns * bytes; ++k) ASSERT_EQ(bitmap->ScanLine(r)[k], 77);
    EXPECT_NE(bitmap->ScanLine(rows)[0], 77);  // the row below the image is not written
  }

  GuardedBand band(rows, columns);
  GET_GEOTIF_I8_DATA reader;
  // rowCounter runs on from call to call, so it has to start at 0 before the first strip. Two
  // strips of two rows bring it to 4, and the last-strip reader sets it back to 0 for the next
  // image.
  reader.resetRowCounter();
  reader.readGray8Strip(0, band.band, offsets, counts, rows, columns, rowsPerStrip, path.c_str());
  reader.readGray8Strip(1, band.band, offsets, counts, rows, columns, rowsPerStrip, path.c_str());
  EXPECT_EQ(reader.rowCounter, 4);
  reader.readGray8LastStrip(2, band.band, offsets, counts, rows, columns, rowsPerStrip, path.c_str());
  EXPECT_EQ(reader.rowCounter, 0);
  EXPECT_EQ(band.band[4][2], 77);
  EXPECT_TRUE(band.guardIntact());
}

TEST(StripReaders, BytesTheFileDoesNotHoldReadAsZero) {
  Harness h;
  const std::string path = h.tempPath("short.bin");
  writeBytes(path, std::vector<uint8_t>(10, 9));
  // From offset 4 the 10-byte file has 6 bytes left. In rows of 5 these fill row 0 and the first
  // byte of row 1, so [1][1] is the first zero. The 0xEE fill proves that the zeros were written.
  const uint32_t offsets[] = {4}, counts[] = {1000};
  GuardedBand band(4, 5, 0xEE), g(4, 5), b(4, 5);
  GET_GEOTIF_I8_DATA reader;
  reader.resetRowCounter();
  reader.readGray8LastStrip(0, band.band, offsets, counts, 4, 5, 4, path.c_str());
  EXPECT_EQ(band.band[0][4], 9);
  EXPECT_EQ(band.band[1][0], 9);
  EXPECT_EQ(band.band[1][1], 0);
  EXPECT_EQ(band.band[3][4], 0);
  // The same 6 bytes are two RGB pixels here, so column 2 of row 0 is the first one to read as 0.
  // The band checked is passed third and takes the first sample of each pixel.
  reader.readChunkyRgb8LastStrip(0, b.band, g.band, band.band, offsets, counts, 4, 5, 4, path.c_str());
  EXPECT_EQ(band.band[0][0], 9);
  EXPECT_EQ(band.band[0][2], 0);
  EXPECT_TRUE(band.guardIntact());

  MainWindow->Memo1->Clear();
  // band[0][0] held 9 from the call before, so a 0 afterwards shows that a file that cannot be
  // opened clears the rows instead of leaving old data.
  reader.readChunkyRgb8Strip(0, b.band, g.band, band.band, offsets, counts, 4, 5, 4,
                             h.tempPath("missing.bin").c_str());
  EXPECT_TRUE(h.logContains("Unable to open file"));
  EXPECT_EQ(band.band[0][0], 0);
  // The row-by-row reader reports nothing, and its rows read as 0 too.
  GuardedBand rowByRow(4, 5, 0xEE);
  reader.resetRowCounter();
  // With two rows per strip only rows 0 and 1 are cleared and row 2 keeps its fill. The counter
  // still moves on by 2, so a failed strip does not shift the count for those after it.
  reader.readGray8Strip(0, rowByRow.band, offsets, counts, 4, 5, 2, h.tempPath("missing.bin").c_str());
  EXPECT_EQ(rowByRow.band[0][0], 0);
  EXPECT_EQ(rowByRow.band[1][4], 0);
  EXPECT_EQ(rowByRow.band[2][0], 0xEE);
  EXPECT_EQ(reader.rowCounter, 2);
}

TEST(StripReaders, PlanarStripsOfEachBand) {
  Harness h;
  const std::string path = h.tempPath("planar.bin");
  const int columns = 2, rows = 8, rowsPerStrip = 2;
  std::vector<uint8_t> file;
  std::vector<uint32_t> offsets, counts;
  for (int strip = 0; strip < 12; ++strip) {
    offsets.push_back(uint32_t(file.size()));
    counts.push_back(uint32_t(rowsPerStrip * columns));
    // Each byte names its strip and its place in it: strip 5 holds 50 to 53. The largest value,
    // 113, fits a byte.
    for (int k = 0; k < rowsPerStrip * columns; ++k) file.push_back(uint8_t(strip * 10 + k));
  }
  writeBytes(path, file);
  // n = 12, three bands: band 2 owns strips 4 to 7; strip 5 fills rows 2 and 3.
  GuardedBand band(rows, columns);
  GET_GEOTIF_I8_DATA reader;
  // 12 strips over three bands give 4 per band. Strip 5 is the second of band 2, so its first row
  // is (5 - 4) * 2 = 2, and 53, its fourth byte, lands at [3][1].
  reader.loadPlanarRgb8Strip(5, offsets.data(), counts.data(), rows, columns, rowsPerStrip, path.c_str(),
                             RGBForm, 2, 12, band.band);
  EXPECT_EQ(band.band[2][0], 50);
  EXPECT_EQ(band.band[3][1], 53);
  EXPECT_EQ(band.band[1][0], 0xEE);
  EXPECT_EQ(band.band[4][0], 0xEE);
  // n = 10: band 3 owns strips 6 to 9; its last strip runs to the last row.
  reader.loadPlanarRgb8LastStrip(9, offsets.data(), counts.data(), rows, columns, rowsPerStrip,
                                 path.c_str(), RGBForm, 3, 10, band.band);
  EXPECT_EQ(band.band[6][0], 90);
  EXPECT_EQ(band.band[7][1], 93);
  EXPECT_TRUE(band.guardIntact());
  // A display call for band 2 changes only the green byte.
  TBitmap* bitmap = windowBitmap(RGBForm->Image1, pf24bit, columns, rows);
  // A known value in every byte of row 0 shows whether the display call touches red or blue.
  std::fill(bitmap->ScanLine(0), bitmap->ScanLine(0) + 3 * columns, 0x11);
  // Strip 4 is the first of band 2, so it draws rows 0 and 1; its second byte, 41, belongs to
  // column 1.
  reader.showPlanarRgb8Strip(4, offsets.data(), counts.data(), rows, columns, rowsPerStrip, path.c_str(),
                             RGBForm, 2, 12);
  EXPECT_EQ(GetGValue(bitmap->pixel(1, 0)), 41);
  EXPECT_EQ(GetRValue(bitmap->pixel(1, 0)), 0x11);
  EXPECT_EQ(GetBValue(bitmap->pixel(1, 0)), 0x11);

  MainWindow->Memo1->Clear();
  GuardedBand untouched(rows, columns);
  // Band 4 is outside 1 to 3: the call logs an error and leaves the array as it was.
  reader.loadPlanarRgb8Strip(0, offsets.data(), counts.data(), rows, columns, rowsPerStrip, path.c_str(),
                             RGBForm, 4, 12, untouched.band);
  EXPECT_TRUE(h.logContains("Band error"));
  EXPECT_EQ(untouched.band[0][0], 0xEE);
}

TEST(StripReaders, TilesLandInTheirRectangleOfThePaddedDestination) {
  Harness h;
  const std::string path = h.tempPath("tiles.bin");
  std::vector<uint8_t> file;
  for (int k = 0; k < 16; ++k) file.push_back(uint8_t(100 + k));
  writeBytes(path, file);
  // 10 x 7 image, 4 x 4 tiles: 3 across, 2 down, destination 8 x 12.
  const uint32_t offsets[6] = {0, 0, 0, 0, 0, 0}, counts[6] = {16, 16, 16, 16, 16, 16};
  GuardedBand band(8, 12);
  GET_GEOTIF_I8_DATA reader;
  // Tile 5 is tile row 1, column 2 (1 * 3 + 2), so it covers rows 4 to 7 and columns 8 to 11. The
  // image ends at row 6 and column 9; the rest is padding, which the destination must have room
  // for.
  reader.readTile8(5, 1, 2, band.band, offsets, counts, 7, 10, 4, 4, path.c_str());
  EXPECT_EQ(band.band[4][8], 100);
  EXPECT_EQ(band.band[7][11], 115);  // padding columns and rows included
  EXPECT_EQ(band.band[3][8], 0xEE);
  EXPECT_EQ(band.band[4][7], 0xEE);
  EXPECT_TRUE(band.guardIntact());

  TBitmap* bitmap = windowBitmap(ImageForm->Image1, pf24bit, 12, 8);
  // Tile 1 covers rows 0 to 3 and columns 4 to 7. The byte checked is the third one of the pixel
  // at row 3, column 7, the tile's last.
  reader.showTile8(1, 0, 1, offsets, counts, 4, 4, path.c_str(), ImageForm);
  EXPECT_EQ(bitmap->ScanLine(3)[3 * 7 + 2], 115);

  // The tile reader reports a missing file as a message, not a log line, so earlier messages are
  // cleared before counting.
  h.messages.clear();
  reader.readTile8(0, 0, 0, band.band, offsets, counts, 7, 10, 4, 4, h.tempPath("missing.bin").c_str());
  ASSERT_EQ(h.messages.size(), 1u);
  EXPECT_EQ(h.messages[0].text, "Could not open data file");
  EXPECT_EQ(band.band[0][0], 0);  // not what the array held before
  EXPECT_EQ(band.band[3][3], 0);
  // Column 4 belongs to the next tile, so the clearing after a failed open stays within the tile's
  // own 4 x 4 rectangle.
  EXPECT_EQ(band.band[0][4], 0xEE);
}
