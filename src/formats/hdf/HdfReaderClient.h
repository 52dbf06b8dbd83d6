#pragma once
// A MODIS band read by the HDF reader program (tessavir-hdf-reader), which
// runs the HDF4 library in a process of its own under limits: the program
// itself never calls the library. Every record of its reply is checked
// against what was asked.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ChildProgram.h"

struct HdfReaderLimits {
  int64_t memoryBytes = 0;  // address space (allocator limit under the address sanitizer)
  double cpuSeconds = 0;
  double wallSeconds = 0;
};
// The limits of a read of a file of this many bytes: the largest data set a
// read takes in plus a fixed margin; CPU time 10 s plus 1 s for every
// started 10 MB of file, wall time three times that.
HdfReaderLimits hdfReaderLimits(int64_t fileBytes);
// Tests set small limits; null restores the rule above.
void overrideHdfReaderLimits(const HdfReaderLimits* limits);

struct ModisSetRequest {
  std::string fileName;
  int setIndex = 0;      // 0-based, file order
  int expectedSize = 0;  // rows = columns of a band
  // Where the file names its data sets, the one of this name (or this name
  // and "_1", the first layer of a daily product) is taken instead.
  std::string setName;
};

// What came back: the references of the sets passed over, the dimensions
// of the set asked for, and its samples when they were read; failure says
// why there is no band ("" when the file simply holds none).
struct ModisSetReply {
  bool foundByName = false;
  std::vector<int32_t> passedReferences;
  bool hasDimensions = false;
  int32_t rank = 0, rows = 0, columns = 0, numberType = 0;
  int32_t bandReference = 0;
  std::vector<int16_t> samples;
  bool read = false;
  std::string failure;
};
ModisSetReply readModisSet(const ModisSetRequest& request);

// How a request reaches the library: the reader program by default; the
// fuzz target reads in its own process. `take` gets the reply's bytes.
using HdfReaderTransport = std::function<ChildEnding(
    const ModisSetRequest&, const HdfReaderLimits&,
    const std::function<bool(const char*, size_t)>& take)>;
void setHdfReaderTransport(HdfReaderTransport transport);
