// The L1G band reader on files the test writes byte by byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "formats/l1g/L1gReader.h"
#include "platform/ScratchFolder.h"
#include "session/AllocationManager.h"
#include "support/FilesAndCommands.h"
#include "support/RecordingFeedback.h"
#include "../../platform/TempFolder.h"

namespace {

// Byte i holds i * 7 + 3 modulo 256. In a 35-byte file the values run from 3 to 241 without a
// repeat and miss both 0 and 0xEE (238), so file bytes can be told from zero padding and from
// untouched cells.
std::vector<uint8_t> counting(size_t n) {
  std::vector<uint8_t> bytes(n);
  for (size_t i = 0; i < n; ++i) bytes[i] = uint8_t(i * 7 + 3);
  return bytes;
}

// Owns its row table from construction to destruction, so use it in place rather than copying it.
// The 0xEE fill marks cells that a reader has not written.
struct Band {
  int rows, columns;
  unsigned char** data;
  Band(int r, int c, unsigned char fill = 0xEE) : rows(r), columns(c) {
    data = AllocationManager().allocateByteRows(nullptr, r, c);
    for (int i = 0; i < r; ++i)
      for (int j = 0; j < c; ++j) data[i][j] = fill;
  }
  ~Band() { AllocationManager().freeByteRows(data, rows); }
};

bool contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace

TEST(L1gReader, HasBandSizeTable) {
  TempFolder dir;
  writeBytes(dir / "b35", counting(35));
  // The product 65536 x 65536 is 2^32, which is 0 in 32 bits and would pass as no larger than 35,
  // so the multiplication has to be wider than that.
  struct Case {
    const char* file;
    int rows, columns;
    bool expected;
  } cases[] = {
      {"b35", 7, 5, true},         // exact size
      {"b35", 6, 6, false},        // one byte short (36)
      {"b35", 1, 30, true},        // bytes after the band are ignored
      {"missing", 1, 1, false},    // no file
      {"b35", 0, 5, false},        // zero rows
      {"b35", -7, -5, false},      // negative sizes whose product is positive
      {"b35", 65536, 65536, false},  // a product beyond 32 bits
      {"b35", 65536, -65536, false},
  };
  for (const Case& c : cases) {
    RecordingFeedback f;
    L1G_READER reader;
    EXPECT_EQ(reader.hasBandSize(dir / c.file, c.rows, c.columns), c.expected)
        << c.file << " " << c.rows << " x " << c.columns;
    EXPECT_EQ(contains(f.lines, "Unable to open file"), std::string(c.file) == "missing");
    if (std::string(c.file) == "b35") {
      // The size is recorded for refused bands too, even for zero or negative rows.
      EXPECT_EQ(reader.lastFileSize, 35);
    }
  }
  EXPECT_EQ(L1G_READER().getMemoryLimitKb(), 256000u);
}

TEST(L1gReader, RowReadersTable) {
  TempFolder dir;
  const std::vector<uint8_t> bytes = counting(35);
  writeBytes(dir / "b35", bytes);
  struct Case {
    const char* file;
    int rows, columns;
  } cases[] = {{"b35", 7, 5}, {"b35", 8, 5}, {"b35", 0, 5}, {"missing", 2, 3}};
  // The three ways must fill the rows alike. 8 x 5 wants 40 bytes, so its last row starts at byte
  // 35, just past the end, and comes out as zeros.
  enum Way { rowsWay, charRowsWay, wholeFileWay };
  for (const Case& c : cases) {
    for (Way way : {rowsWay, charRowsWay, wholeFileWay}) {
      RecordingFeedback f;
      L1G_READER reader;
      Band band(c.rows, c.columns);
      const std::string path = dir / c.file;
      if (way == rowsWay) reader.readRows(band.data, path, c.rows, c.columns);
      if (way == charRowsWay)
        reader.readCharRows(reinterpret_cast<char**>(band.data), c.rows, c.columns, path);
      if (way == wholeFileWay) {
        reader.readWholeFile(path);
        // After the copy fileBuffer is null, whether or not the file was there, so a further copy
        // needs another readWholeFile first.
        reader.copyBufferToRows(band.data, c.rows, c.columns);
        EXPECT_EQ(reader.fileBuffer, nullptr);
      }
      const bool missing = std::string(c.file) == "missing";
      for (int r = 0; r < c.rows; ++r)
        for (int col = 0; col < c.columns; ++col) {
          // Rows follow one another without padding: row 1, column 2 of 5 columns is byte 7, which
          // holds 52.
          const size_t i = size_t(r * c.columns + col);
          // Unread rows stay as they were; bytes past a short file are 0.
          const int expected = missing ? 0xEE : i < bytes.size() ? bytes[i] : 0;
          ASSERT_EQ(band.data[r][col], expected) << c.file << " way " << way << " " << r << "," << col;
        }
      EXPECT_EQ(contains(f.lines, "Unable to open file"), missing);
      // Progress takes one step per row, rows past the end of the file included, and is hidden at
      // the end even with zero rows.
      if (way == rowsWay && !missing) {
        EXPECT_EQ(f.lines, (std::vector<std::string>{"  ", "Reading L1G file data."}));
        EXPECT_EQ(f.steps, c.rows);
        EXPECT_EQ(f.events.back(), "hidden");
      }
      if (way != wholeFileWay) {
        EXPECT_EQ(reader.opened, !missing);
      }
    }
  }
}

TEST(L1gReader, ScratchCopyIsMadeAfresh) {
  TempFolder dir;
  setScratchFolder(dir / "scratch");
  createScratchFolder();
  // A leftover of an earlier run must not stand before the band.
  writeBytes(scratchPath("band80ScratchFile.bin"), std::vector<uint8_t>(100, 9));
  const std::vector<uint8_t> bytes = counting(12);
  writeBytes(dir / "band", bytes);
  RecordingFeedback f;
  // The leftover is longer than the 12 bytes of the band, so appending (112 bytes) and overwriting
  // without truncating (100 bytes) would both show.
  L1G_READER().copyBandToScratchFile(dir / "band", 3, 4);
  EXPECT_EQ(readBytes(scratchPath("band80ScratchFile.bin")), bytes);
  EXPECT_EQ(f.steps, 3);
  // The setting is not tied to this test's objects, so it is put back for the tests that follow.
  setScratchFolder("");
}

TEST(L1gReader, SizeChecksTable) {
  TempFolder dir;
  for (const char* name : {"a", "b", "c", "d", "e", "f"}) writeBytes(dir / name, counting(20));
  writeBytes(dir / "odd", counting(21));
  using Check = std::function<bool(L1G_READER&, const std::vector<std::string>&)>;
  struct Case {
    int files;
    Check check;
    // Entry k is the band number named when file k cannot be opened. checkBandFileSizes4 names its
    // fourth file band 5, checkBandFileSizes4b names it band 4.
    std::vector<int> failureBands;
  };
  const std::vector<Case> checks = {
      {2, [](L1G_READER& r, const auto& p) { return r.checkBandFileSizes2(p[0], p[1]); }, {1, 2}},
      {3, [](L1G_READER& r, const auto& p) { return r.checkBandFileSizes3(p[0], p[1], p[2]); },
       {1, 2, 3}},
      {4,
       [](L1G_READER& r, const auto& p) { return r.checkBandFileSizes4(p[0], p[1], p[2], p[3]); },
       {1, 2, 3, 5}},
      {4,
       [](L1G_READER& r, const auto& p) { return r.checkBandFileSizes4b(p[0], p[1], p[2], p[3]); },
       {1, 2, 3, 4}},
      {5,
       [](L1G_READER& r, const auto& p) {
         return r.checkBandFileSizes5(p[0], p[1], p[2], p[3], p[4]);
       },
       {1, 2, 3, 4, 5}},
      {6,
       [](L1G_READER& r, const auto& p) {
         return r.checkBandFileSizes6(p[0], p[1], p[2], p[3], p[4], p[5]);
       },
       {1, 2, 3, 4, 5, 6}},
  };
  const std::vector<std::string> names = {"a", "b", "c", "d", "e", "f"};
  for (const Case& c : checks) {
    std::vector<std::string> paths;
    for (int i = 0; i < c.files; ++i) paths.push_back(dir / names[size_t(i)]);
    {
      RecordingFeedback f;
      L1G_READER reader;
      EXPECT_TRUE(c.check(reader, paths));
      EXPECT_TRUE(f.lines.empty());
    }
    // The odd file takes each position in turn, so a check that leaves out one of its files is
    // caught.
    for (int k = 0; k < c.files; ++k) {
      std::vector<std::string> odd = paths;
      odd[size_t(k)] = dir / "odd";
      RecordingFeedback f;
      L1G_READER reader;
      EXPECT_FALSE(c.check(reader, odd)) << c.files << " files, odd at " << k;
      // A mismatch lists the sizes of all files, numbered by position: the fourth file is Band 40
      // in checkBandFileSizes4 too, although its open failure says band5. ASSERT guards the
      // indexing below.
      ASSERT_EQ(f.lines.size(), size_t(c.files));
      for (int i = 0; i < c.files; ++i)
        EXPECT_EQ(f.lines[size_t(i)], "Band " + std::to_string(i + 1) + "0 file size is:  " +
                                          (i == k ? "21" : "20"));

      std::vector<std::string> gone = paths;
      gone[size_t(k)] = dir / "missing";
      // A second recorder keeps the mismatch lines above out of this comparison. A file that
      // cannot be opened gives its one line and no sizes.
      RecordingFeedback g;
      EXPECT_FALSE(c.check(reader, gone));
      EXPECT_EQ(g.lines, (std::vector<std::string>{"Unable to open band" +
                                                   std::to_string(c.failureBands[size_t(k)]) +
                                                   "  file"}));
    }
  }
}
