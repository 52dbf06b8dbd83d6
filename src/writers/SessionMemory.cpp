#include "writers/SessionMemory.h"

#include "app/MainWindow.h"
#include "platform/MemoryStatus.h"
#include "platform/TextConversions.h"
#include "writers/SaveFeedback.h"

void logFreeMemory() {
  MainWindow->freeMemoryKb = kilobytesClamped(readMemoryStatus().availPhys);
  saveLog("Free memory is: " + IntToStr(MainWindow->freeMemoryKb));
}
