#pragma once
// One HDF4 data descriptor: which object (tag, reference) lies where.
#include <cstdint>

class HEADER {
 public:
  virtual ~HEADER() = default;
  virtual int typeCode() const = 0;
};

class HDF_DD : public HEADER {
 public:
  uint16_t tag = 0;
  uint16_t reference = 0;
  uint32_t offset = 0;
  uint32_t length = 0;
  int typeCode() const override { return 0; }
};

// The tags the walker reads.
enum HdfTag : uint16_t {
  hdfNumberType = 0x006A,
  hdfDimensionRecord = 0x02BD,
  hdfScientificData = 0x02BE,
  hdfDataGroup = 0x02D0,
};
