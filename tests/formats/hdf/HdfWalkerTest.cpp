// The HDF4 structure walker on byte-built files: every look-up and read,
// and the malformed structures it must refuse.
#include <gtest/gtest.h>

#include <algorithm>

#include "formats/hdf/HdfFileController.h"
#include "formats/hdf/HdfFixtures.h"
#include "formats/hdf/HdfIoUtilities.h"
#include "session/AllocationManager.h"
#include "support/FilesAndCommands.h"
#include "support/RecordingFeedback.h"

namespace {

std::string fixturePath(const std::string& name) { return testing::TempDir() + "walker_" + name; }

std::string write(const std::string& name, const std::vector<uint8_t>& bytes) {
  const std::string path = fixturePath(name);
  writeBytes(path, bytes);
  return path;
}

bool logged(const RecordingFeedback& f, const std::string& line) {
  return std::find(f.lines.begin(), f.lines.end(), line) != f.lines.end();
}

// The walker with the file's first block read and listed.
struct Walk {
  HDF_IO_UTILITIES walker;
  std::string path;
  int64_t next;
  explicit Walk(const std::string& file) : path(file) {
    next = walker.readDdBlock(path, 4);
    walker.rebuildDdList(walker.ddCount);
  }
};

}  // namespace

TEST(HdfWalker, SignatureNeedsOnlyItsFirstTwoBytes) {
  EXPECT_FALSE(HDF_IO_UTILITIES().isHdfFile(write("one", {0x0E})));
  EXPECT_TRUE(HDF_IO_UTILITIES().isHdfFile(write("two", {0x0E, 0x03, 0xFF, 0xFF})));
  EXPECT_FALSE(HDF_IO_UTILITIES().isHdfFile(fixturePath("missing")));
  // The full structure check wants all four bytes and a block.
  EXPECT_FALSE(HDF_IO_UTILITIES().hasSoundStructure(fixturePath("two")));
  EXPECT_TRUE(HDF_IO_UTILITIES().hasSoundStructure(write("empty", buildHdf({}))));
}

TEST(HdfWalker, TargetGroupCountsOnlyDataSetsAboveAMillionBytes) {
  RecordingFeedback f;
  const std::string path =
      write("large", buildHdf({{702, 7, {}, 0, 1000000},
                               {702, 8, {}, 0, 1000001},
                               {720, 2, groupRecord({{702, 7}, {106, 7}, {701, 7}})},
                               {720, 3, groupRecord({{702, 8}, {106, 9}, {701, 9}})}}));
  Walk w(path);
  ASSERT_TRUE(w.walker.findGroupMembers(path, 0));
  EXPECT_TRUE(logged(f, "sd_reference is:\t\t\t8"));
  w.walker.loadMemberList();
  EXPECT_EQ(w.walker.findMemberRef(701), 9);
  EXPECT_EQ(w.walker.findMemberRef(106), 9);
  // A second large set does not exist, so no group is chosen.
  EXPECT_FALSE(HDF_IO_UTILITIES().findGroupMembers(path, 1));
  Walk again(path);
  EXPECT_FALSE(again.walker.findGroupMembers(path, 1));
}

TEST(HdfWalker, LookUpsMatchWholeTagsAndWholeMembers) {
  // A descriptor tagged 0x01BD of the same reference comes first, and the
  // group's first reference has the low byte 0xBD.
  const std::string path =
      write("tags", buildHdf({{0x01BD, 0xBD, {9, 9}},
                              {701, 0xBD, dimensionRecord({3, 4}, 5)},
                              {702, 0xBD, {}, 0, 1000000},
                              {720, 1, groupRecord({{702, 0xBD}, {106, 5}, {701, 0xBD}})}}));
  Walk w(path);
  std::copy_n(groupRecord({{702, 0x00BD}, {106, 5}, {701, 0xBD}}).begin(), 12, w.walker.groupHead);
  w.walker.loadMemberList();
  EXPECT_EQ(w.walker.findMemberRef(0x02BD), 0xBD);
  EXPECT_EQ(w.walker.findMemberRef(0x006A), 5);
  const int64_t sdd = w.walker.findDdOffset(0x02BD, 0xBD);
  EXPECT_EQ(sdd, w.walker.ddList[1].offset);
  int rows = 0, columns = 0;
  EXPECT_TRUE(w.walker.readImageSize(path, sdd, rows, columns));
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(columns, 4);
  EXPECT_EQ(w.walker.findDdLength(0x02BE, 0xBD), 1000000);
  EXPECT_EQ(w.walker.findDdOffset(0x02BE, 0xBE), 0);
}

TEST(HdfWalker, DimensionAndNumberTypeRecords) {
  RecordingFeedback f;
  const std::string path = write("records", buildHdf({{701, 1, dimensionRecord({2, 3, 4}, 1)},
                                                      {701, 2, dimensionRecord({0, 3}, 1)},
                                                      {106, 1, numberTypeRecord(32)}}));
  Walk w(path);
  int rows = -7, columns = -7;
  EXPECT_FALSE(w.walker.readImageSize(path, w.walker.ddList[0].offset, rows, columns));
  EXPECT_FALSE(w.walker.readImageSize(path, w.walker.ddList[1].offset, rows, columns));
  EXPECT_EQ(rows, -7);
  EXPECT_EQ(std::count(f.lines.begin(), f.lines.end(), "Image Size Error"), 2);
  EXPECT_EQ(w.walker.readDataWidth(path, w.walker.ddList[2].offset), 32);
  EXPECT_TRUE(logged(f, "data_width Error.  Probably not an ASTER L1B file."));
}

