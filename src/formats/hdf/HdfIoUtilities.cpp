#include "formats/hdf/HdfIoUtilities.h"

#include <iterator>
#include <map>

#include "formats/hdf/HdfLibraryElements.h"
#include "formats/hdf/HdfLog.h"

namespace {

constexpr int64_t largeDataSet = 1000000;
constexpr int64_t firstBlock = 4;
constexpr int64_t ddBytes = 12;
constexpr int maxRank = 32;  // the format's limit

// Whether [offset, offset + length) lies within a file of size bytes.
bool liesWithin(int64_t offset, int64_t length, int64_t size) {
  return offset >= 0 && length >= 0 && offset <= size && length <= size - offset;
}

HDF_DD decodeDd(const unsigned char* b) {
  HDF_DD dd;
  dd.tag = uint16_t(b[0] << 8 | b[1]);
  dd.reference = uint16_t(b[2] << 8 | b[3]);
  dd.offset = uint32_t(b[4]) << 24 | uint32_t(b[5]) << 16 | uint32_t(b[6]) << 8 | b[7];
  dd.length = uint32_t(b[8]) << 24 | uint32_t(b[9]) << 16 | uint32_t(b[10]) << 8 | b[11];
  return dd;
}

}  // namespace

// What a walk has read so far: the extents of its blocks (start to end),
// and their descriptors.
struct HDF_IO_UTILITIES::ChainBounds {
  std::map<int64_t, int64_t> taken;
  int64_t descriptors = 0;

  // Takes [start, end) when it overlaps nothing taken and its descriptors
  // keep the chain within what a file of size bytes has room for.
  bool take(int64_t start, int64_t end, int count, int64_t size) {
    if (descriptors + count > size / ddBytes) return false;
    const auto after = taken.lower_bound(start);
    if (after != taken.end() && after->first < end) return false;
    if (after != taken.begin() && std::prev(after)->second > start) return false;
    taken.emplace(start, end);
    descriptors += count;
    return true;
  }
};

bool HDF_IO_UTILITIES::open(const std::string& fileName) {
  inputStream.close();
  inputStream.clear();
  inputStream.open(fileName, std::ios::binary);
  if (!inputStream) return false;
  inputStream.seekg(0, std::ios::end);
  fileSize_ = inputStream.tellg();
  inputStream.seekg(0);
  return fileSize_ >= 0;
}

bool HDF_IO_UTILITIES::within(int64_t offset, int64_t length) const {
  return liesWithin(offset, length, fileSize_);
}

bool HDF_IO_UTILITIES::isHdfFile(const std::string& fileName) {
  unsigned char signature[2] = {};
  const bool hdf = open(fileName) &&
                   inputStream.read(reinterpret_cast<char*>(signature), 2) &&
                   signature[0] == 0x0E && signature[1] == 0x03;
  inputStream.close();
  return hdf;
}

bool HDF_IO_UTILITIES::hasSoundStructure(const std::string& fileName) {
  unsigned char signature[4] = {};
  if (!open(fileName) || !inputStream.read(reinterpret_cast<char*>(signature), 4) ||
      signature[0] != 0x0E || signature[1] != 0x03 || signature[2] != 0x13 || signature[3] != 0x01) {
    inputStream.close();
    return false;
  }
  inputStream.close();
  std::vector<HDF_DD> descriptors;
  bool sound = true;
  const bool whole = walkDdChain(fileName, [&](int64_t) {
    sound = elementsAreSound(fileName);
    descriptors.insert(descriptors.end(), ddArray.begin(), ddArray.end());
    return sound;
  });
  if (!whole || !sound) return false;
  sound = open(fileName) && libraryElementsAreSound(inputStream, descriptors);
  inputStream.close();
  return sound;
}

bool HDF_IO_UTILITIES::elementsAreSound(const std::string& fileName) {
  for (const HDF_DD& dd : ddArray) {
    // Empty descriptors, and elements stored elsewhere, carry no bytes here.
    if (dd.tag == 1 || dd.offset == 0xFFFFFFFFu) continue;
    if (!within(dd.offset, dd.length)) return false;
    if (dd.tag == hdfDimensionRecord && !dimensionRecordIsSound(fileName, dd)) return false;
    if (dd.tag == hdfDataGroup && dd.length % 4 != 0) return false;
  }
  return true;
}

