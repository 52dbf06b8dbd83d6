// ASTER L1B and SPOT Vegetation bands through the walker.
#include "formats/hdf/HdfFileController.h"

#include <cstring>
#include <new>

#include "app/ExitForm.h"
#include "formats/hdf/AsterBandSelectionForm.h"
#include "formats/hdf/HdfIoUtilities.h"
#include "formats/hdf/HdfLog.h"
#include "platform/MemoryStatus.h"
#include "session/AllocationManager.h"
#include "vcl/Application.h"

HDF_FILE_CONTROLLER* hdfFileController = nullptr;

namespace {

void logNextBlock(int64_t next) { hdfLog("Next block offset is:  " + std::to_string(next)); }

void logListSize(int size) { hdfLog("The list size is:", 3, size); }

// The largest band of each ASTER L1B telescope, with a margin. The product's
// definition (LP DAAC, AST_L1B v003) gives VNIR bands of 4,200 rows x 4,980
// columns (band 3B, the backward view, 4,600 x 4,980), SWIR 2,100 x 2,490
// and TIR 700 x 830: the registered L1B grid, wider than the L1A one
// (4,200 x 4,100, 2,100 x 2,048, 700 x 700). Each side here is about 5 %
// over the largest of its telescope, so a real scene always passes and a
// declared size that is no ASTER band (40,000 x 30,000) is refused before
// anything is allocated. A band is measured in samples, what its memory
// goes by.
struct AsterBandLimit {
  int64_t rows, columns;
  int64_t samples() const { return rows * columns; }
};
constexpr AsterBandLimit vnirLimit{4800, 5200}, swirLimit{2200, 2600}, tirLimit{740, 880};

// Groups 0 to 3 are VNIR, 4 to 9 SWIR, 10 to 14 TIR (the band form's
// table); no real product has another, which gets the largest limit.
const AsterBandLimit& asterBandLimit(int groupIndex) {
  if (groupIndex >= 4 && groupIndex <= 9) return swirLimit;
  if (groupIndex >= 10 && groupIndex <= 14) return tirLimit;
  return vnirLimit;
}

// How far the SPOT Vegetation search reads, which logs every block and
// every data set it reads: up to 1,024 blocks, and past the second block
// only while those read hold fewer than 65,535 descriptors, so never more
// descriptors than two full blocks. Products written with the smallest
// blocks the HDF4 library makes (4 descriptors) and many attributes hold
// their data group within a few dozen blocks of a few hundred descriptors;
// a damaged chain of a million empty blocks, or of blocks full of data
// sets, is not logged line by line.
// A SPOT Vegetation band is one region of the 1 km grid; the largest
// (North Asia, about 6,200 x 15,400 pixels) is 95 million samples. A
// declared size over a quarter more is no such band, and is refused before
// anything is allocated or read.
constexpr int64_t spotBandSamples = 120'000'000;

constexpr int spotSearchBlocks = 1024;
constexpr int64_t spotSearchDescriptors = 65535;

// Whether bytes of band arrays, row tables included, fit in the memory the
// machine has left; the log says when not.
bool bandFitsMemory(int rows, uint64_t bytes) {
  if (fitsMemoryLeft(bytes + uint64_t(rows) * 2 * sizeof(void*))) return true;
  hdfLog("Not enough memory for the band.");
  return false;
}

// The walker of one read, deleted however the read ends.
struct WalkerScope {
  HDF_IO_UTILITIES*& walker;
  explicit WalkerScope(HDF_IO_UTILITIES*& held) : walker(held) { walker = new HDF_IO_UTILITIES; }
  ~WalkerScope() {
    delete walker;
    walker = nullptr;
  }
};

}  // namespace

uint16_t** HDF_FILE_CONTROLLER::newBand16() {
  const uint64_t samples = uint64_t(rows) * uint64_t(columns);
  if (!bandFitsMemory(rows, samples * (sizeof(uint16_t) + 1))) return nullptr;
  allocationManager = new AllocationManager;
  uint16_t** band = nullptr;
  try {
    band = allocationManager->allocateUInt16Rows(nullptr, rows, columns);
    for (int r = 0; r < rows; ++r) std::memset(band[r], 0, sizeof(uint16_t) * columns);
  } catch (const std::bad_alloc&) {
  }
  delete allocationManager;
  allocationManager = nullptr;
  return band;
}

uint16_t** HDF_FILE_CONTROLLER::releaseBand16() {
  if (bandArray16) {
    AllocationManager manager;
    manager.freeUInt16Rows(bandArray16, rows);
  }
  bandArray16 = nullptr;
  return nullptr;
}

bool HDF_FILE_CONTROLLER::checkLength(int width, bool exitForm) {
  hdfLog("Data Length=" + std::to_string(width));
  if (width % 8 == 0 && width != 24 && int64_t(rows) * columns * (width / 8) == sdLength) {
    hdfLog("Length Check\t\t\tOK");
    // Nothing is allocated for samples the file cannot hold.
    if (utilities->liesWithinFile(sdOffset, sdLength)) return true;
    hdfLog("Failed to open HDF file.");
    return false;
  }
  hdfLog("\t\t\t\tLength Check Error");
  if (exitForm) Form42->ShowModal();
  return false;
}

