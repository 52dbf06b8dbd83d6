// Every input is an HDF4 file, made longer (sparse) when its last bytes say
// so, so that large data sets can lie within it. It is read as an ASTER L1B
// band by group and by index, as a SPOT Vegetation band and, once the walker
// has checked its structure, as a band of the MODIS product the input picks:
// the MODIS read runs the reader program's own code in this process, so
// that the HDF4 library's faults are found here, and its reply goes through
// the program's checks.
#include <hdf/hdf.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "FuzzSession.h"
#include "formats/hdf/HdfFileController.h"
#include "formats/hdf/HdfReaderClient.h"
#include "formats/hdf/reader/HdfReaderReply.h"
#include "formats/hdf/reader/ModisDataSetRead.h"
#include "platform/SystemHooks.h"
#include "session/AllocationManager.h"

// The MODIS read runs here as in the reader program, whose allocator
// refuses what passes its memory limit: the library then meets a failed
// allocation, as the reader does, instead of the fuzzer's own limit.
static_assert(((hdfreply::readerMemoryBytes + (1 << 20) - 1) >> 20) == 432, "the reader's limit below");
extern "C" const char* __asan_default_options() {
  return "allocator_may_return_null=1:max_allocation_size_mb=432";
}

namespace {

ChildEnding readInProcess(const ModisSetRequest& request, const HdfReaderLimits&,
                          const std::function<bool(const char*, size_t)>& take) {
  bool taken = true;
  hdfreply::Writer reply([&](const void* bytes, size_t count) {
    return taken = take(static_cast<const char*>(bytes), count);
  });
  readModisDataSet(request.fileName, request.setIndex, request.expectedSize, request.setName, reply);
  ChildEnding ending;
  ending.kind = taken ? ChildEnding::exited : ChildEnding::stopped;
  return ending;
}

void readProducts(const uint8_t* data, size_t size) {
  // A path of its own for each input: at one path an input met what the
  // HDF4 library had kept from earlier inputs there, and the library crashed
  // on a file it reads cleanly alone. The program's reader starts afresh for
  // each band.
  static int inputs = 0;
  const std::string path = writeFuzzInput("input" + std::to_string(inputs++) + ".hdf", data, size);
  struct Removed {
    const std::string& path;
    ~Removed() { std::remove(path.c_str()); }
  } removed{path};
  const unsigned char choice = size > 0 ? data[size - 1] : 0;
  const unsigned char more = size > 1 ? data[size - 2] : 0;
  // Up to 3 MB: room for a few ASTER-sized data sets.
  if (choice & 0x80) {
    if (truncate(path.c_str(), int64_t(more) * 12000 + int64_t(size)) != 0) std::abort();
  }
  AllocationManager m;
  try {
    HDF_FILE_CONTROLLER controller;
    int rows = 0, columns = 0;
    controller.setGroupIndex(choice % 16);
    if (uint16_t** words = controller.readAsterL1bBand(path, &rows, &columns, false)) {
      unsigned char** view = controller.asterArrayTo8Bit(nullptr, rows, columns);
      m.freeByteRows(view, rows);
      m.freeUInt16Rows(words, rows);
    }
    if (unsigned char** band = controller.readAsterBandByIndex(nullptr, path, &rows, &columns))
      m.freeByteRows(band, rows);
    if (uint16_t** words = controller.readSpotVegetationBand(path, &rows, &columns))
      m.freeUInt16Rows(words, rows);
    const ModisProduct* products[] = {&mod09gq, &mod09q1, &mod09a1, &mod09ga};
    const ModisProduct& product = *products[(choice >> 4) & 3];
    if (int16_t** band =
            controller.readModisBandNumber(product, path, &rows, &columns, 1 + more % product.bands)) {
      unsigned char** view = controller.modisArrayTo8Bit(band, rows, columns);
      m.freeByteRows(view, rows);
      m.freeInt16Rows(band, rows);
    }
  } catch (const ProcessExitRequested& exit) {
    std::fprintf(stderr, "the program asked to exit with code %d\n", exit.code);
    std::abort();
  }
}

// The HDF4 library sets up its tables on first use and keeps them: one
// read of a small file it wrote itself, before the leak check runs.
void warmUpLibrary() {
  setHdfReaderTransport(readInProcess);
  const std::string path = fuzzHarness->tempPath("warm-up.hdf");
  int32 sizes[2] = {4, 4};
  int16_t values[16] = {};
  DFSDsetNT(DFNT_INT16);
  DFSDadddata(path.c_str(), 2, sizes, values);
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  __lsan_disable();
  readProducts(bytes.data(), bytes.size());
  __lsan_enable();
}

}  // namespace

TESSAVIR_READER_FUZZER(readProducts, warmUpLibrary())
