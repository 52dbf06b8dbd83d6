/*
 * Builds HDF4 test files by two routes. writeSdFile has samples turn each set's value function
 * into typed bytes and hands them to the library, with storage options applied before the first
 * write. The other functions assemble raw bytes: the record builders make element contents,
 * buildHdf lays descriptors and contents out in one block, and buildHdfBlocks chains several such
 * blocks. The byte route does not check what it is given, so descriptors may contradict the data
 * they point at.
 */
#include "formats/hdf/HdfFixtures.h"

#include <hdf/mfhdf.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <type_traits>

#include "support/FilesAndCommands.h"

namespace {

// Evaluates the set's function row by row, the column varying fastest, and stores the results in
// the machine's own byte order, as SDwritedata expects them.
template <class T>
std::vector<uint8_t> samples(const SdDataSet& set) {
  std::vector<uint8_t> bytes(sizeof(T) * set.rows * set.columns);
  T* out = reinterpret_cast<T*>(bytes.data());
  for (int r = 0; r < set.rows; ++r)
    for (int c = 0; c < set.columns; ++c) {
      const double value = set.value(r, c);
      // Integers through 64 bits, so a negative value wraps as the type stores it.
      if constexpr (std::is_integral_v<T>)
        out[int64_t(r) * set.columns + c] = T(int64_t(value));
      else
        out[int64_t(r) * set.columns + c] = T(value);
    }
  return bytes;
}

}  // namespace

void writeSdFile(const std::string& path, const std::vector<SdDataSet>& sets, int deflateLevel) {
  SdStorage storage;
  // The remaining options keep their defaults, so the set is compressed whole, not in chunks.
  if (deflateLevel > 0) storage = {SdStorage::deflate, deflateLevel};
  writeSdFile(path, sets, storage);
}

void writeSdFile(const std::string& path, const std::vector<SdDataSet>& sets,
                 const SdStorage& storage) {
  const int32 file = SDstart(path.c_str(), DFACC_CREATE);
  if (file == FAIL) throw std::runtime_error("SDstart " + path);
  struct Written {
    int32 sds;
    int32 rows, columns;
    std::vector<uint8_t> data;
  };
  // These keep their access open and own their samples until the second pass.
  std::vector<Written> linked;  // the linked-block sets, their second halves to come
  // Rows [from, to) of a set.
  const auto writeRows = [&](Written& w, int32 from, int32 to) {
    // Half of a one-row set is zero rows, so its first write is skipped here. This also keeps a
    // set without rows from reaching the division below.
    if (to <= from) return;
    int32 start[2] = {from, 0}, edges[2] = {to - from, w.columns};
    const size_t rowBytes = w.data.size() / size_t(w.rows);
    if (SDwritedata(w.sds, start, nullptr, edges, w.data.data() + rowBytes * size_t(from)) == FAIL)
      throw std::runtime_error("SDwritedata " + path);
  };
  int index = 0;
  for (const SdDataSet& set : sets) {
    int32 dims[2] = {set.rows, set.columns};
    std::vector<uint8_t> data;
    int32 type = 0;
    switch (set.type) {
      case SdDataSet::uint8: type = DFNT_UINT8, data = samples<uint8_t>(set); break;
      case SdDataSet::uint16: type = DFNT_UINT16, data = samples<uint16_t>(set); break;
      case SdDataSet::int16: type = DFNT_INT16, data = samples<int16_t>(set); break;
      case SdDataSet::uint32: type = DFNT_UINT32, data = samples<uint32_t>(set); break;
      case SdDataSet::float32: type = DFNT_FLOAT32, data = samples<float>(set); break;
    }
    const std::string name = set.name.empty() ? "set" + std::to_string(index) : set.name;
    ++index;
    // Only an unlimited first dimension can grow after its first write; the real row count stays
    // in set.rows.
    if (storage.linkedBlocks) dims[0] = SD_UNLIMITED;
    const int32 sds = SDcreate(file, const_cast<char*>(name.c_str()), type, 2, dims);
    comp_info info{};
    info.deflate.level = storage.deflateLevel;
    const comp_coder_t coder = storage.coding == SdStorage::deflate     ? COMP_CODE_DEFLATE
                               : storage.coding == SdStorage::runLength ? COMP_CODE_RLE
                                                                        : COMP_CODE_NONE;
    if (storage.fillValue) {
      // Zero bytes serve as the fill for each type but int16, and eight of them are more than the
      // widest type here needs.
      uint8_t fill[8] = {};
      const int16_t noData = -28672;
      if (type == DFNT_INT16) std::memcpy(fill, &noData, sizeof noData);
      SDsetfillvalue(sds, fill);
    }
    if (storage.chunk > 0) {
      HDF_CHUNK_DEF chunk{};
      // A chunk is cut to the set's size: 100 asked for a 20 x 30 set gives one 20 x 30 chunk.
      chunk.comp.chunk_lengths[0] = std::min(storage.chunk, set.rows);
      chunk.comp.chunk_lengths[1] = std::min(storage.chunkColumns ? storage.chunkColumns : storage.chunk, set.columns);
      chunk.comp.comp_type = coder;
      chunk.comp.cinfo = info;
      // Coding of a chunked set travels in the chunk definition, so SDsetcompress is left to
      // unchunked sets.
      SDsetchunk(sds, chunk, coder == COMP_CODE_NONE ? HDF_CHUNK : HDF_CHUNK | HDF_COMP);
    } else if (coder != COMP_CODE_NONE) {
      SDsetcompress(sds, coder, &info);
    }
    if (storage.attributes) {
      const int16_t range[2] = {-100, 16000};
      SDsetattr(sds, const_cast<char*>("valid_range"), DFNT_INT16, 2, range);
    }
    if (storage.scales)
      for (int k = 0; k < 2; ++k) {
        std::vector<int32> scale(k ? set.columns : set.rows);
        for (size_t i = 0; i < scale.size(); ++i) scale[i] = int32(i * 10);
        SDsetdimscale(SDgetdimid(sds, k), int32(scale.size()), DFNT_INT32, scale.data());
      }
    Written w{sds, set.rows, set.columns, std::move(data)};
    if (!storage.linkedBlocks) {
      writeRows(w, 0, w.rows);
      SDendaccess(sds);
    } else {
      writeRows(w, 0, w.rows / 2);
      linked.push_back(std::move(w));
    }
  }
  // The second halves, once every set has its first: each set grows where
  // another lies after it, into a linked block.
  for (Written& w : linked) {
    // With 5 rows, the first pass wrote rows 0 and 1 and this one writes 2 to 4.
    writeRows(w, w.rows / 2, w.rows);
    SDendaccess(w.sds);
  }
  SDend(file);
}

