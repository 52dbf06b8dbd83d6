#include "formats/hdf/HdfLibraryElements.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace {

using Bytes = std::span<const uint8_t>;

constexpr uint16_t specialBit = 0x4000;

enum Tag : uint16_t {
  emptyTag = 1,
  linkedBlock = 20,
  versionRecord = 30,
  compressedData = 40,
  chunk = 61,
  numberType = 106,
  scientificGroup = 700,
  dimensionRecord = 701,
  scientificData = 702,
  labels = 704,
  units = 705,
  formats = 706,
  maxMin = 707,
  dataSetLink = 710,
  numericGroup = 720,
  calibration = 731,
  fillValue = 732,
  vdataHeader = 1962,
  vdataStorage = 1963,
  vgroup = 1965,
};

enum Special : uint32_t { linkedSpecial = 1, compressedSpecial = 3, chunkedSpecial = 5 };

constexpr uint32_t noData = 0xFFFFFFFFu;
// The library's fixed buffers and limits.
constexpr int64_t versionBytes = 92;
constexpr int64_t linkBytes = 1024;
constexpr int64_t chunkHeaderBytes = 256;
constexpr int64_t fillBytes = 16;
constexpr int maxFields = 256;
constexpr int nameBytes = 64;
constexpr int maxRank = 32;
// Headers longer than this are no header any writer makes.
constexpr int64_t headerBytes = 65536;
constexpr int64_t compressionHeaderBytes = 64;
constexpr int64_t int32Max = 0x7FFFFFFF;
// The bytes the check may look at in all: a sound file's elements lie apart
// and each is looked at once, a dimension record or number type a few times.
constexpr int64_t examinedPerFileByte = 4;
constexpr int64_t examinedBeyondFile = int64_t(1) << 20;

// Bytes of a number type the library converts; 0 for any other.
int numberTypeSize(uint32_t type) {
  switch (type) {
    case 3: case 4: case 20: case 21: return 1;  // unsigned and signed chars, 8-bit integers
    case 22: case 23: return 2;
    case 5: case 24: case 25: return 4;
    case 6: return 8;
    default: return 0;
  }
}

// Big-endian fields of an element's bytes; a field past the end reads 0
// and marks the reading failed.
class Fields {
 public:
  explicit Fields(Bytes bytes, size_t at = 0) : bytes_(bytes), at_(at) {}
  bool has(int64_t n) const { return n >= 0 && at_ <= bytes_.size() && uint64_t(n) <= bytes_.size() - at_; }
  bool skip(int64_t n) {
    if (!has(n)) return ok_ = false;
    at_ += size_t(n);
    return true;
  }
  uint32_t u8() { return take(1); }
  uint32_t u16() { return take(2); }
  int32_t i16() { return int16_t(take(2)); }
  uint32_t u32() { return take(4); }
  int32_t i32() { return int32_t(take(4)); }
  std::string text(int64_t n) {
    if (!has(n)) {
      ok_ = false;
      return {};
    }
    std::string s(bytes_.begin() + int64_t(at_), bytes_.begin() + int64_t(at_) + n);
    at_ += size_t(n);
    return s;
  }
  bool ok() const { return ok_; }
  size_t at() const { return at_; }

 private:
  uint32_t take(int n) {
    if (!has(n)) {
      ok_ = false;
      return 0;
    }
    uint32_t v = 0;
    for (int k = 0; k < n; ++k) v = v << 8 | bytes_[at_++];
    return v;
  }
  Bytes bytes_;
  size_t at_;
  bool ok_ = true;
};

struct VdataField {
  std::string name;
  uint32_t type, order;
};

// A vdata header as the library unpacks it; sound when every field it
// takes lies within the element and the record layout adds up.
struct VdataHeader {
  bool sound = false;
  std::string className;
  std::vector<VdataField> fields;
};

// Version and 'more' are written twice: in sequence and again 5 bytes
// before the end, where the library reads them first.
bool tailMatches(Bytes bytes, uint32_t version, uint32_t more) {
  if (bytes.size() < 5) return false;
  Fields tail(bytes, bytes.size() - 5);
  return tail.u16() == version && tail.u16() == more;
}

