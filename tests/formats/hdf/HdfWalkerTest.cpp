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

namespace {

// A descriptor block as written: where, how many descriptors it claims, and
// the next-block offset it gives.
struct BlockAt {
  int64_t offset;
  int count;
  int64_t next;
};

// A file of size bytes holding these blocks in order, each followed by its
// empty descriptors (tag 1), a later block written over what it overlaps.
std::vector<uint8_t> chainFile(size_t size, const std::vector<BlockAt>& blocks) {
  std::vector<uint8_t> bytes = {0x0E, 0x03, 0x13, 0x01};
  bytes.resize(size);
  for (const BlockAt& b : blocks) {
    std::vector<uint8_t> block = bigEndian16({b.count});
    const auto next = bigEndian32({b.next});
    block.insert(block.end(), next.begin(), next.end());
    for (int k = 0; k < b.count; ++k) block.insert(block.end(), {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    std::copy_n(block.begin(), std::min(block.size(), size - size_t(b.offset)), bytes.begin() + b.offset);
  }
  return bytes;
}

}  // namespace

TEST(HdfWalker, DescriptorChainIsBoundedByTheFile) {
  struct Case {
    const char* name;
    std::vector<BlockAt> blocks;
    bool whole;
    int visited;  // the blocks handed on before the chain ended or was refused
  };
  const Case cases[] = {
      {"sound", {{4, 2, 40}, {40, 1, 70}, {70, 0, 0}}, true, 3},
      // The reproducer's shape: the third block starts 12 bytes into the
      // second, whose descriptors it would read again as its own.
      {"overlapping", {{4, 2, 40}, {40, 3, 52}, {52, 2, 64}, {64, 1, 0}}, false, 2},
      {"back into the first", {{4, 2, 40}, {40, 1, 16}}, false, 2},
      {"back to the first", {{4, 2, 40}, {40, 1, 4}}, false, 2},
      // The block at 70 claims 3 descriptors and has room for 2.
      {"past the end", {{4, 2, 40}, {40, 1, 70}, {70, 3, 0}}, false, 2},
      {"next block past the end", {{4, 2, 40}, {40, 1, 97}}, false, 1},
  };
  for (const Case& c : cases) {
    const std::string path = write("chain", chainFile(100, c.blocks));
    int visited = 0;
    const auto count = [&](int64_t) {
      ++visited;
      return true;
    };
    EXPECT_EQ(HDF_IO_UTILITIES().walkDdChain(path, count), c.whole) << c.name;
    EXPECT_EQ(visited, c.visited) << c.name;
    EXPECT_EQ(HDF_IO_UTILITIES().hasSoundStructure(path), c.whole) << c.name;
  }
  // A visit that has what it wanted ends the walk: later blocks are not read.
  const std::string path = write("chain", chainFile(100, cases[1].blocks));
  EXPECT_TRUE(HDF_IO_UTILITIES().walkDdChain(path, [](int64_t) { return false; }));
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

TEST(HdfWalker, SpotSearchIsBoundedInBlocksAndDescriptors) {
  RecordingFeedback f;
  // The data set in the block after `empty` blocks of `each` empty descriptors.
  const auto spotFile = [](int empty, int each) {
    std::vector<uint8_t> bytes = {0x0E, 0x03, 0x13, 0x01};
    for (int k = 0; k < empty; ++k) {
      const auto head = bigEndian16({each});
      const auto next = bigEndian32({int64_t(bytes.size()) + 6 + 12 * int64_t(each)});
      bytes.insert(bytes.end(), head.begin(), head.end());
      bytes.insert(bytes.end(), next.begin(), next.end());
      for (int d = 0; d < each; ++d) bytes.insert(bytes.end(), {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    }
    std::vector<HdfElement> elements = {{701, 2, dimensionRecord({2, 3}, 2)},
                                        {702, 2, bigEndian16({1, 2, 3, 400, 500, 600})}};
    int64_t at = int64_t(bytes.size()) + 6 + 12 * int64_t(elements.size());
    for (HdfElement& e : elements) {
      e.offset = at;
      at += int64_t(e.data.size());
    }
    const std::vector<uint8_t> block = buildHdf(elements);
    bytes.insert(bytes.end(), block.begin() + 4, block.end());
    return bytes;
  };
  struct Case {
    int empty, each;
    bool found;
    int blocksRead;
  };
  // Up to 1,024 blocks; past the second only while fewer than 65,535
  // descriptors were read.
  const Case cases[] = {{1023, 0, true, 1024},   {1024, 0, false, 1024}, {1, 65535, true, 2},
                        {2, 30000, true, 3},     {3, 30000, false, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.empty) + " blocks of " + std::to_string(c.each));
    f.lines.clear();
    HDF_FILE_CONTROLLER controller;
    int rows = 0, columns = 0;
    uint16_t** band =
        controller.readSpotVegetationBand(write("spot_far", spotFile(c.empty, c.each)), &rows, &columns);
    EXPECT_EQ(band != nullptr, c.found);
    EXPECT_EQ(std::count_if(f.lines.begin(), f.lines.end(),
                            [](const std::string& line) { return line.rfind("Next block offset is:  ", 0) == 0; }),
              c.blocksRead);
    if (band) {
      EXPECT_EQ(band[1][2], 600);
      AllocationManager().freeUInt16Rows(band, rows);
    }
  }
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

namespace {

// A descriptor of a byte-built or library-written file, with the file
// position of its own 12 bytes.
struct Located {
  uint16_t tag, reference;
  size_t at, offset, length;
};

size_t be16(const std::vector<uint8_t>& b, size_t at) { return size_t(b[at]) << 8 | b[at + 1]; }
size_t be32(const std::vector<uint8_t>& b, size_t at) { return be16(b, at) << 16 | be16(b, at + 2); }
void put16(std::vector<uint8_t>& b, size_t at, int v) { std::copy_n(bigEndian16({v}).begin(), 2, b.begin() + at); }
void put32(std::vector<uint8_t>& b, size_t at, int64_t v) { std::copy_n(bigEndian32({v}).begin(), 4, b.begin() + at); }

std::vector<Located> descriptors(const std::vector<uint8_t>& b) {
  std::vector<Located> all;
  for (size_t block = 4; block != 0; block = be32(b, block + 2))
    for (size_t k = 0, count = be16(b, block); k < count; ++k) {
      const size_t at = block + 6 + 12 * k;
      all.push_back({uint16_t(be16(b, at)), uint16_t(be16(b, at + 2)), at, be32(b, at + 4), be32(b, at + 8)});
    }
  return all;
}

// The first descriptor of this tag whose element holds the text, when one is given.
Located first(const std::vector<uint8_t>& b, uint16_t tag, const std::string& holding = "") {
  for (const Located& d : descriptors(b))
    if (d.tag == tag && std::search(b.begin() + d.offset, b.begin() + d.offset + d.length,
                                    holding.begin(), holding.end()) != b.begin() + d.offset + d.length)
      return d;
  ADD_FAILURE() << "no element of tag " << tag;
  return {};
}

}  // namespace

TEST(HdfWalker, ElementsTheLibraryWouldMisreadAreRefused) {
  // Chunked, coded data sets with a chunk table in linked blocks: every kind
  // of element the library reads on the way to a band.
  const std::string sound = fixturePath("library_sound");
  writeSdFile(sound, {{SdDataSet::int16, 20, 16, [](int r, int c) { return r - c; }},
                      {SdDataSet::int16, 20, 16, [](int r, int c) { return r + c; }}},
              {SdStorage::deflate, 6, 8, true});
  const std::vector<uint8_t> library = readBytes(sound);
  ASSERT_TRUE(HDF_IO_UTILITIES().hasSoundStructure(sound));
  constexpr uint16_t chunkedSet = 0x42BE, codedChunk = 0x403D, linkedVdata = 0x47AB;
  using Damage = std::function<void(std::vector<uint8_t>&)>;
  const std::pair<const char*, Damage> damages[] = {
      {"number type of five bytes", [](auto& b) { put32(b, first(b, 106).at + 8, 5); }},
      {"dimension record naming a data set as its number type",
       [](auto& b) {
         const Located sdd = first(b, 701);
         put16(b, sdd.offset + 2 + 4 * be16(b, sdd.offset), 702);
       }},
      {"chunk coded with an unknown coder", [](auto& b) { put16(b, first(b, codedChunk).offset + 12, 2); }},
      {"data set stored in another file", [](auto& b) { put16(b, first(b, chunkedSet).offset, 2); }},
      {"chunk length 0", [](auto& b) { put32(b, first(b, chunkedSet).offset + 6 + 29 + 8, 0); }},
      {"chunk length other than the chunk size says",
       [](auto& b) { put32(b, first(b, chunkedSet).offset + 6 + 29 + 8, 7); }},
      {"chunk-table origin of another order",
       [](auto& b) { put16(b, first(b, 1962, "_HDF_CHK_TBL_").offset + 10 + 6 * 3, 5); }},
      {"vdata field past its record",
       [](auto& b) { put16(b, first(b, 1962, "_HDF_CHK_TBL_").offset + 10 + 4 * 3, 0xFFF0); }},
      {"linked-block table naming a missing block",
       [](auto& b) {
         const size_t table = be16(b, first(b, linkedVdata).offset + 14);
         for (const Located& d : descriptors(b))
           if (d.tag == 20 && d.reference == table) put16(b, d.offset + 2, 0x7777);
       }},
      {"two elements of one tag and reference",
       [](auto& b) {
         std::vector<Located> nts;
         for (const Located& d : descriptors(b))
           if (d.tag == 106) nts.push_back(d);
         put16(b, nts[1].at + 2, nts[0].reference);
       }},
  };
  for (const auto& [what, damage] : damages) {
    std::vector<uint8_t> bytes = library;
    damage(bytes);
    EXPECT_FALSE(HDF_IO_UTILITIES().hasSoundStructure(write("damaged", bytes))) << what;
  }

  // Members of a byte-built group of rank 2, 16-bit samples, whose
  // dimension record names the number types of the data and both scales.
  std::vector<uint8_t> record = dimensionRecord({2, 3}, 1);
  for (int k = 0; k < 2; ++k) record.insert(record.end(), {0, 106, 0, 1});
  struct Member {
    const char* what;
    HdfElement element;
    bool sound;
  };
  const Member members[] = {
      {"labels of the data and both dimensions", {704, 1, {'a', 0, 'b', 0, 0}}, true},
      {"labels missing one string", {704, 1, {'a', 0, 'b', 0}}, false},
      {"maximum and minimum of int16", {707, 1, {0, 9, 0, 1}}, true},
      {"maximum and minimum of eight bytes", {707, 1, {0, 9, 0, 1, 0, 0, 0, 0}}, false},
      {"calibration of 36 bytes", {731, 1, std::vector<uint8_t>(36)}, true},
      {"calibration of 20 bytes", {731, 1, std::vector<uint8_t>(20)}, false},
      {"fill value of one byte", {732, 1, {7}}, false},
  };
  for (const Member& m : members) {
    const std::vector<uint8_t> bytes =
        buildHdf({{106, 1, numberTypeRecord(16)},
                  {701, 1, record},
                  m.element,
                  {720, 1, groupRecord({{701, 1}, {m.element.tag, 1}})}});
    EXPECT_EQ(HDF_IO_UTILITIES().hasSoundStructure(write("member", bytes)), m.sound) << m.what;
  }
}

TEST(HdfWalker, ElementsLaidOverOneAnotherAreLookedAtOnceOrRefused) {
  // A group of rank 2 whose label members name `labels` label elements of
  // 60,000 zero bytes each, either all the same bytes or each one byte on
  // from the last: the check looks at each distinct element once, and
  // refuses a file whose elements would have it look at several times its
  // bytes.
  struct Case {
    const char* what;
    int labels;
    bool shifted, sound;
  };
  const Case cases[] = {{"a hundred naming the same bytes", 100, false, true},
                        {"ten laid over one another", 10, true, true},
                        {"a hundred laid over one another", 100, true, false}};
  constexpr int64_t labelBytes = 60000;
  std::vector<uint8_t> record = dimensionRecord({2, 3}, 1);
  for (int k = 0; k < 2; ++k) record.insert(record.end(), {0, 106, 0, 1});
  for (const Case& c : cases) {
    std::vector<HdfElement> elements = {{1, 0, std::vector<uint8_t>(labelBytes + c.labels, 0)},
                                        {106, 1, numberTypeRecord(16)},
                                        {701, 1, record}};
    std::vector<uint8_t> group = groupRecord({{701, 1}});
    const int64_t zerosAt = 4 + 6 + 12 * (int64_t(elements.size()) + 1 + c.labels);
    for (int k = 1; k <= c.labels; ++k) {
      elements.push_back({704, uint16_t(k), {}, zerosAt + (c.shifted ? k : 0), labelBytes});
      const auto member = groupRecord({{704, k}});
      group.insert(group.end(), member.begin(), member.end());
    }
    elements.insert(elements.begin() + 3, {720, 1, group});
    const std::string path = write("labels", buildHdf(elements));
    EXPECT_EQ(HDF_IO_UTILITIES().hasSoundStructure(path), c.sound) << c.what;
  }
}
