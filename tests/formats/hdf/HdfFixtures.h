#pragma once
// HDF4 fixtures: files written through the HDF4 library's SD interface, and
// byte-built files for the walker's edge cases.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SdDataSet {
  enum Type { uint8, uint16, int16, uint32, float32 } type;
  int rows, columns;
  std::function<double(int row, int column)> value;
  std::string name = "";  // "set<index>" when empty
};
// How the sets are stored: coded, and in chunks of this size when one is
// given (square unless their columns are given); an attribute on each set adds a vdata of its own. A fill
// value (-28672, 0 for unsigned types) goes in the set's header and its
// chunks' headers; dimension scales add a set of scales per dimension; sets
// written in two halves along an unlimited first dimension, the second
// after every set's first, are stored in linked blocks.
struct SdStorage {
  enum Coding { plain, runLength, deflate } coding = plain;
  int deflateLevel = 6;
  int chunk = 0;
  int chunkColumns = 0;  // of each chunk, when not `chunk`
  bool attributes = false;
  bool fillValue = false;
  bool scales = false;
  bool linkedBlocks = false;
};
// One SD-interface file holding the sets in order.
void writeSdFile(const std::string& path, const std::vector<SdDataSet>& sets,
                 const SdStorage& storage);
// Deflate-compressed at this level (1 to 9) when one is given.
void writeSdFile(const std::string& path, const std::vector<SdDataSet>& sets, int deflateLevel = 0);

// A one-block HDF4 file built byte by byte: the descriptors in order, each
// element's bytes after the block. offset/length overrides apply when set.
struct HdfElement {
  uint16_t tag, reference;
  std::vector<uint8_t> data;
  int64_t offset = -1, length = -1;  // as written in the descriptor, when >= 0
};
std::vector<uint8_t> buildHdf(const std::vector<HdfElement>& elements, uint32_t nextBlock = 0);
// The same with one descriptor block per list, chained in order, each
// followed by its elements.
std::vector<uint8_t> buildHdfBlocks(const std::vector<std::vector<HdfElement>>& blocks);

std::vector<uint8_t> bigEndian16(std::initializer_list<int> values);
std::vector<uint8_t> bigEndian32(std::initializer_list<int64_t> values);
// A rank-r dimension record of these sizes, number type (106, ntRef) after it.
std::vector<uint8_t> dimensionRecord(std::vector<int64_t> sizes, int ntRef);
std::vector<uint8_t> numberTypeRecord(int widthBits);
// A group head: members (tag, reference) in order.
std::vector<uint8_t> groupRecord(std::initializer_list<std::pair<int, int>> members);
