#pragma once
// One band of an HDF4 satellite product as a band array: ASTER L1B and SPOT
// Vegetation through the program's own walker, MODIS surface reflectance
// through the HDF reader program (the HDF4 library in a process of its
// own); and their 8-bit views for display. A reader that cannot give a band
// returns null with rows and columns 0.
#include <cstdint>
#include <string>
#include <vector>

class AllocationManager;
class HDF_IO_UTILITIES;

// A MODIS surface-reflectance product: the name parts that mark it, its
// band count and size, and where band n lies among its data sets.
struct ModisProduct {
  const char* terraName;
  const char* aquaName;
  int bands;           // 2 on the 250 m form's list, 7 on the 500 m one
  int size;            // rows = columns
  int firstSetOffset;  // band n is data set n + this (0-based, file order)
};
extern const ModisProduct mod09gq, mod09q1, mod09a1, mod09ga;
// The product whose name part the path holds, in the display's order
// (09GQ, 09A1, 09GA, 09Q1); null for none.
const ModisProduct* modisProductOf(const std::string& path);

class HDF_FILE_CONTROLLER {
 public:
  HDF_FILE_CONTROLLER() = default;
  virtual ~HDF_FILE_CONTROLLER() = default;
  virtual void noOperation() {}

  int rows = 0;
  int columns = 0;
  HDF_IO_UTILITIES* utilities = nullptr;
  int sddReference = 0;
  int ntReference = 0;
  int64_t sddOffset = 0;
  int64_t ntOffset = 0;
  int64_t sdOffset = 0;
  int sdReference = 0;
  int64_t sdLength = 0;
  AllocationManager* allocationManager = nullptr;
  uint16_t** bandArray16 = nullptr;
  int dataWidth = 0;
  int groupIndex = 0;

  // ask: the band is chosen on TForm49 first.
  uint16_t** readAsterL1bBand(const std::string& fileName, int* outRows, int* outColumns,
                              bool ask);
  // 8-bit bands come back decimated by 3 (the out size says so), wider ones
  // as their 8-bit view.
  unsigned char** readAsterBandByIndex(unsigned char** previous, const std::string& fileName,
                                       int* outRows, int* outColumns);
  // On the walker of the read under way (utilities).
  uint16_t** readAsterBand16(int64_t length, int64_t offset, int bandRows, int bandColumns,
                             const std::string& fileName);
  // Every third row and column; the input is freed.
  unsigned char** decimateBy3(int bandRows, int bandColumns, unsigned char** band);
  uint16_t** readSpotVegetationBand(const std::string& fileName, int* outRows, int* outColumns);
  void setGroupIndex(int index) { groupIndex = index; }
  // bandArray16 stretched from its smallest non-zero value to its largest.
  unsigned char** asterArrayTo8Bit(unsigned char** previous, int bandRows, int bandColumns);
  int maxUnsigned16(int bandRows, int bandColumns) const;
  int minNonZeroUnsigned16(int bandRows, int bandColumns) const;

  // MODIS: the band chosen on TForm50, or given by number.
  int16_t** readMod09gqBand(const std::string& fileName, int* outRows, int* outColumns);
  int16_t** readMod09q1Band(const std::string& fileName, int* outRows, int* outColumns);
  int16_t** readMod09a1Band(const std::string& fileName, int* outRows, int* outColumns);
  int16_t** readMod09gaBand(const std::string& fileName, int* outRows, int* outColumns);
  int16_t** readMod09a1BandNumber(const std::string& fileName, int* outRows, int* outColumns,
                                  int band);
  int16_t** readMod09gaBandNumber(const std::string& fileName, int* outRows, int* outColumns,
                                  int band);
  // The form's choice for the product (0 when none), then its band.
  int16_t** readModisBand(const ModisProduct& product, const std::string& fileName,
                          int* outRows, int* outColumns);
  int16_t** readModisBandNumber(const ModisProduct& product, const std::string& fileName,
                                int* outRows, int* outColumns, int band);
  // Values above 0 stretched between the band's smallest and largest.
  unsigned char** modisArrayTo8Bit(int16_t** band, int bandRows, int bandColumns);
  int maxSigned16(int16_t** band, int bandRows, int bandColumns) const;
  int minSigned16(int16_t** band, int bandRows, int bandColumns) const;

 private:
  // The second descriptor block as the walk found it: what an ASTER read
  // logs of it once the band is read.
  struct FollowingBlock {
    bool present = false;
    int64_t next = 0;
    int count = 0;
  };
  // The walk of one ASTER group, looked for in every descriptor block, up to
  // its SD descriptor; false when the file does not hold it, its descriptor
  // chain is refused ("Not an HDF file.") or its band is larger than an
  // ASTER L1B band can be.
  bool findAsterGroup(const std::string& fileName, FollowingBlock& following);
  // "Data Length=n", the length check and, on a mismatch, its line and
  // (when asked) TForm42; true when the SD holds rows x columns samples.
  bool checkLength(int width, bool exitForm);
  void logFollowingBlock(const FollowingBlock& following);
  // bandArray16 zeroed, or null (nothing allocated) when the band and the
  // 8-bit view every caller makes of it do not fit in the memory left.
  uint16_t** newBand16();
  // Frees bandArray16 (when held) and returns null.
  uint16_t** releaseBand16();
  void finishRead(const char* product, int* outRows, int* outColumns);
  int modisBandFromForm(const ModisProduct& product);
  // rows x columns samples as band rows, -28672 as 0; null when no memory.
  int16_t** int16Rows(const std::vector<int16_t>& samples);
};

extern HDF_FILE_CONTROLLER* hdfFileController;