bool HDF_FILE_CONTROLLER::findAsterGroup(const std::string& fileName,
                                          FollowingBlock& following) {
  HDF_IO_UTILITIES& walker = *utilities;
  if (!walker.isHdfFile(fileName)) {
    hdfLog("Error");
    return false;
  }
  // Files of many data sets put later groups in later blocks: the list holds
  // every block's descriptors.
  int block = 0;
  const bool whole = walker.walkDdChain(fileName, [&](int64_t next) {
    if (block == 0) {
      hdfLog("  ");
      logNextBlock(next);
      logListSize(walker.rebuildDdList(walker.ddCount));
    } else {
      walker.ddList.insert(walker.ddList.end(), walker.ddArray.begin(), walker.ddArray.end());
      if (block == 1) following = {true, next, walker.ddCount};
    }
    ++block;
    return true;
  });
  if (!whole) {
    Refuse("Not an HDF file.");
    return false;
  }
  if (!walker.findGroupMembers(fileName, groupIndex)) return false;
  logListSize(walker.loadMemberList());
  sddReference = walker.findMemberRef(hdfDimensionRecord);
  ntReference = walker.findMemberRef(hdfNumberType);
  hdfLog("nt_ref is:", 4, ntReference);
  sddOffset = walker.findDdOffset(hdfDimensionRecord, sddReference);
  hdfLog("sdd_offset is:", 3, sddOffset);
  if (!walker.readImageSize(fileName, sddOffset, rows, columns)) return false;
  hdfLog("data_dimension is:", 3, walker.rank);
  hdfLog("ImageLength is:", 3, rows);
  hdfLog("ImageWidth is:", 3, columns);
  if (int64_t(rows) * columns > asterBandLimit(groupIndex).samples()) {
    hdfLog("The band is larger than an ASTER L1B band can be.");
    return false;
  }
  ntOffset = walker.findDdOffset(hdfNumberType, ntReference);
  hdfLog("nt_offset is:", 3, ntOffset);
  dataWidth = walker.readDataWidth(fileName, ntOffset);
  hdfLog("data_width is:", 3, dataWidth);
  sdReference = walker.findMemberRef(hdfScientificData);
  hdfLog("sd_ref is:", 4, sdReference);
  sdOffset = walker.findDdOffset(hdfScientificData, sdReference);
  hdfLog("sd_offset is:", 3, sdOffset);
  sdLength = walker.findDdLength(hdfScientificData, sdReference);
  hdfLog("sd_length is:", 3, sdLength);
  hdfLog(std::to_string(rows));
  hdfLog(std::to_string(columns));
  return true;
}

void HDF_FILE_CONTROLLER::logFollowingBlock(const FollowingBlock& following) {
  if (!following.present) return;
  hdfLog("  ");
  logNextBlock(following.next);
  logListSize(following.count);
}

void HDF_FILE_CONTROLLER::finishRead(const char* product, int* outRows, int* outColumns) {
  hdfLog("Done");
  hdfLog("  ");
  hdfLog(std::string("Generating ") + product + " image.");
  *outRows = rows;
  *outColumns = columns;
}

uint16_t** HDF_FILE_CONTROLLER::readAsterL1bBand(const std::string& fileName, int* outRows,
                                                 int* outColumns, bool ask) {
  *outRows = *outColumns = 0;
  // Asked or not, the band box names the data set to read.
  if (ask) Form49->ShowModal();
  if (Form49)
    for (int k = 0; k < 15; ++k)
      if (Form49->bandBox->Text() == TForm49::bandNames[k]) groupIndex = k;
  WalkerScope scope(utilities);
  FollowingBlock following;
  bandArray16 = nullptr;
  if (!findAsterGroup(fileName, following)) return nullptr;
  HDF_IO_UTILITIES& walker = *utilities;
  bool read = false;
  if (dataWidth == 8 || dataWidth == 16 || dataWidth == 24 || dataWidth == 32) {
    if (checkLength(dataWidth, true) && (bandArray16 = newBand16()) != nullptr) {
      if (dataWidth == 8)
        read = walker.readBand8To16(rows, columns, sdOffset, bandArray16, fileName);
      else if (dataWidth == 16)
        read = walker.readBand16(rows, columns, sdOffset, bandArray16, fileName);
      else
        read = walker.readBand32To16(rows, columns, sdOffset, bandArray16, fileName);
    }
  } else {
    hdfLog("\t\t\t\tLength Check Error");
  }
  if (!read) return releaseBand16();
  finishRead("ASTER", outRows, outColumns);
  logFollowingBlock(following);
  return bandArray16;
}

