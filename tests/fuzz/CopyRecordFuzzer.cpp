// Every input is the record a save keeps beside the new file it copies into
// a file, found in the folder of a file being opened and settled there as
// File | Open settles it.
#include "FuzzSession.h"
#include "platform/CopyIntoFile.h"

namespace {

void settleRecord(const uint8_t* data, size_t size) {
  const std::string record = writeFuzzInput(".tessavir-1-1-band.tif.record", data, size);
  settleCopiesBeside(record.substr(0, record.rfind('/') + 1) + "band.tif");
  takeInterruptedCopies();
}

}  // namespace

TESSAVIR_READER_FUZZER(settleRecord, )