std::vector<uint8_t> bigEndian16(std::initializer_list<int> values) {
  std::vector<uint8_t> bytes;
  for (int v : values) bytes.insert(bytes.end(), {uint8_t(v >> 8), uint8_t(v)});
  return bytes;
}

// Takes 64-bit values so that unsigned 32-bit offsets fit; higher bits are dropped, and -1 becomes
// four 0xFF bytes.
std::vector<uint8_t> bigEndian32(std::initializer_list<int64_t> values) {
  std::vector<uint8_t> bytes;
  for (int64_t v : values)
    bytes.insert(bytes.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
  return bytes;
}

// The rank is the number of sizes given. Sizes {20, 30} make 14 bytes: 2 for the rank, 8 for the
// sizes, 4 for the number type's tag and reference.
std::vector<uint8_t> dimensionRecord(std::vector<int64_t> sizes, int ntRef) {
  std::vector<uint8_t> bytes = bigEndian16({int(sizes.size())});
  for (int64_t size : sizes) {
    const auto b = bigEndian32({size});
    bytes.insert(bytes.end(), b.begin(), b.end());
  }
  const auto nt = bigEndian16({106, ntRef});
  bytes.insert(bytes.end(), nt.begin(), nt.end());
  return bytes;
}

std::vector<uint8_t> numberTypeRecord(int widthBits) {
  return {1, uint8_t(widthBits == 8 ? 21 : 23), uint8_t(widthBits), 1};
}

// No member count is stored: the length is four bytes per member, and an empty list gives an empty
// record.
std::vector<uint8_t> groupRecord(std::initializer_list<std::pair<int, int>> members) {
  std::vector<uint8_t> bytes;
  for (auto [tag, ref] : members) {
    const auto b = bigEndian16({tag, ref});
    bytes.insert(bytes.end(), b.begin(), b.end());
  }
  return bytes;
}

std::vector<uint8_t> buildHdf(const std::vector<HdfElement>& elements, uint32_t nextBlock) {
  std::vector<uint8_t> file = {0x0E, 0x03, 0x13, 0x01};
  const auto head = bigEndian16({int(elements.size())});
  file.insert(file.end(), head.begin(), head.end());
  const auto next = bigEndian32({nextBlock});
  file.insert(file.end(), next.begin(), next.end());
  // Contents start after the 10-byte head and 12 bytes per descriptor, at 34 for two elements.
  int64_t dataOffset = int64_t(file.size()) + 12 * int64_t(elements.size());
  std::vector<uint8_t> data;
  for (const HdfElement& e : elements) {
    // An override changes only the descriptor. The element's bytes are still appended in order, so
    // later default offsets stay right.
    const int64_t offset = e.offset >= 0 ? e.offset : dataOffset + int64_t(data.size());
    const int64_t length = e.length >= 0 ? e.length : int64_t(e.data.size());
    const auto tagRef = bigEndian16({e.tag, e.reference});
    const auto where = bigEndian32({offset, length});
    file.insert(file.end(), tagRef.begin(), tagRef.end());
    file.insert(file.end(), where.begin(), where.end());
    data.insert(data.end(), e.data.begin(), e.data.end());
  }
  file.insert(file.end(), data.begin(), data.end());
  return file;
}

std::vector<uint8_t> buildHdfBlocks(const std::vector<std::vector<HdfElement>>& blocks) {
  std::vector<uint8_t> file = {0x0E, 0x03, 0x13, 0x01};
  for (size_t b = 0; b < blocks.size(); ++b) {
    std::vector<HdfElement> elements = blocks[b];
    // Offsets count from the start of the whole file, which buildHdf cannot know, so they are
    // settled here. A first block with one 4-byte element puts it at 4 + 6 + 12 = 22, and the next
    // block starts at 26.
    int64_t at = int64_t(file.size()) + 6 + 12 * int64_t(elements.size());
    for (HdfElement& e : elements) {
      if (e.offset < 0) e.offset = at;
      at += int64_t(e.data.size());
    }
    // By now the position is just past this block's contents, where the next block goes; zero ends
    // the chain.
    const std::vector<uint8_t> block = buildHdf(elements, b + 1 < blocks.size() ? uint32_t(at) : 0);
    // Skips the 4-byte signature buildHdf puts first, since the file carries it once.
    file.insert(file.end(), block.begin() + 4, block.end());
  }
  return file;
}
