// Every input is the record a save keeps in the state folder of the new file
// it copies into a file, found for a hidden new file in the folder of a file
// being opened and settled there as File | Open settles it.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "FuzzSession.h"
#include "platform/FileNames.h"
#include "platform/InterruptedCopies.h"
#include "platform/ScratchFolder.h"

namespace {

// A copy of the program that never ran: no process has such a number.
const std::string hidden = ".tessavir-99999999-1-band.tif";

void writeFile(const std::string& path, const void* data, size_t size) {
  unlink(path.c_str());
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  if (size > 0 && write(fd, data, size) != ssize_t(size)) std::abort();
  close(fd);
}

void settleRecord(const uint8_t* data, size_t size) {
  const std::string folder = fuzzHarness->tempPath("files/");
  createPrivateFolder(folder);
  const std::string record = stateRecordOf("/" + hidden);
  if (record.empty() || !createPrivateFolder(ExtractFilePath(record))) std::abort();
  writeFile(record, data, size);
  writeFile(folder + hidden, "new", 3);
  writeFile(folder + "band.tif", "old", 3);
  settleCopiesBeside(folder + "band.tif");
  takeInterruptedCopies();
}

}  // namespace

TESSAVIR_READER_FUZZER(settleRecord, setenv("XDG_STATE_HOME", fuzzHarness->tempDir().c_str(), 1))
