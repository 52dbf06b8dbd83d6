#pragma once
// A small walker over the HDF4 file structure: signature, descriptor blocks,
// the members of one scientific data set, and its samples read raw. Every
// offset, length and count taken from the file is checked against the file
// size before it is used; a look-up that fails gives 0 or false. The
// structure is read through one mapped view of the file, made by the first
// operation on it and kept for the walker's life (the reading of one band).
#include <cstdint>
#include <fstream>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "formats/hdf/HdfDd.h"
#include "platform/ReadOnlyFile.h"
#include "raster/tiff/IoUtilities.h"

class HDF_IO_UTILITIES : public IO_UTILITIES {
 public:
  std::vector<HDF_DD> ddArray;  // the descriptors of the last block read
  int ddCount = 0;
  unsigned char groupHead[12] = {};
  std::vector<unsigned char> memberList;
  std::ifstream inputStream;
  std::vector<HDF_DD> ddList;
  int rank = 0;
  int dataWidth = 0;
  int64_t sddOffset = 0, sddLength = 0, sddReference = 0;
  int64_t sdOffset = 0, sdLength = 0;

  // Bytes 0 and 1 are 0x0E 0x03.
  bool isHdfFile(const std::string& fileName);
  // The whole HDF4 signature, and a descriptor-block chain the walk accepts
  // (walkDdChain), whose elements lie within the file, with dimension
  // records of a rank the format allows and whole group members; and every
  // element the HDF4 library reads on the way to a data set's samples is one
  // it can read (HdfLibraryElements.h).
  bool hasSoundStructure(const std::string& fileName);
  // Reads the block at blockOffset into ddArray; returns its next-block
  // offset, or -1 when the block does not lie within the file.
  int64_t readDdBlock(const std::string& fileName, int64_t blockOffset);
  void readDd(HDF_DD& dd);
  int rebuildDdList(int count);
  // The one walk of the descriptor-block chain, every reader's: from the
  // first block on, each block is read into ddArray and ddCount and handed
  // to visit with its next-block offset; the walk goes on while visit
  // returns true and the chain has not ended. False, before the offending
  // block's descriptors are read or visited, when the chain is refused: a
  // block that does not lie within the file, overlaps a block read before
  // it (a chain coming back to a block overlaps it), or would take the
  // chain past the descriptors the file has room for, 12 bytes each (the
  // first two imply the third; it is checked as well, so that no change to
  // them unbinds a walk). So a walk reads each byte of the file at most
  // once and keeps no more descriptors than the file could hold.
  bool walkDdChain(const std::string& fileName, const std::function<bool(int64_t next)>& visit);

  // The group of the k-th scientific data set longer than 1000000 bytes;
  // false when there are fewer or no group carries its reference.
  bool findGroupMembers(const std::string& fileName, int groupIndex);
  // False when a dimension record was found (the last SD and SDD kept).
  bool findFirstDataGroup(const std::string& fileName);
  bool readGroupHead(const std::string& fileName, unsigned char* buffer, int64_t offset);
  int loadMemberList();
  // Reference of the group member with this whole tag, or 0.
  int findMemberRef(uint16_t tag) const;
  // Offset or length of the descriptor with this whole tag and reference, or 0.
  int64_t findDdOffset(uint16_t tag, int reference) const;
  int64_t findDdLength(uint16_t tag, int reference) const;

  // A rank-2 record of positive sizes: rows and columns set, true.
  bool readImageSize(const std::string& fileName, int64_t offset, int& rows, int& columns);
  bool readImageSizeAndWidth(const std::string& fileName, int64_t offset, int& rows,
                             int& columns, int& width);
  // Width in bits from the number-type record (0 when it cannot be read).
  int readDataWidth(const std::string& fileName, int64_t offset);

  // Whether the element lies within the file the walker read last.
  bool liesWithinFile(int64_t offset, int64_t length) const { return within(offset, length); }

  int64_t getSddOffset() const { return sddOffset; }
  int64_t getSdOffset() const { return sdOffset; }
  int64_t getSdLength() const { return sdLength; }

  // Whole rows of big-endian samples at dataOffset; false (nothing read past
  // the file) when the file cannot be opened or is too short.
  bool readBand8(int rows, int columns, int64_t dataOffset, unsigned char** band,
                 const std::string& fileName);
  bool readBand8To16(int rows, int columns, int64_t dataOffset, uint16_t** band,
                     const std::string& fileName);
  bool readBand16(int rows, int columns, int64_t dataOffset, uint16_t** band,
                  const std::string& fileName);
  // Float samples truncated toward zero to 16 bits.
  bool readBand32To16(int rows, int columns, int64_t dataOffset, uint16_t** band,
                      const std::string& fileName);

  int readBigEndian16();
  uint32_t readBigEndian32();

 private:
  int64_t fileSize_ = 0;
  ReadOnlyFile file_;
  std::span<const unsigned char> bytes_;  // the whole of file_
  struct ChainBounds;
  // The block at offset into ddArray and ddCount; its next-block offset, or
  // -1 when it or the block it names does not lie within the file or, on a
  // walk (chain given), the chain refuses it.
  int64_t readBlock(int64_t offset, ChainBounds* chain);
  bool elementsAreSound() const;
  bool dimensionRecordIsSound(const HDF_DD& dd) const;
  // The structure's view of the file, made when the walker has none of it.
  bool view(const std::string& fileName);
  uint32_t bigEndianAt(int64_t offset, int bytes) const;
  // The band reads' stream.
  bool open(const std::string& fileName);
  // Whether [offset, offset + length) lies within the file opened last.
  bool within(int64_t offset, int64_t length) const;
  template <class Sample, int bytes, class Convert>
  bool readBand(int rows, int columns, int64_t dataOffset, Sample** band,
                const std::string& fileName, Convert convert);
};
