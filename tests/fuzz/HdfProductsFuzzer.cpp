// Every input is an HDF4 file, made longer (sparse) when its last bytes say
// so, so that large data sets can lie within it. It is read as an ASTER L1B
// band by group and by index, as a SPOT Vegetation band and, once the walker
// has checked its structure, as a band of the MODIS product the input picks:
// the MODIS read runs the reader program's own code in a process of its own
// forked for that read, as the program starts its reader afresh for every
// band, and its reply goes through the program's checks. (Run in this
// process, the HDF4 library kept state from earlier inputs, and crashed on
// files it reads cleanly alone: null pointers in the start of a chunked or
// compressed element's read, which no reader of the program can meet.)
#include <fcntl.h>
#include <hdf/hdf.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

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

// The MODIS read runs as in the reader program, whose allocator refuses
// what passes its memory limit: the library then meets a failed
// allocation, as the reader does, instead of the fuzzer's own limit.
static_assert(((hdfreply::readerMemoryBytes + (1 << 20) - 1) >> 20) == 432, "the reader's limit below");
extern "C" const char* __asan_default_options() {
  return "allocator_may_return_null=1:max_allocation_size_mb=432";
}

namespace {

bool sendAll(int fd, const void* bytes, size_t count) {
  const char* at = static_cast<const char*>(bytes);
  while (count > 0) {
    const ssize_t written = write(fd, at, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    at += written;
    count -= size_t(written);
  }
  return true;
}

ChildEnding readInFreshProcess(const ModisSetRequest& request, const HdfReaderLimits& limits,
                               const std::function<bool(const char*, size_t)>& take) {
  int reply[2];
  if (pipe2(reply, O_CLOEXEC) != 0) std::abort();
  const pid_t pid = fork();
  if (pid < 0) std::abort();
  if (pid == 0) {
    // The reader's own limits on its time; its memory is the sanitizer's
    // allocator's, as the options below say.
    close(reply[0]);
    const rlimit cpu{rlim_t(limits.cpuSeconds), rlim_t(limits.cpuSeconds) + 1};
    setrlimit(RLIMIT_CPU, &cpu);
    alarm(unsigned(limits.wallSeconds) + 1);
    hdfreply::Writer writer([&](const void* bytes, size_t count) { return sendAll(reply[1], bytes, count); });
    readModisDataSet(request.fileName, request.setIndex, request.expectedSize, request.setName, writer);
    _exit(0);
  }
  close(reply[1]);
  bool taken = true;
  char bytes[1 << 16];
  for (ssize_t got; (got = read(reply[0], bytes, sizeof bytes)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    if (taken) taken = take(bytes, size_t(got));
  }
  close(reply[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  ChildEnding ending;
  if (!taken) {
    ending.kind = ChildEnding::stopped;
  } else if (WIFSIGNALED(status)) {
    ending.kind = ChildEnding::signalled;
    ending.code = WTERMSIG(status);
  } else {
    ending.kind = ChildEnding::exited;
    ending.code = WEXITSTATUS(status);
  }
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
  setHdfReaderTransport(readInFreshProcess);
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
