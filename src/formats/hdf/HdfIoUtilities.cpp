/*
 * Reads the structure of an HDF4 file: it follows the chain of descriptor blocks, checks it, and
 * finds the records that describe one data set. Each block lands in ddArray, which the next block
 * overwrites, so the look-ups search ddList, filled beforehand, for instance by rebuildDdList.
 * From there a group search fills groupHead, loadMemberList adds it to memberList, findMemberRef
 * turns a tag into a reference, and findDdOffset and findDdLength turn that into a place in the
 * file for readImageSize or readDataWidth. Structure reads go through the mapped bytes_, stream
 * reads through inputStream; both ways set the shared fileSize_ that within tests against.
 */
#include "formats/hdf/HdfIoUtilities.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "formats/hdf/HdfLibraryElements.h"
#include "formats/hdf/HdfLog.h"

namespace {

constexpr int64_t largeDataSet = 1000000;
// The chain starts right after the four signature bytes.
constexpr int64_t firstBlock = 4;
constexpr int64_t ddBytes = 12;
constexpr int maxRank = 32;  // the format's limit

// Whether [offset, offset + length) lies within a file of size bytes.
bool liesWithin(int64_t offset, int64_t length, int64_t size) {
  // Comparing with size - offset avoids a sum that could overflow. With size 100 and offset 90,
  // length 10 passes and 11 fails; an empty range at the very end passes.
  return offset >= 0 && length >= 0 && offset <= size && length <= size - offset;
}

// Needs 12 readable bytes, high byte first: tag and reference of two bytes each, then offset and
// length of four. The casts keep the shift by 24 out of signed arithmetic.
HDF_DD decodeDd(const unsigned char* b) {
  HDF_DD dd;
  dd.tag = uint16_t(b[0] << 8 | b[1]);
  dd.reference = uint16_t(b[2] << 8 | b[3]);
  dd.offset = uint32_t(b[4]) << 24 | uint32_t(b[5]) << 16 | uint32_t(b[6]) << 8 | b[7];
  dd.length = uint32_t(b[8]) << 24 | uint32_t(b[9]) << 16 | uint32_t(b[10]) << 8 | b[11];
  return dd;
}

}  // namespace

// What a walk has read so far: the bytes its blocks took, a bit a byte in
// pages made as the blocks reach them, and their descriptors. Blocks do not
// overlap, so marking them looks at each byte of the file at most twice.
struct HDF_IO_UTILITIES::ChainBounds {
  static constexpr int pageShift = 18;  // 256 KB of the file a page
  std::vector<std::unique_ptr<uint64_t[]>> pages;
  int64_t descriptors = 0;

  // The extra page covers the partial last one, and gives an empty file a valid slot.
  explicit ChainBounds(int64_t size) : pages(size_t(size >> pageShift) + 1) {}

  // A page that was never made means none of its bytes are taken. Byte 262145, for example, is bit
  // 1 of word 0 in page 1.
  bool taken(int64_t at) const {
    const auto& page = pages[size_t(at >> pageShift)];
    const int64_t bit = at & ((int64_t(1) << pageShift) - 1);
    return page && (page[bit >> 6] >> (bit & 63) & 1);
  }
  void mark(int64_t at) {
    auto& page = pages[size_t(at >> pageShift)];
    if (!page) page.reset(new uint64_t[size_t(1) << (pageShift - 6)]());
    const int64_t bit = at & ((int64_t(1) << pageShift) - 1);
    page[bit >> 6] |= uint64_t(1) << (bit & 63);
  }

  // Takes [start, end) of a file of size bytes when it overlaps nothing
  // taken and its descriptors keep the chain within what the file has room
  // for.
  bool take(int64_t start, int64_t end, int count, int64_t size) {
    // A file of 1200 bytes has room for 100 descriptors, so a block that would bring the total to
    // 101 is refused before any byte is looked at.
    if (descriptors + count > size / ddBytes) return false;
    // The whole range is tested before any of it is marked, so a refused block leaves no marks.
    // The range must lie within the file, since it indexes pages directly.
    for (int64_t at = start; at < end; ++at)
      if (taken(at)) return false;
    for (int64_t at = start; at < end; ++at) mark(at);
    descriptors += count;
    return true;
  }
};

