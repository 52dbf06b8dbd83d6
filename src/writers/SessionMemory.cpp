#include "writers/SessionMemory.h"

#include "session/Session.h"
#include "platform/MemoryStatus.h"
#include "platform/TextConversions.h"
#include "writers/SaveFeedback.h"

void logFreeMemory() {
  session().freeMemoryKb = kilobytesClamped(readMemoryStatus().availPhys);
  saveLog("Free memory is: " + IntToStr(session().freeMemoryKb));
}