// Versions 3 and 4 are those of every HDF4 writer; older ones map types.
bool knownVersion(uint32_t version) { return version == 3 || version == 4; }

// Attribute list of a version-4 header: count and entries of this size.
bool attributesFit(Fields& f, uint32_t version, int entryBytes) {
  if (version != 4 || !(f.u32() & 1)) return f.ok();
  const int32_t count = f.i32();
  return f.ok() && count >= 0 && f.skip(int64_t(count) * entryBytes);
}

VdataHeader readVdataHeader(Bytes bytes) {
  VdataHeader header;
  Fields f(bytes);
  f.u16();  // interlace
  const int32_t records = f.i32();
  const uint32_t recordBytes = f.u16();
  const int32_t count = f.i16();
  if (!f.ok() || records < 0 || count < 0 || count > maxFields) return header;
  std::vector<uint32_t> types(count), sizes(count), offsets(count), orders(count);
  for (auto* list : {&types, &sizes, &offsets, &orders})
    for (uint32_t& value : *list) value = f.u16();
  for (int k = 0; k < count; ++k) {
    const int32_t length = f.i16();
    const std::string name = f.text(length);
    if (!f.ok()) return header;
    header.fields.push_back({name, types[k], orders[k]});
    // The record layout the library reads each field from.
    const int size = numberTypeSize(types[k]);
    if (size == 0 || orders[k] == 0 || sizes[k] != orders[k] * size ||
        offsets[k] + sizes[k] > recordBytes)
      return header;
  }
  const int32_t nameLength = f.i16();
  if (nameLength < 0 || nameLength > nameBytes || !f.skip(nameLength)) return header;
  const int32_t classLength = f.i16();
  if (classLength < 0 || classLength > nameBytes) return header;
  header.className = f.text(classLength);
  f.skip(4);  // extension tag and reference
  const uint32_t version = f.u16(), more = f.u16();
  header.sound = f.ok() && knownVersion(version) && tailMatches(bytes, version, more) &&
                 attributesFit(f, version, 8);
  return header;
}

bool vgroupHeaderIsSound(Bytes bytes) {
  if (bytes.size() < 5) return false;
  Fields tail(bytes, bytes.size() - 5);
  const uint32_t version = tail.u16();
  Fields f(bytes);
  const uint32_t members = f.u16();
  f.skip(4 * int64_t(members));
  f.skip(f.u16());  // name
  f.skip(f.u16());  // class
  f.skip(4);        // extension tag and reference
  return f.ok() && knownVersion(version) && attributesFit(f, version, 4);
}

// Model and coder of a compressed element: the plain model, and no coding,
// run lengths or deflate, the coders of every HDF4 product written today.
bool codingIsSound(Fields& f) {
  if (f.u16() != 0) return false;
  switch (f.u16()) {
    case 0: case 1: return f.ok();
    case 4: return f.u16() <= 9 && f.ok();
    default: return false;
  }
}

// The file's elements by tag and reference, each looked at once: the
// answers for groups, the strings of label-like members, link tables and
// chunk tables are kept for every other descriptor or member naming the
// same bytes.
class Elements {
 public:
  Elements(Bytes file, const std::vector<HDF_DD>& descriptors)
      : file_(file), budget_(examinedPerFileByte * int64_t(file.size()) + examinedBeyondFile) {
    byTag_.reserve(descriptors.size());
    for (const HDF_DD& dd : descriptors) {
      if (dd.tag == emptyTag || dd.tag == 0) continue;
      // The library finds an element by its tag without the special bit.
      byTag_.push_back({key(uint16_t(dd.tag & ~specialBit), dd.reference), &dd});
    }
    const auto byKey = [](const Entry& a, const Entry& b) { return a.key < b.key; };
    std::sort(byTag_.begin(), byTag_.end(), byKey);
    unique_ = std::adjacent_find(byTag_.begin(), byTag_.end(), [](const Entry& a, const Entry& b) {
                return a.key == b.key;
              }) == byTag_.end();
  }
  bool unique() const { return unique_; }
  // Whether the check has looked at all the bytes it may.
  bool exhausted() const { return examined_ > budget_; }

