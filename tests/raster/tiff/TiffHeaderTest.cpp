// The header and first directory: values and log lines against what libtiff
// reads from the same files, unusual directories, and damaged files.
#include <gtest/gtest.h>

#include <functional>

#include "ReaderSteps.h"
#include "TiffFixtures.h"
#include "app/MainWindow.h"
#include "support/Harness.h"

namespace {

// Emptied before each case, so that a line found later was not left by an earlier one.
void clearLog() { MainWindow->Memo1->Clear(); }

}  // namespace

// Writes each layout with libtiff, reads it with libtiff and with the reader under test, and
// compares fields and log lines. tagLine() builds the expected lines, so a changed label, padding
// or number fails too.
TEST(TiffHeader, DirectoryAndLogMatchLibTiff) {
  Harness h;
  struct Case {
    const char* name;
    TiffSpec spec;
  };
  // Fields not named keep the defaults, 7 x 5 pixels. Two rows per strip then leave a short last
  // strip (2 + 2 + 1), and 40 x 20 pixels in 16 x 16 tiles need 3 x 2 tiles with padding at the
  // right and bottom.
  const Case cases[] = {
      {"gray rows 1 II", {.rowsPerStrip = 1}},
      {"gray rows 2 MM", {.rowsPerStrip = 2, .bigEndian = true}},
      {"gray one strip, max 200", {.maxSampleValue = 200}},
      {"rgb chunky MM, max 250",
       {.samples = 3, .photometric = 2, .rowsPerStrip = 3, .bigEndian = true, .maxSampleValue = 250}},
      {"rgb planar II", {.samples = 3, .photometric = 2, .planar = 2, .rowsPerStrip = 1}},
      {"rgb planar MM", {.samples = 3, .photometric = 2, .planar = 2, .rowsPerStrip = 2, .bigEndian = true}},
      {"four bands II", {.samples = 4, .photometric = 2, .rowsPerStrip = 2}},
      {"16-bit gray II", {.bits = 16, .rowsPerStrip = 2}},
      {"tiled II", {.width = 40, .height = 20, .tileWidth = 16, .tileLength = 16}},
      {"tiled MM", {.width = 40, .height = 20, .tileWidth = 16, .tileLength = 32, .bigEndian = true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearLog();
    const std::string path = h.tempPath("directory.tif");
    writeWithLibTiff(path, c.spec);
    const LibTiffImage lib = readWithLibTiff(path);
    int order = 0;
    auto header = readDirectory(path, &order);
    // The byte order comes back as the character code of the file's first letter: 77 is 'M' and 73
    // is 'I'.
    ASSERT_EQ(order, lib.bigEndian ? 77 : 73);
    ASSERT_FALSE(header->refused()) << header->refusal();
    const bool mm = lib.bigEndian;
    EXPECT_EQ(header->imageWidth, int(lib.width));
    EXPECT_EQ(header->imageLength, int(lib.height));
    EXPECT_EQ(header->bitsPerSample, lib.bitsPerSample);
    EXPECT_EQ(header->bitsPerSampleCount, lib.samplesPerPixel);
    EXPECT_EQ(header->samplesPerPixel, lib.samplesPerPixel);
    EXPECT_EQ(header->planarConfiguration, lib.planarConfiguration);
    EXPECT_EQ(header->photometricInterpretation, lib.photometric);
    EXPECT_EQ(header->compression, lib.compression);
    // A spec without the tag holds -1, and the header must then report 0.
    EXPECT_EQ(header->maxSampleValue, std::max(c.spec.maxSampleValue, 0));

    EXPECT_TRUE(h.logContains(tagLine(" ImageWidth is:", lib.width)));
    EXPECT_TRUE(h.logContains(tagLine(" ImageLength is:", lib.height)));
    EXPECT_TRUE(h.logContains(tagLine(" BitsPerSampleDataCount is:", lib.samplesPerPixel)));
    EXPECT_TRUE(h.logContains(tagLine(" BitsPerSample is:", lib.bitsPerSample)));
    EXPECT_TRUE(h.logContains(tagLine(" Compression is:", lib.compression)));
    EXPECT_TRUE(h.logContains(tagLine(" PhotometricInterpretation is:", lib.photometric)));
    EXPECT_TRUE(h.logContains(tagLine(" SamplesPerPixel is:", lib.samplesPerPixel)));
    EXPECT_TRUE(h.logContains(tagLine(" Planar Configuration is:", lib.planarConfiguration)));
    EXPECT_TRUE(h.logContains(mm ? " Valid Big Endian TIF file" : " Valid Little Endian TIF file"));
    if (c.spec.maxSampleValue >= 0) {
      EXPECT_TRUE(h.logContains(tagLine(" MaxSampleValue is:", c.spec.maxSampleValue)));
    }

    GET_GEOTIF_I8_DATA reader;
    // The tables come in a second step after the directory; the tile and strip checks below look
    // at the header after it.
    readTables(*header, reader, path, mm);
    if (lib.tileWidth > 0) {
      EXPECT_EQ(header->tileWidth, int(lib.tileWidth));
      EXPECT_EQ(header->tileLength, int(lib.tileLength));
      // This label is padded to 45 columns for little endian files and to 47 for big endian ones.
      EXPECT_TRUE(h.logContains(tagLine(" TileWidth is:", lib.tileWidth, mm ? 47 : 45)));
      EXPECT_TRUE(h.logContains(tagLine(" TileLength is:", lib.tileLength)));
      continue;
    }
    EXPECT_EQ(header->rowsPerStrip, int(lib.rowsPerStrip));
    EXPECT_TRUE(h.logContains(tagLine(" RowsPerStrip is:", lib.rowsPerStrip)));
    // Must hold before the loop indexes the arrays, as a smaller count would let it read past
    // their end. Planar files have separate strips for each band: 5 rows, 1 row per strip and 3
    // bands give 15.
    ASSERT_EQ(header->stripOffsetsCount, int(lib.strips));
    EXPECT_TRUE(h.logContains(tagLine(" NumberStripOffsets is:", lib.strips)));
    // The check line is required for chunky files; planar ones pass with or without it.
    EXPECT_TRUE(h.logContains(" NumberStripOffsets Check                      OK") || lib.planarConfiguration == 2);
    for (uint32_t i = 0; i < lib.strips; ++i) {
      EXPECT_EQ(header->stripOffsets[i], lib.stripOffsets[i]) << "strip " << i;
      EXPECT_EQ(header->stripByteCounts[i], lib.stripByteCounts[i]) << "strip " << i;
    }
  }
}

TEST(TiffHeader, LongValuesAndCountsKeepAllTheirBits) {
  Harness h;
  // 70000 strips of one row: more than 16 bits of strip count.
  const std::string path = h.tempPath("tall.tif");
  // Cut to 16 bits, 70000 would come out as 4464 (70000 - 65536).
  writeWithLibTiff(path, {.width = 1, .height = 70000, .rowsPerStrip = 1});
  auto header = readDirectory(path);
  ASSERT_FALSE(header->refused()) << header->refusal();
  EXPECT_EQ(header->imageLength, 70000);
  EXPECT_EQ(header->stripOffsetsCount, 70000);
  EXPECT_EQ(header->stripByteCountsCount, 70000);

  for (bool mm : {false, true}) {
    SCOPED_TRACE(mm ? "MM" : "II");
    // RowsPerStrip 2^32 - 1: "all rows in one strip".
    rawOneStripGray(mm, 7000, 1, std::vector<uint8_t>(7000, 9), 0xFFFFFFFFu).write(h.tempPath("long.tif"));
    clearLog();
    auto wide = readDirectory(h.tempPath("long.tif"));
    ASSERT_FALSE(wide->refused()) << wide->refusal();
    EXPECT_EQ(wide->imageWidth, 7000);
    // The image has one row, so the header must hold 1, while the log line keeps the number from
    // the file, which would not fit a signed 32-bit int.
    EXPECT_EQ(wide->rowsPerStrip, 1);
    EXPECT_EQ(wide->stripOffsetsValue, 8u);
    EXPECT_TRUE(h.logContains(tagLine(" RowsPerStrip is:", 4294967295LL)));

    RawTiff tiles(mm);
    tiles.addLong(256, 70000);
    tiles.addLong(257, 2);
    tiles.addShort(258, 8);
    tiles.addLong(322, 512);
    tiles.addLong(323, 16);
    tiles.addLong(324, 8);
    // One 8-bit tile of 512 x 16 pixels takes 8192 bytes. No pixel data is written, since only the
    // directory is read here.
    tiles.addLong(325, 8192);
    tiles.write(h.tempPath("tiles.tif"));
    auto tiled = readDirectory(h.tempPath("tiles.tif"));
    EXPECT_EQ(tiled->imageWidth, 70000);
    EXPECT_EQ(tiled->tileWidth, 512);
    EXPECT_EQ(tiled->tileLength, 16);
  }
}

TEST(TiffHeader, UnusualDirectories) {
  Harness h;
  const std::string path = h.tempPath("unusual.tif");
  // One raw file, the test of its header fields, and the log lines it must produce; lines is empty
  // where only the fields matter. The file is a function, so it is built when the loop reaches its
  // case.
  struct Case {
    const char* name;
    std::function<RawTiff()> file;
    std::function<void(const TIFF_HEADER&)> check;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"no RowsPerStrip: one strip of the whole image",
       [] {
         RawTiff r = rawWithShorts(false, {{256, 100}, {257, 200}});
         r.addShorts(258, {8, 8, 8});
         r.addShort(262, 2);
         r.addLong(273, 8);
         r.addLong(279, 5);
         return r;
       },
       [](const TIFF_HEADER& t) {
         EXPECT_EQ(t.rowsPerStrip, 200);
         // 100 x 200 pixels of three one-byte samples make 60000 bytes, expected in place of the 5
         // that the file states.
         EXPECT_EQ(t.stripByteCountsValue, 60000u);
         EXPECT_EQ(t.stripOffsetsCount, 1);
         EXPECT_EQ(t.stripByteCountsCount, 1);
       },
       {}},
      {"BitsPerSample list of three SHORTs",
       [] {
         RawTiff r = rawWithShorts(false, {{256, 4}, {257, 4}});
         // Two filler bytes after the 8-byte header move the list to offset 10, so the expected
         // offset is not just that of the first block.
         r.addData({0, 0});
         r.addShorts(258, {8, 16, 16});  // at offset 10
         return r;
       },
       [](const TIFF_HEADER& t) {
         EXPECT_EQ(t.bitsPerSampleCount, 3);
         EXPECT_EQ(t.bitsPerSampleType, 3);
         EXPECT_EQ(t.bitsPerSampleOffset, 10u);
         EXPECT_EQ(t.bitsPerSample, 8);
       },
       {tagLine(" BitsPerSampleDataCount is:", 3), tagLine(" BitsPerSampleDataType is:", 3),
        tagLine(" BitsPerSampleDataOffset is:", 10), tagLine(" BitsPerSample is:", 8)}},
      {"BitsPerSample pair held in the entry (MM)",
       [] {
         RawTiff r = rawWithShorts(true, {{256, 4}, {257, 4}});
         // Two SHORTs fill the 4-byte value field exactly, so there is no offset to follow and the
         // first value sits in the first two bytes. Read as one LONG, the field would give 1048584
         // instead of 16.
         r.addShorts(258, {16, 8});
         return r;
       },
       [](const TIFF_HEADER& t) {
         EXPECT_EQ(t.bitsPerSampleCount, 2);
         EXPECT_EQ(t.bitsPerSample, 16);
       },
       {}},
      {"MaxSampleValue list II",
       [] {
         RawTiff r = rawWithShorts(false, {{256, 4}, {257, 4}});
         // Three SHORTs take 6 bytes and go to a data block, so the field holds an offset that
         // must be followed to get 1000.
         r.addShorts(281, {1000, 2000, 3000});
         return r;
       },
       [](const TIFF_HEADER& t) {
         EXPECT_EQ(t.maxSampleValueCount, 3);
         EXPECT_EQ(t.maxSampleValue, 1000);
       },
       {tagLine(" MaxSampleValue is:", 1000)}},
      {"MaxSampleValue list MM",
       [] {
         RawTiff r = rawWithShorts(true, {{256, 4}, {257, 4}});
         // The two bytes differ, so a wrong byte order would show: 0x0102 is 258, swapped it is
         // 513.
         r.addShorts(281, {0x0102, 2000, 3000});
         return r;
       },
       [](const TIFF_HEADER& t) { EXPECT_EQ(t.maxSampleValue, 0x0102); },
       {}},
      {"pixel scale then transformation: the transformation wins",
       [] {
         RawTiff r = rawWithShorts(false, {{256, 4}, {257, 4}});
         r.addDoubles(33550, {2, 2, 0});
         r.addDoubles(34264, std::vector<double>(16, 1.0));
         return r;
       },
       [](const TIFF_HEADER& t) {
         EXPECT_EQ(t.transformationPresent, 1);
         // The file has a pixel scale of three values, yet its count must read 0 once a
         // transformation is present.
         EXPECT_EQ(t.pixelScaleCount, 0);
         EXPECT_EQ(t.transformationCount, 16);
       },
       {" ", tagLine(" GeoTiff tag is:", 34264), tagLine(" Number of GeoTiff Tags is:", 16),
        tagLine(" Data type of GeoTiff Tags is:", 12)}},
      {"GeoKey directory of 300 values, MM labels",
       [] {
         RawTiff r = rawWithShorts(true, {{256, 4}, {257, 4}});
         r.addDoubles(33550, {2, 2, 0});
         // A count of 300 needs more than one byte; cut to 8 bits it would come out as 44.
         r.addShorts(34735, std::vector<uint16_t>(300, 0));
         // Type 2 is ASCII. The entry states 7 characters at offset 8, and no block is added for
         // them because the case looks only at the logged entry.
         r.addEntry(34737, 2, 7, 8);
         return r;
       },
       [](const TIFF_HEADER& t) {
         EXPECT_FALSE(t.refused());
         EXPECT_EQ(t.geoKeyDirectoryCount, 300);
         EXPECT_EQ(t.geoKeyDirectoryPresent, 1);
       },
       {tagLine(" GeoTiff tag 0x830e is:", 33550), tagLine(" Number of GeoTiff Tags  is:", 300),
        tagLine(" Data type of GeoTiff Tags  is:", 3), tagLine(" GeoTiff tag is:", 34737, 46),
        tagLine(" GeoTiffDataOffset  is:", 8)}},
      {"SampleFormat logged for MM only",
       [] {
         RawTiff r = rawWithShorts(true, {{256, 4}, {257, 4}});
         r.addShort(339, 3);
         return r;
       },
       [](const TIFF_HEADER& t) { EXPECT_EQ(t.sampleFormat, 3); },
       {tagLine(" Sample Format is:", 3, 50)}},
      {"exactly 100 entries are read whole",
       [] {
         RawTiff r = rawWithShorts(false, {{256, 4}, {257, 4}});
         // With the width and length these make 100 entries, the most that are accepted; the test
         // with 101 covers the other side of the limit.
         for (int i = 0; i < 98; ++i) r.addShort(uint16_t(40000 + i), 1);
         return r;
       },
       [](const TIFF_HEADER& t) {
         EXPECT_EQ(t.entryCount, 100);
         EXPECT_FALSE(t.refused());
       },
       {tagLine(" NumDirEntries in hex is:", 100)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearLog();
    c.file().write(path);
    // The reader prints to standard output when a directory has too many entries, so nothing may
    // appear here. GetCapturedStdout() has to end each capture before the next one starts.
    testing::internal::CaptureStdout();
    auto header = readDirectory(path);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    c.check(*header);
    for (const std::string& line : c.lines) EXPECT_TRUE(h.logContains(line)) << "[" << line << "]";
  }
}

TEST(TiffHeader, NotATiff) {
  Harness h;
  // The 'BM' file has a valid version and only the wrong byte order mark. In the last one the mark
  // is right, but the bytes 42, 0 read as big endian give 10752, not 42.
  const std::vector<std::vector<uint8_t>> files = {
      {'I', 'I', 43, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // BigTIFF
      {'I', 'I', 42},                                         // shorter than the header
      {'B', 'M', 42, 0, 8, 0, 0, 0},
      {'M', 'M', 42, 0, 0, 0, 0, 8},  // version in the wrong byte order
  };
  for (const auto& bytes : files) {
    clearLog();
    writeBytes(h.tempPath("not.tif"), bytes);
    TIFF_HEADER header;
    // Called directly because its return value is tested: 0 stands for a file that is not
    // accepted.
    EXPECT_EQ(header.readHeader(h.tempPath("not.tif").c_str()), 0);
    const auto log = h.log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], " Not a valid TIF file");
    EXPECT_EQ(log.back(), ".");
    EXPECT_EQ(log[log.size() - 6], tagLine(" first file id is:", bytes[0]));
  }
}

TEST(TiffHeader, MoreThanAHundredEntriesAreRefused) {
  Harness h;
  RawTiff r(false);
  for (int i = 0; i < 101; ++i) r.addShort(uint16_t(40000 + i), 1);
  r.write(h.tempPath("wide.tif"));
  testing::internal::CaptureStdout();
  auto header = readDirectory(h.tempPath("wide.tif"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " tag counter array limits exceeded\n");
  EXPECT_TRUE(header->refused());
  // The count stops at the limit, although the file holds 101 entries.
  EXPECT_EQ(header->entryCount, 100);
}

TEST(TiffHeader, FileSize) {
  Harness h;
  writeBytes(h.tempPath("size.bin"), std::vector<uint8_t>(1234, 0));
  TIFF_HEADER header;
  EXPECT_EQ(header.getFileSize(h.tempPath("size.bin").c_str()), 1234);
  clearLog();
  // A file that cannot be opened gives size 0 and a log line, not an exception.
  EXPECT_EQ(header.getFileSize(h.tempPath("missing.bin").c_str()), 0);
  EXPECT_TRUE(h.logContains("Unable to open file"));
}
