#include "writers/SessionMemory.h"

#include <cstdint>
#include <string>

#include "session/Session.h"
#include "platform/MemoryStatus.h"
#include "writers/SaveFeedback.h"

void logFreeMemory() {
  const uint64_t available = readMemoryStatus().availPhys;
  session().freeMemoryKb = kilobytesClamped(available);
  // In bytes, as File | Close writes the same line.
  saveLog("Free memory is: " + std::to_string(available));
}