int64_t HDF_IO_UTILITIES::readBlock(std::istream& in, int64_t size, int64_t offset,
                                    ChainBounds* chain) {
  ddArray.clear();
  ddCount = 0;
  unsigned char head[6];
  if (!liesWithin(offset, 6, size) || !in.seekg(offset) ||
      !in.read(reinterpret_cast<char*>(head), 6))
    return -1;
  const int count = head[0] << 8 | head[1];
  const int64_t next =
      int64_t(uint32_t(head[2]) << 24 | uint32_t(head[3]) << 16 | uint32_t(head[4]) << 8 | head[5]);
  const int64_t bytes = count * ddBytes;
  if (!liesWithin(offset + 6, bytes, size) || (next != 0 && !liesWithin(next, 6, size)) ||
      (chain && !chain->take(offset, offset + 6 + bytes, count, size)))
    return -1;
  std::vector<unsigned char> raw(bytes);
  if (!in.read(reinterpret_cast<char*>(raw.data()), bytes)) return -1;
  ddArray.resize(count);
  for (int k = 0; k < count; ++k) ddArray[k] = decodeDd(&raw[k * ddBytes]);
  ddCount = count;
  return next;
}

int64_t HDF_IO_UTILITIES::readDdBlock(const std::string& fileName, int64_t blockOffset) {
  const int64_t next = open(fileName) ? readBlock(inputStream, fileSize_, blockOffset, nullptr) : -1;
  hdfLog("  ");
  inputStream.close();
  return next;
}

void HDF_IO_UTILITIES::readDd(HDF_DD& dd) {
  unsigned char b[12] = {};
  inputStream.read(reinterpret_cast<char*>(b), 12);
  dd = decodeDd(b);
}

int HDF_IO_UTILITIES::rebuildDdList(int count) {
  ddList.assign(ddArray.begin(), ddArray.begin() + std::min<size_t>(count, ddArray.size()));
  return int(ddList.size());
}

bool HDF_IO_UTILITIES::walkDdChain(const std::string& fileName,
                                   const std::function<bool(int64_t next)>& visit) {
  // A stream of its own: the visits open the file through inputStream.
  std::ifstream chainFile(fileName, std::ios::binary);
  if (!chainFile || !chainFile.seekg(0, std::ios::end)) return false;
  const int64_t size = chainFile.tellg();
  ChainBounds chain;
  for (int64_t block = firstBlock;;) {
    const int64_t next = readBlock(chainFile, size, block, &chain);
    if (next < 0) return false;
    if (!visit(next) || next == 0) return true;
    block = next;
  }
}

bool HDF_IO_UTILITIES::readGroupHead(const std::string& fileName, unsigned char* buffer,
                                     int64_t offset) {
  const bool read = open(fileName) && within(offset, 12) && inputStream.seekg(offset) &&
                    inputStream.read(reinterpret_cast<char*>(buffer), 12);
  inputStream.close();
  return read;
}

bool HDF_IO_UTILITIES::findGroupMembers(const std::string& fileName, int groupIndex) {
  hdfLog("Data for the target group:");
  int counted = 0;
  int target = -1;
  for (const HDF_DD& dd : ddList) {
    if (dd.tag != hdfScientificData || dd.length <= largeDataSet) continue;
    if (counted++ == groupIndex) {
      target = dd.reference;
      hdfLog("sd_reference is:", 3, target);
      break;
    }
  }
  if (target < 0) return false;
  for (const HDF_DD& dd : ddList) {
    if (dd.tag != hdfDataGroup || dd.length < 12) continue;
    unsigned char head[12];
    if (!readGroupHead(fileName, head, dd.offset)) continue;
    if (head[2] * 256 + head[3] == target) {
      std::copy(head, head + 12, groupHead);
      hdfLog("ndg_offset is:", 3, dd.offset);
      hdfLog("ndg_length is:", 3, dd.length);
      hdfLog("  ");
      return true;
    }
  }
  return false;
}