bool HDF_IO_UTILITIES::view(const std::string& fileName) {
  if (!file_.isOpen() || file_.path() != fileName) {
    // The span points into the old mapping, so it is dropped before file_ opens another file.
    bytes_ = {};
    fileSize_ = 0;
    if (!file_.open(fileName)) return false;
    bytes_ = file_.mapped();
    if (int64_t(bytes_.size()) != file_.size()) {
      file_.close();
      bytes_ = {};
      return false;
    }
  }
  // Set again even when the mapping is kept, because open stores the size of the stream's file in
  // the same field.
  fileSize_ = file_.size();
  return true;
}

// Does no bounds check, so callers test the range with within first. Bytes 01 02 give 258; more
// than four bytes would push the high ones out.
uint32_t HDF_IO_UTILITIES::bigEndianAt(int64_t offset, int bytes) const {
  uint32_t value = 0;
  for (int k = 0; k < bytes; ++k) value = value << 8 | bytes_[size_t(offset + k)];
  return value;
}

bool HDF_IO_UTILITIES::open(const std::string& fileName) {
  inputStream.close();
  // Closing a stream that was not open sets its fail bit, which is cleared here.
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
  return view(fileName) && within(0, 2) && bytes_[0] == 0x0E && bytes_[1] == 0x03;
}

bool HDF_IO_UTILITIES::hasSoundStructure(const std::string& fileName) {
  static constexpr unsigned char signature[] = {0x0E, 0x03, 0x13, 0x01};
  if (!view(fileName) || !within(0, 4) || !std::equal(signature, signature + 4, bytes_.begin()))
    return false;
  std::vector<HDF_DD> descriptors;
  bool sound = true;
  // A visitor that stops the walk still makes walkDdChain return true, so sound has to be tested
  // beside whole.
  const bool whole = walkDdChain(fileName, [&](int64_t) {
    sound = elementsAreSound();
    descriptors.insert(descriptors.end(), ddArray.begin(), ddArray.end());
    return sound;
  });
  return whole && sound && libraryElementsAreSound(bytes_, descriptors);
}

bool HDF_IO_UTILITIES::elementsAreSound() const {
  for (const HDF_DD& dd : ddArray) {
    // Empty descriptors, and elements stored elsewhere, carry no bytes here.
    if (dd.tag == 1 || dd.offset == 0xFFFFFFFFu) continue;
    if (!within(dd.offset, dd.length)) return false;
    if (dd.tag == hdfDimensionRecord && !dimensionRecordIsSound(dd)) return false;
    // Group members are four bytes each, a tag and a reference.
    if (dd.tag == hdfDataGroup && dd.length % 4 != 0) return false;
  }
  return true;
}

int64_t HDF_IO_UTILITIES::readBlock(int64_t offset, ChainBounds* chain) {
  // Cleared first, so a refused block leaves no descriptors of an earlier one behind.
  ddArray.clear();
  ddCount = 0;
  if (!within(offset, 6)) return -1;
  const int count = int(bigEndianAt(offset, 2));
  const int64_t next = bigEndianAt(offset + 2, 4);
  const int64_t bytes = count * ddBytes;
  // A block is a 2-byte count, a 4-byte next offset and the descriptors: 16 of them at offset 4
  // take 198 bytes, up to 202. The bounds test must come before take, which relies on it. A next
  // offset of 0 ends the chain.
  if (!within(offset + 6, bytes) || (next != 0 && !within(next, 6)) ||
      (chain && !chain->take(offset, offset + 6 + bytes, count, fileSize_)))
    return -1;
  ddArray.resize(count);
  for (int k = 0; k < count; ++k) ddArray[k] = decodeDd(&bytes_[size_t(offset + 6 + k * ddBytes)]);
  ddCount = count;
  return next;
}

int64_t HDF_IO_UTILITIES::readDdBlock(const std::string& fileName, int64_t blockOffset) {
  // Without a chain the block is checked against the file size only, not against blocks read
  // earlier.
  const int64_t next = view(fileName) ? readBlock(blockOffset, nullptr) : -1;
  hdfLog("  ");
  return next;
}

void HDF_IO_UTILITIES::readDd(HDF_DD& dd) {
  // Zeroed, so bytes missing after a short read count as 0.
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
  if (!view(fileName)) return false;
  ChainBounds chain(fileSize_);
  for (int64_t block = firstBlock;;) {
    const int64_t next = readBlock(block, &chain);
    if (next < 0) return false;
    // The last block is visited too, before its zero next offset ends the walk.
    if (!visit(next) || next == 0) return true;
    block = next;
  }
}