  // The element of this tag and reference that holds data, or null.
  const HDF_DD* find(uint16_t tag, uint16_t reference) const {
    const uint32_t wanted = key(tag, reference);
    const auto it = std::lower_bound(byTag_.begin(), byTag_.end(), wanted,
                                     [](const Entry& e, uint32_t k) { return e.key < k; });
    return it == byTag_.end() || it->key != wanted || it->dd->offset == noData ? nullptr : it->dd;
  }

  // Up to most bytes of the element; none when it does not lie within the
  // file or the check is exhausted.
  Bytes read(const HDF_DD& dd, int64_t most) const {
    const int64_t length = std::min<int64_t>(dd.length, most);
    if (dd.offset > file_.size() || length > int64_t(file_.size() - dd.offset)) return {};
    examined_ += length;
    if (exhausted()) return {};
    return file_.subspan(dd.offset, size_t(length));
  }

  bool specialIsSound(const HDF_DD& dd) const;
  bool groupIsSound(const HDF_DD& dd) const;

 private:
  struct Entry {
    uint32_t key;
    const HDF_DD* dd;
  };
  using Extent = std::pair<uint32_t, uint32_t>;  // offset and length
  static uint32_t key(uint16_t tag, uint16_t reference) { return uint32_t(tag) << 16 | reference; }
  bool membersAreSound(const HDF_DD& dd) const;
  int64_t strings(const HDF_DD& dd) const;
  bool linkTablesAreSound(uint16_t reference, int64_t blocks) const;
  bool linkChainIsSound(uint16_t reference, int64_t blocks) const;
  bool chunkedIsSound(Fields& f) const;
  bool chunkTableIsSound(uint16_t reference, uint32_t rank) const;
  bool chunkTableFieldsAreSound(uint16_t reference, uint32_t rank) const;

  Bytes file_;
  std::vector<Entry> byTag_;
  bool unique_ = true;
  const int64_t budget_;
  mutable int64_t examined_ = 0;
  mutable std::map<Extent, bool> groups_;
  mutable std::map<Extent, int64_t> strings_;
  mutable std::map<std::pair<uint16_t, int64_t>, bool> linkTables_;
  mutable std::map<std::pair<uint16_t, uint32_t>, bool> chunkTables_;
};

// The answer kept under key in answers, worked out by check the first time.
template <class Key, class Answer, class Check>
Answer remembered(std::map<Key, Answer>& answers, const Key& key, Check check) {
  const auto found = answers.find(key);
  if (found != answers.end()) return found->second;
  const Answer answer = check();
  answers.emplace(key, answer);
  return answer;
}

bool Elements::linkTablesAreSound(uint16_t reference, int64_t blocks) const {
  return remembered(linkTables_, {reference, blocks},
                    [&] { return linkChainIsSound(reference, blocks); });
}

bool Elements::linkChainIsSound(uint16_t reference, int64_t blocks) const {
  std::set<uint16_t> seen;
  while (reference != 0) {
    const HDF_DD* table = find(linkedBlock, reference);
    if (!table || !seen.insert(reference).second) return false;
    Fields f(read(*table, 2 + 2 * blocks));
    reference = uint16_t(f.u16());
    for (int64_t k = 0; k < blocks; ++k) {
      const uint16_t block = uint16_t(f.u16());
      if (block != 0 && !find(linkedBlock, block)) return false;
    }
    if (!f.ok()) return false;
  }
  return true;
}

bool Elements::chunkTableIsSound(uint16_t reference, uint32_t rank) const {
  return remembered(chunkTables_, {reference, rank},
                    [&] { return chunkTableFieldsAreSound(reference, rank); });
}