bool HDF_IO_UTILITIES::findFirstDataGroup(const std::string& fileName) {
  hdfLog("Data for the target group:");
  for (const HDF_DD& dd : ddList) {
    if (dd.tag != hdfScientificData) continue;
    sdLength = dd.length;
    sdOffset = dd.offset;
    hdfLog("sd_reference is:", 3, dd.reference);
  }
  hdfLog("Looking for Scientific Data Dimension Tags");
  hdfLog("  ");
  int count = 0;
  const HDF_DD* first = nullptr;
  for (const HDF_DD& dd : ddList) {
    if (dd.tag != hdfDimensionRecord) continue;
    if (!first) first = &dd;
    sddOffset = dd.offset;
    sddLength = dd.length;
    sddReference = dd.reference;
    hdfLog("sddOffset is:", 3, sddOffset);
    hdfLog("sddLength is:", 3, sddLength);
    hdfLog("sddReference is:", 3, sddReference);
    ++count;
  }
  hdfLog("There are  " + std::to_string(count) + "  Scientific Data Groups");
  hdfLog("  ");
  if (!first) return true;
  readGroupHead(fileName, groupHead, first->offset);
  hdfLog("sdgOffset is:", 3, first->offset);
  hdfLog("sdgLength is:", 3, first->length);
  hdfLog("  ");
  return false;
}

bool HDF_IO_UTILITIES::dimensionRecordIsSound(const std::string& fileName, const HDF_DD& dd) {
  bool sound = open(fileName) && within(dd.offset, 2) && inputStream.seekg(dd.offset);
  const int recordRank = sound ? readBigEndian16() : 0;
  sound = sound && recordRank >= 1 && recordRank <= maxRank && int64_t(dd.length) >= 2 + 4 * recordRank;
  for (int k = 0; sound && k < recordRank; ++k) sound = readBigEndian32() <= 0x7FFFFFFFu;
  sound = sound && bool(inputStream);
  inputStream.close();
  return sound;
}

int HDF_IO_UTILITIES::loadMemberList() {
  memberList.insert(memberList.end(), groupHead, groupHead + 12);
  return int(memberList.size());
}

int HDF_IO_UTILITIES::findMemberRef(uint16_t tag) const {
  for (size_t i = 0; i + 4 <= memberList.size(); i += 4)
    if (memberList[i] * 256 + memberList[i + 1] == tag)
      return memberList[i + 2] * 256 + memberList[i + 3];
  return 0;
}

int64_t HDF_IO_UTILITIES::findDdOffset(uint16_t tag, int reference) const {
  for (const HDF_DD& dd : ddList)
    if (dd.tag == tag && dd.reference == reference) return dd.offset;
  return 0;
}

int64_t HDF_IO_UTILITIES::findDdLength(uint16_t tag, int reference) const {
  for (const HDF_DD& dd : ddList)
    if (dd.tag == tag && dd.reference == reference) return dd.length;
  return 0;
}

bool HDF_IO_UTILITIES::readImageSize(const std::string& fileName, int64_t offset, int& rows,
                                     int& columns) {
  bool read = false;
  if (open(fileName) && within(offset, 10)) {
    inputStream.seekg(offset);
    rank = readBigEndian16();
    const uint32_t first = readBigEndian32();
    const uint32_t second = readBigEndian32();
    // Sizes are signed 32-bit in the format; a negative or zero one is no image.
    read = inputStream && rank == 2 && first - 1 < 0x7FFFFFFFu && second - 1 < 0x7FFFFFFFu;
    if (read) {
      rows = int(first);
      columns = int(second);
    }
  }
  if (!read) hdfLog("Image Size Error");
  inputStream.close();
  return read;
}

bool HDF_IO_UTILITIES::readImageSizeAndWidth(const std::string& fileName, int64_t offset,
                                             int& rows, int& columns, int& width) {
  if (!readImageSize(fileName, offset, rows, columns)) return false;
  width = 16;
  return true;
}

int HDF_IO_UTILITIES::readDataWidth(const std::string& fileName, int64_t offset) {
  dataWidth = 0;
  if (open(fileName) && within(offset + 2, 1)) {
    inputStream.seekg(offset + 2);
    dataWidth = inputStream.get();
    if (!inputStream) dataWidth = 0;
  }
  inputStream.close();
  if (dataWidth != 8 && dataWidth != 16)
    hdfLog("data_width Error.  Probably not an ASTER L1B file.");
  return dataWidth;
}

int HDF_IO_UTILITIES::readBigEndian16() {
  unsigned char b[2] = {};
  inputStream.read(reinterpret_cast<char*>(b), 2);
  return combineTwoBytes(b[1], b[0]);
}

uint32_t HDF_IO_UTILITIES::readBigEndian32() {
  unsigned char b[4] = {};
  inputStream.read(reinterpret_cast<char*>(b), 4);
  return combineFourBytes(b[3], b[2], b[1], b[0]);
}
