// The walker's two calls into the HDF4 library's DFSD interface.
#include <hdf/hdf.h>

#include <memory>
#include <new>

#include "formats/hdf/HdfIoUtilities.h"
#include "formats/hdf/HdfLog.h"
#include "session/AllocationManager.h"

namespace {

// Far above the largest data set of the products read (4800 x 4800 of 8 bytes).
constexpr int64_t largestSkipBytes = int64_t(4800) * 4800 * 8;

// The values of the data set the interface is positioned on, in a buffer of
// the set's own number type; null when a size or a call fails.
std::unique_ptr<char[]> readDataSet(const std::string& fileName, int rank, int32_t* sizes,
                                    int32 numberType) {
  const int sampleBytes = DFKNTsize(numberType);
  if (rank != 2 || sizes[0] <= 0 || sizes[1] <= 0 || sampleBytes <= 0) return nullptr;
  const int64_t bytes = int64_t(sizes[0]) * sizes[1] * sampleBytes;
  if (bytes > largestSkipBytes) return nullptr;
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[bytes]);
  if (!buffer || DFSDgetdata(fileName.c_str(), rank, sizes, buffer.get()) == FAIL) return nullptr;
  return buffer;
}

}  // namespace

bool skipSds(const std::string& fileName, int rank, int32_t* sizes) {
  int32 numberType = 0;
  DFSDsetNT(DFNT_INT16);
  const bool read = DFSDgetNT(&numberType) != FAIL &&
                    readDataSet(fileName, rank, sizes, numberType) != nullptr;
  hdfLog("SD Reference number is:  " + std::to_string(DFSDlastref()));
  return read;
}

int16_t** HDF_IO_UTILITIES::readSdsInt16Rows(const std::string& fileName, int rows, int columns,
                                             int rank, int32_t* sizes) {
  if (rank != 2 || sizes[0] != rows || sizes[1] != columns) return nullptr;
  std::unique_ptr<char[]> values = readDataSet(fileName, rank, sizes, DFNT_INT16);
  if (!values) return nullptr;
  const auto* samples = reinterpret_cast<const int16_t*>(values.get());
  auto* manager = new AllocationManager;
  int16_t** band = nullptr;
  try {
    band = manager->allocateInt16Rows(nullptr, rows, columns);
  } catch (const std::bad_alloc&) {
  }
  delete manager;
  if (!band) return nullptr;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const int16_t v = samples[int64_t(r) * columns + c];
      band[r][c] = v == -28672 ? 0 : v;
    }
  return band;
}
