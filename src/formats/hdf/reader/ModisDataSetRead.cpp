#include "formats/hdf/reader/ModisDataSetRead.h"

#include <hdf/hdf.h>

#include <cerrno>
#include <memory>
#include <new>

namespace {

// The values of the data set the interface is positioned on, in a buffer of
// the set's own number type; null when a size or a call fails (outOfMemory
// set when the buffer could not be had).
std::unique_ptr<char[]> readDataSet(const std::string& fileName, int rank, int32* sizes,
                                    int32 numberType, bool& outOfMemory) {
  const int sampleBytes = DFKNTsize(numberType);
  if (rank != 2 || sizes[0] <= 0 || sizes[1] <= 0 || sampleBytes <= 0) return nullptr;
  const int64_t bytes = int64_t(sizes[0]) * sizes[1] * sampleBytes;
  if (bytes > hdfreply::largestDataSetBytes) return nullptr;
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[bytes]);
  outOfMemory = outOfMemory || !buffer;
  if (!buffer || DFSDgetdata(fileName.c_str(), rank, sizes, buffer.get()) == FAIL) return nullptr;
  return buffer;
}

// Whether the library's last failure was an allocation it could not have.
bool libraryOutOfMemory() {
  for (int32 level = 1; level <= error_top; ++level)
    if (HEvalue(level) == DFE_NOSPACE) return true;
  return errno == ENOMEM;
}

}  // namespace

void readModisDataSet(const std::string& fileName, int setIndex, int expectedSize,
                      hdfreply::Writer& reply) {
  const char* name = fileName.c_str();
  intn rank = 0;
  int32 sizes[2] = {};
  int32 numberType = 0;
  bool outOfMemory = false;
  errno = 0;
  // Each data set before the one asked for: its dimensions, then its values
  // read and discarded, which moves the interface on. The library keeps a
  // file's list of data sets by name; forgotten first, so that a reader in
  // this process sees another file put at the same path afresh.
  bool positioned = DFSDrestart() != FAIL && DFSDclear() != FAIL;
  for (int set = 0; positioned && set < setIndex; ++set) {
    positioned = DFSDgetdims(name, &rank, sizes, 2) != FAIL;
    if (!positioned) break;
    int32 setType = 0;
    DFSDsetNT(DFNT_INT16);
    positioned = DFSDgetNT(&setType) != FAIL &&
                 readDataSet(fileName, rank, sizes, setType, outOfMemory) != nullptr;
    if (!reply.passedSet(DFSDlastref())) return;
  }
  positioned = positioned && DFSDgetdims(name, &rank, sizes, 2) != FAIL &&
               DFSDgetNT(&numberType) != FAIL;
  if (positioned && !reply.setDimensions(rank, sizes[0], sizes[1], numberType)) return;
  const bool wanted = positioned && rank == 2 && sizes[0] == expectedSize &&
                      sizes[1] == expectedSize && numberType == DFNT_INT16;
  std::unique_ptr<char[]> values;
  if (wanted) values = readDataSet(fileName, rank, sizes, DFNT_INT16, outOfMemory);
  if (values) {
    if (reply.setSamples(DFSDlastref(), reinterpret_cast<const int16_t*>(values.get()),
                         int64_t(sizes[0]) * sizes[1]))
      reply.ended(hdfreply::done);
    return;
  }
  // A set of another size or type is no failure of the library.
  const bool libraryFailed = !positioned || wanted;
  reply.ended(outOfMemory || (libraryFailed && libraryOutOfMemory()) ? hdfreply::outOfMemory
                                                                     : hdfreply::failed);
}