bool Elements::chunkTableFieldsAreSound(uint16_t reference, uint32_t rank) const {
  const HDF_DD* table = find(vdataHeader, reference);
  if (!table) return false;
  const VdataHeader header = readVdataHeader(read(*table, headerBytes));
  // Each record is copied as origin, chunk tag, chunk reference.
  const std::map<std::string, std::pair<uint32_t, uint32_t>> wanted = {
      {"origin", {24, rank}}, {"chk_tag", {23, 1}}, {"chk_ref", {23, 1}}};
  if (!header.sound || header.fields.size() != wanted.size()) return false;
  for (const VdataField& field : header.fields) {
    const auto it = wanted.find(field.name);
    if (it == wanted.end() || it->second != std::make_pair(field.type, field.order)) return false;
  }
  return true;
}

bool Elements::chunkedIsSound(Fields& f) const {
  const int32_t headerLength = f.i32();
  if (headerLength < 0 || headerLength > chunkHeaderBytes || !f.has(headerLength)) return false;
  const size_t headerEnd = f.at() + size_t(headerLength);
  const uint32_t version = f.u8();
  const uint32_t flag = f.u32();
  const int64_t length = f.i32(), chunkSize = f.i32(), sampleSize = f.i32();
  const uint32_t tableTag = f.u16(), tableReference = f.u16();
  f.skip(4);  // the special tag and reference of what is chunked
  const int32_t rank = f.i32();
  if (!f.ok() || version != 0 || (flag != 0 && flag != compressedSpecial) ||
      (sampleSize != 1 && sampleSize != 2 && sampleSize != 4 && sampleSize != 8) ||
      tableTag != vdataHeader || rank < 1 || rank > maxRank)
    return false;
  int64_t samples = 1, chunkSamples = 1, chunks = 1;
  for (int k = 0; k < rank; ++k) {
    f.skip(4);  // distribution flags
    const int64_t dimension = f.i32(), chunkLength = f.i32();
    if (!f.ok() || dimension < 1 || chunkLength < 1) return false;
    samples *= dimension;
    chunkSamples *= chunkLength;
    chunks *= (dimension + chunkLength - 1) / chunkLength;
    if (samples > int32Max || chunkSamples * sampleSize > int32Max || chunks > int32Max) return false;
  }
  const int32_t fillLength = f.i32();
  if (fillLength < 0 || fillLength > fillBytes || !f.skip(fillLength) || f.at() > headerEnd)
    return false;
  // The library pages whole chunks of chunk-size samples through a cache.
  if (length != samples || chunkSize != chunkSamples) return false;
  if (flag == compressedSpecial) {
    Fields c(f);
    c.skip(int64_t(headerEnd) - int64_t(c.at()));
    const uint32_t special = c.u16();
    const int32_t compressionLength = c.i32();
    const size_t codingStart = c.at();
    // The coding is decoded from a buffer of the stated length.
    if (!c.ok() || special != compressedSpecial || compressionLength < 4 ||
        compressionLength > compressionHeaderBytes || !c.has(compressionLength) ||
        !codingIsSound(c) || int64_t(c.at() - codingStart) > compressionLength)
      return false;
  }
  return chunkTableIsSound(uint16_t(tableReference), uint32_t(rank));
}

bool Elements::specialIsSound(const HDF_DD& dd) const {
  const uint16_t tag = dd.tag & ~specialBit;
  Fields f(read(dd, 6 + chunkHeaderBytes + 6 + compressionHeaderBytes));
  switch (f.u16()) {
    case linkedSpecial: {
      if (tag != scientificData && tag != vdataStorage && tag != compressedData) return false;
      const int32_t length = f.i32(), blockLength = f.i32(), blocks = f.i32();
      const uint16_t table = uint16_t(f.u16());
      return f.ok() && length >= 0 && blockLength > 0 && blocks > 0 && blocks <= 0xFFFF &&
             linkTablesAreSound(table, blocks);
    }
    case compressedSpecial: {
      if (tag != scientificData && tag != chunk) return false;
      f.u16();  // version
      const int32_t length = f.i32();
      const uint16_t data = uint16_t(f.u16());
      return length >= 0 && codingIsSound(f) && find(compressedData, data) != nullptr;
    }
    case chunkedSpecial:
      return tag == scientificData && chunkedIsSound(f);
    default:
      return false;
  }
}

