// tessavir-hdf-reader: one MODIS band read through the HDF4 library, in a
// process of its own so that a file that breaks the library breaks only
// this process. It limits itself before it opens the file.
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "formats/hdf/reader/HdfReaderReply.h"
#include "formats/hdf/reader/ModisDataSetRead.h"

namespace {

bool parse(const char* text, int64_t low, int64_t high, int64_t& value) {
  char* end = nullptr;
  errno = 0;
  value = std::strtoll(text, &end, 10);
  return errno == 0 && end != text && *end == '\0' && value >= low && value <= high;
}

bool limit(int resource, rlim_t soft, rlim_t hard) {
  const rlimit value{soft, hard};
  return setrlimit(resource, &value) == 0;
}

bool sendAll(const void* bytes, size_t count) {
  const char* at = static_cast<const char*>(bytes);
  while (count > 0) {
    const ssize_t written = write(STDOUT_FILENO, at, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    at += written;
    count -= size_t(written);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int64_t setIndex = 0, expectedSize = 0, memoryBytes = 0, cpuSeconds = 0;
  if (argc != 7 || !parse(argv[2], 0, 1000, setIndex) ||
      !parse(argv[3], 1, 0x7FFFFFFF, expectedSize) ||
      !parse(argv[4], 1, int64_t(1) << 40, memoryBytes) || !parse(argv[5], 1, 86400, cpuSeconds))
    return 2;
  // Nothing but the standard descriptors, no core files; CPU time past the
  // soft limit ends the process (SIGXCPU), a second later SIGKILL.
  close_range(3, ~0U, 0);
  bool limited = limit(RLIMIT_CORE, 0, 0) && limit(RLIMIT_NOFILE, 16, 16) &&
                 limit(RLIMIT_CPU, rlim_t(cpuSeconds), rlim_t(cpuSeconds) + 1);
#ifndef TESSAVIR_ADDRESS_SANITIZED
  // The address sanitizer reserves terabytes of address space; under it the
  // caller limits the sanitizer's allocator instead.
  limited = limited && limit(RLIMIT_AS, rlim_t(memoryBytes), rlim_t(memoryBytes));
#endif
  if (!limited) return 3;
  hdfreply::Writer reply(sendAll);
  readModisDataSet(argv[1], int(setIndex), int(expectedSize), argv[6], reply);
  return 0;
}