TEST(HdfWalker, BandReadsTakeBigEndianSamples) {
  RecordingFeedback f;
  std::vector<uint8_t> floats = bigEndian32({0x414E6666 /* 12.9 */, 0xBF000000 /* -0.5 */,
                                             0xC2C80000 /* -100 */, 0x47000000 /* 32768 */});
  const std::string path = write("samples", buildHdf({{702, 1, floats}}));
  Walk w(path);
  const int64_t offset = w.walker.ddList[0].offset;
  uint16_t row16[4] = {};
  uint16_t* rows16[] = {row16};
  ASSERT_TRUE(w.walker.readBand32To16(1, 4, offset, rows16, path));
  EXPECT_EQ(row16[0], 12);
  EXPECT_EQ(row16[1], 0);
  EXPECT_EQ(int16_t(row16[2]), -100);
  uint16_t a[2], b[2];
  uint16_t* two[] = {a, b};
  ASSERT_TRUE(w.walker.readBand16(2, 2, offset, two, path));
  EXPECT_EQ(a[0], 0x414E);
  EXPECT_EQ(b[1], 0x0000);
  unsigned char bytes[16];
  unsigned char* byteRows[] = {bytes};
  ASSERT_TRUE(w.walker.readBand8(1, 16, offset, byteRows, path));
  EXPECT_EQ(bytes[4], 0xBF);
  // The bar runs over the rows without pumping messages.
  EXPECT_EQ(f.pumps, 0);
  // An element that runs past the end of the file is not read at all.
  EXPECT_FALSE(w.walker.readBand8(1, 17, offset, byteRows, path));
  EXPECT_TRUE(logged(f, "Failed to open HDF file."));
}

TEST(HdfWalker, DataGroupWithoutDimensionRecordIsReported) {
  RecordingFeedback f;
  const std::string path = write("nosdd", buildHdf({{702, 1, {1, 2}}}));
  Walk w(path);
  EXPECT_TRUE(w.walker.findFirstDataGroup(path));
  EXPECT_TRUE(logged(f, "There are  0  Scientific Data Groups"));
}

TEST(HdfWalker, MalformedBlocksAreRefused) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> loop = buildHdf({{702, 1, {1}}}, 4);
  std::vector<uint8_t> pastEnd = buildHdf({{702, 1, {1}}}, 1u << 30);
  std::vector<uint8_t> countTooLarge = buildHdf({{702, 1, {1}}});
  countTooLarge[4] = 0xFF;
  std::vector<uint8_t> truncated = buildHdf({{702, 1, {1}}});
  truncated.resize(12);
  const Case cases[] = {{"loop", loop}, {"past", pastEnd}, {"count", countTooLarge},
                        {"short", truncated}};
  for (const Case& c : cases) {
    const std::string path = write(c.name, c.bytes);
    EXPECT_FALSE(HDF_IO_UTILITIES().hasSoundStructure(path)) << c.name;
  }
  HDF_IO_UTILITIES walker;
  EXPECT_EQ(walker.readDdBlock(fixturePath("count"), 4), -1);
  EXPECT_EQ(walker.ddCount, 0);
}

TEST(HdfWalker, SpotDimensionsMayLieInTheSecondBlock) {
  RecordingFeedback f;
  const std::vector<uint8_t> samples = bigEndian16({1, 2, 3, 400, 500, 600});
  std::vector<uint8_t> first = buildHdf({{702, 1, {7}}}, 0);
  const int64_t second = int64_t(first.size());
  // The second block: its descriptors, then its elements, at file offsets.
  std::vector<HdfElement> elements = {{701, 2, dimensionRecord({2, 3}, 2)}, {702, 2, samples}};
  int64_t at = second + 6 + 12 * int64_t(elements.size());
  for (HdfElement& e : elements) {
    e.offset = at;
    at += int64_t(e.data.size());
  }
  std::vector<uint8_t> block = buildHdf(elements);
  block.erase(block.begin(), block.begin() + 4);

  // With no next block, the first one alone is searched: no band.
  const std::string alone = write("spot_alone", first);
  HDF_FILE_CONTROLLER controller;
  int rows = 0, columns = 0;
  EXPECT_EQ(controller.readSpotVegetationBand(alone, &rows, &columns), nullptr);

  const auto next = bigEndian32({second});
  std::copy(next.begin(), next.end(), first.begin() + 6);
  first.insert(first.end(), block.begin(), block.end());
  const std::string chained = write("spot_chained", first);
  uint16_t** band = controller.readSpotVegetationBand(chained, &rows, &columns);
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(columns, 3);
  EXPECT_EQ(band[1][2], 600);
  EXPECT_TRUE(logged(f, "Generating SPOT image."));
  AllocationManager().freeUInt16Rows(band, rows);
}

TEST(HdfWalker, LibraryWrittenFilesOfEveryStoragePassTheStructureCheck) {
  const SdStorage storages[] = {{SdStorage::plain},
                                {SdStorage::deflate, 9},
                                {SdStorage::runLength, 0, 0, true},
                                {SdStorage::plain, 0, 8, true},
                                {SdStorage::deflate, 6, 5},
                                {SdStorage::runLength, 0, 16}};
  std::vector<SdDataSet> sets;
  for (int k = 0; k < 3; ++k)
    sets.push_back({SdDataSet::int16, 20, 16, [k](int r, int c) { return r * c - k; }});
  sets.push_back({SdDataSet::float32, 3, 70, [](int r, int c) { return r - c / 3.0; }});
  int index = 0;
  for (const SdStorage& storage : storages) {
    const std::string path = fixturePath("storage" + std::to_string(index++));
    writeSdFile(path, sets, storage);
    EXPECT_TRUE(HDF_IO_UTILITIES().hasSoundStructure(path)) << path;
  }
}