bool Elements::groupIsSound(const HDF_DD& dd) const {
  return remembered(groups_, Extent{dd.offset, dd.length}, [&] { return membersAreSound(dd); });
}

int64_t Elements::strings(const HDF_DD& dd) const {
  return remembered(strings_, Extent{dd.offset, dd.length}, [&] {
    const Bytes bytes = read(dd, headerBytes);
    return int64_t(std::count(bytes.begin(), bytes.end(), 0));
  });
}

bool Elements::membersAreSound(const HDF_DD& dd) const {
  if (dd.length > headerBytes) return false;
  Fields f(read(dd, headerBytes));
  int rank = -1;  // of the last dimension record, as the library keeps it
  int sampleSize = 0;
  while (f.has(4) && !exhausted()) {
    const uint16_t tag = uint16_t(f.u16()), reference = uint16_t(f.u16());
    const HDF_DD* member = find(tag, reference);
    if (!member) continue;  // the library fails on it cleanly
    const int64_t length = member->length;
    switch (tag) {
      case dimensionRecord: {
        Fields r(read(*member, 2 + 8 * maxRank + 4));
        rank = r.i16();
        if (rank < 1 || rank > maxRank || !r.skip(4 * int64_t(rank))) return false;
        // The number types of the data and of each dimension's scale.
        for (int k = 0; k <= rank; ++k) {
          const uint16_t ntTag = uint16_t(r.u16()), ntReference = uint16_t(r.u16());
          if (!r.ok() || ntTag != numberType) return false;
          if (k > 0) continue;
          const HDF_DD* nt = find(numberType, ntReference);
          const Bytes type = nt ? read(*nt, 4) : Bytes();
          sampleSize = type.size() == 4 ? numberTypeSize(type[1]) : 0;
        }
        break;
      }
      case labels:
      case units:
      case formats: {
        // One string for the data and one for each dimension.
        if (rank >= 0 && strings(*member) < rank + 1) return false;
        break;
      }
      case maxMin:
        if (length > (rank < 0 ? fillBytes : 2 * sampleSize)) return false;
        break;
      case calibration:
        if (length != 16 && length != 36) return false;
        break;
      case fillValue:
        if (length > fillBytes || (rank >= 0 && length < sampleSize)) return false;
        break;
      case dataSetLink:
        if (length > linkBytes) return false;
        break;
      default:
        break;
    }
  }
  return true;
}

}  // namespace

bool libraryElementsAreSound(std::span<const unsigned char> file,
                             const std::vector<HDF_DD>& descriptors) {
  const Elements elements(file, descriptors);
  if (!elements.unique()) return false;
  for (const HDF_DD& dd : descriptors) {
    if (dd.tag == emptyTag || dd.tag == 0 || dd.offset == noData) continue;
    if (dd.tag & specialBit) {
      if (!elements.specialIsSound(dd)) return false;
      continue;
    }
    bool sound = true;
    switch (dd.tag) {
      case numberType: {
        const Bytes type = elements.read(dd, 4);
        sound = dd.length == 4 && type.size() == 4 && numberTypeSize(type[1]) > 0;
        break;
      }
      case versionRecord:
        sound = dd.length <= versionBytes;
        break;
      case vdataHeader:
        sound = dd.length <= headerBytes && readVdataHeader(elements.read(dd, headerBytes)).sound;
        break;
      case vgroup:
        sound = dd.length <= headerBytes && vgroupHeaderIsSound(elements.read(dd, headerBytes));
        break;
      case scientificGroup:
      case numericGroup:
        sound = elements.groupIsSound(dd);
        break;
      default:
        break;
    }
    if (!sound || elements.exhausted()) return false;
  }
  return true;
}
