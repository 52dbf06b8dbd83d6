#include "formats/hdf/reader/ModisDataSetRead.h"

#include <hdf/hdf.h>

#include <cerrno>
#include <memory>
#include <new>
#include <string>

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

// The reference of the data set of that name (or that name and "_1"), by
// the group the SD interface keeps for each of its sets; 0 where the file
// names none so.
int32 namedSetReference(const std::string& fileName, const std::string& setName) {
  if (setName.empty()) return 0;
  const int32 file = Hopen(fileName.c_str(), DFACC_READ, 0);
  if (file == FAIL) return 0;
  int32 reference = 0;
  if (Vstart(file) != FAIL) {
    int32 group = Vfind(file, setName.c_str());
    if (group <= 0) group = Vfind(file, (setName + "_1").c_str());
    const int32 attached = group > 0 ? Vattach(file, group, "r") : FAIL;
    uint16 classLength = 0;
    if (attached != FAIL && Vgetclassnamelen(attached, &classLength) != FAIL) {
      std::string groupClass(size_t(classLength) + 1, '\0');
      const bool isDataSet = Vgetclass(attached, groupClass.data()) != FAIL && groupClass.starts_with("Var");
      for (int32 k = 0, members = isDataSet ? Vntagrefs(attached) : 0; k < members && reference == 0; ++k) {
        int32 tag = 0, ref = 0;
        if (Vgettagref(attached, k, &tag, &ref) != FAIL && tag == DFTAG_NDG) reference = ref;
      }
    }
    if (attached != FAIL) Vdetach(attached);
    Vend(file);
  }
  Hclose(file);
  return reference;
}

}  // namespace

void readModisDataSet(const std::string& fileName, int setIndex, int expectedSize, const std::string& setName,
                      hdfreply::Writer& reply) {
  const char* name = fileName.c_str();
  intn rank = 0;
  int32 sizes[2] = {};
  int32 numberType = 0;
  bool outOfMemory = false;
  errno = 0;
  // The library keeps a file's list of data sets by name; forgotten first,
  // so that a reader in this process sees another file put at the same
  // path afresh.
  const int32 named = namedSetReference(fileName, setName);
  bool positioned = DFSDrestart() != FAIL && DFSDclear() != FAIL;
  if (named > 0) {
    positioned = positioned && DFSDreadref(const_cast<char*>(name), uint16(named)) != FAIL;
    if (!reply.foundByName()) return;
  }
  // Else each data set before the one asked for: its dimensions, then its
  // values read and discarded, which moves the interface on.
  for (int set = 0; named == 0 && positioned && set < setIndex; ++set) {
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