uint16_t** HDF_FILE_CONTROLLER::readAsterBand16(int64_t length, int64_t offset, int bandRows,
                                                int bandColumns, const std::string& fileName) {
  rows = bandRows;
  columns = bandColumns;
  sdLength = length;
  sdOffset = offset;
  bandArray16 = nullptr;
  if (!checkLength(16, true) || (bandArray16 = newBand16()) == nullptr) return nullptr;
  if (!utilities->readBand16(rows, columns, offset, bandArray16, fileName)) return releaseBand16();
  return bandArray16;
}

unsigned char** HDF_FILE_CONTROLLER::readAsterBandByIndex(unsigned char** previous,
                                                          const std::string& fileName,
                                                          int* outRows, int* outColumns) {
  *outRows = *outColumns = 0;
  WalkerScope scope(utilities);
  FollowingBlock following;
  if (!findAsterGroup(fileName, following)) return nullptr;
  unsigned char** band = nullptr;
  int bandRows = rows, bandColumns = columns;
  if (dataWidth == 8) {
    const uint64_t samples = uint64_t(rows) * uint64_t(columns);
    const uint64_t decimated = uint64_t(rows / 3) * uint64_t(columns / 3);
    if (checkLength(8, true) && bandFitsMemory(rows, samples + decimated)) {
      AllocationManager manager;
      band = manager.allocateByteRows(previous, rows, columns);
      if (utilities->readBand8(rows, columns, sdOffset, band, fileName)) {
        band = decimateBy3(rows, columns, band);
        bandRows = rows / 3;
        bandColumns = columns / 3;
      } else {
        manager.freeByteRows(band, rows);
        band = nullptr;
      }
    }
  } else if (dataWidth == 16) {
    if (readAsterBand16(sdLength, sdOffset, rows, columns, fileName)) {
      band = asterArrayTo8Bit(previous, rows, columns);
      releaseBand16();
    }
  } else {
    Refuse("Data Length Error");
  }
  if (!band) return nullptr;
  finishRead("ASTER", outRows, outColumns);
  *outRows = bandRows;
  *outColumns = bandColumns;
  logFollowingBlock(following);
  return band;
}

unsigned char** HDF_FILE_CONTROLLER::decimateBy3(int bandRows, int bandColumns,
                                                 unsigned char** band) {
  AllocationManager manager;
  unsigned char** result = manager.allocateByteRows(nullptr, bandRows / 3, bandColumns / 3);
  for (int i = 0; i < bandRows / 3; ++i)
    for (int j = 0; j < bandColumns / 3; ++j) result[i][j] = band[3 * i][3 * j];
  manager.freeByteRows(band, bandRows);
  return result;
}

uint16_t** HDF_FILE_CONTROLLER::readSpotVegetationBand(const std::string& fileName, int* outRows,
                                                       int* outColumns) {
  *outRows = *outColumns = 0;
  bandArray16 = nullptr;
  WalkerScope scope(utilities);
  HDF_IO_UTILITIES& walker = *utilities;
  if (!walker.isHdfFile(fileName)) {
    hdfLog("Error");
    return nullptr;
  }
  // Block after block until one holds a dimension record, each logged as
  // it is searched.
  bool noDimensions = true;
  int blocks = 0;
  int64_t descriptors = 0;
  const bool whole = walker.walkDdChain(fileName, [&](int64_t next) {
    hdfLog("  ");
    logNextBlock(next);
    logListSize(walker.rebuildDdList(walker.ddCount));
    noDimensions = walker.findFirstDataGroup(fileName);
    descriptors += walker.ddCount;
    return noDimensions && ++blocks < spotSearchBlocks &&
           (blocks < 2 || descriptors < spotSearchDescriptors);
  });
  if (!whole) {
    Refuse("Not an HDF file.");
    return nullptr;
  }
  if (noDimensions) return nullptr;
  logListSize(walker.loadMemberList());
  sddOffset = walker.getSddOffset();
  hdfLog("sdd_offset is:", 3, sddOffset);
  if (!walker.readImageSizeAndWidth(fileName, sddOffset, rows, columns, dataWidth))
    return nullptr;
  hdfLog("data_dimension is:", 3, walker.rank);
  hdfLog("ImageLength is:", 3, rows);
  hdfLog("ImageWidth is:", 3, columns);
  if (int64_t(rows) * columns > spotBandSamples) {
    hdfLog("The band is larger than a SPOT Vegetation band can be.");
    return nullptr;
  }
  sdOffset = walker.getSdOffset();
  sdLength = walker.getSdLength();
  hdfLog("sd_offset is:", 3, sdOffset);
  hdfLog("sd_length is:", 3, sdLength);
  hdfLog(std::to_string(rows));
  hdfLog(std::to_string(columns));
  if (!checkLength(dataWidth, false) || (bandArray16 = newBand16()) == nullptr) return nullptr;
  if (!walker.readBand16(rows, columns, sdOffset, bandArray16, fileName)) return releaseBand16();
  finishRead("SPOT", outRows, outColumns);
  return bandArray16;
}