bool HDF_IO_UTILITIES::readGroupHead(const std::string& fileName, unsigned char* buffer,
                                     int64_t offset) {
  if (!view(fileName) || !within(offset, 12)) return false;
  std::memcpy(buffer, &bytes_[size_t(offset)], 12);
  return true;
}

bool HDF_IO_UTILITIES::findGroupMembers(const std::string& fileName, int groupIndex) {
  hdfLog("Data for the target group:");
  int counted = 0;
  // References run from 0 to 65535, so -1 can mean none found.
  int target = -1;
  for (const HDF_DD& dd : ddList) {
    if (dd.tag != hdfScientificData || dd.length <= largeDataSet) continue;
    // Only large sets are counted: with lengths 5000000, 800 and 2000000, index 1 picks the third.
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
    // Bytes 2 and 3 are the reference of the group's first member, the only one compared.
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
  // The group head comes from the first dimension record, while the sdd fields keep the last.
  readGroupHead(fileName, groupHead, first->offset);
  hdfLog("sdgOffset is:", 3, first->offset);
  hdfLog("sdgLength is:", 3, first->length);
  hdfLog("  ");
  return false;
}

bool HDF_IO_UTILITIES::dimensionRecordIsSound(const HDF_DD& dd) const {
  if (!within(dd.offset, 2)) return false;
  const int recordRank = int(bigEndianAt(dd.offset, 2));
  // Rank 2 needs at least 10 bytes: two for the rank and four for each size.
  if (recordRank < 1 || recordRank > maxRank || int64_t(dd.length) < 2 + 4 * recordRank ||
      !within(dd.offset + 2, 4 * recordRank))
    return false;
  for (int k = 0; k < recordRank; ++k)
    if (bigEndianAt(dd.offset + 2 + 4 * k, 4) > 0x7FFFFFFFu) return false;
  return true;
}

int HDF_IO_UTILITIES::loadMemberList() {
  // Appends three members; those already in the list stay in front, and findMemberRef returns the
  // first match.
  memberList.insert(memberList.end(), groupHead, groupHead + 12);
  return int(memberList.size());
}

int HDF_IO_UTILITIES::findMemberRef(uint16_t tag) const {
  // Bytes 02 BD 00 05 are tag 701 with reference 5. An incomplete entry at the end is ignored.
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
  if (view(fileName) && within(offset, 10)) {
    rank = int(bigEndianAt(offset, 2));
    const uint32_t first = bigEndianAt(offset + 2, 4);
    const uint32_t second = bigEndianAt(offset + 6, 4);
    // Sizes are signed 32-bit in the format; a negative or zero one is no image.
    read = rank == 2 && first - 1 < 0x7FFFFFFFu && second - 1 < 0x7FFFFFFFu;
    if (read) {
      rows = int(first);
      columns = int(second);
    }
  }
  if (!read) hdfLog("Image Size Error");
  return read;
}

bool HDF_IO_UTILITIES::readImageSizeAndWidth(const std::string& fileName, int64_t offset,
                                             int& rows, int& columns, int& width) {
  if (!readImageSize(fileName, offset, rows, columns)) return false;
  // The width is fixed here, not read from the file.
  width = 16;
  return true;
}

int HDF_IO_UTILITIES::readDataWidth(const std::string& fileName, int64_t offset) {
  dataWidth = 0;
  if (view(fileName) && within(offset + 2, 1)) dataWidth = bytes_[size_t(offset + 2)];
  // An unexpected width is logged but still returned, so the caller has to check it.
  if (dataWidth != 8 && dataWidth != 16)
    hdfLog("data_width Error.  Probably not an ASTER L1B file.");
  return dataWidth;
}

int HDF_IO_UTILITIES::readBigEndian16() {
  // Reads at the stream's current position; bytes missing at the end of the file stay 0.
  unsigned char b[2] = {};
  inputStream.read(reinterpret_cast<char*>(b), 2);
  return combineTwoBytes(b[1], b[0]);
}

uint32_t HDF_IO_UTILITIES::readBigEndian32() {
  unsigned char b[4] = {};
  inputStream.read(reinterpret_cast<char*>(b), 4);
  return combineFourBytes(b[3], b[2], b[1], b[0]);
}
