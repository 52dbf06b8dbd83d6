/*
 * Small helpers shared by the batch runners: log lines for memory and time, tests of a group's
 * file kind, and the check of its first band.
 */
#include "batch/BatchRunSteps.h"

#include "batch/BatchGroup.h"
#include "batch/BatchLoaders.h"
#include "platform/Clock.h"
#include "platform/MemoryStatus.h"
#include "platform/TextConversions.h"

uint32_t availableMemoryLow32() { return uint32_t(readMemoryStatus().availPhys); }

// A clock difference of 2500 is shown as 2.5.
std::string elapsedTimeLine(int64_t start) {
  const float seconds = float(processorClock() - start) * 0.001f;
  return "Elapsed processing time: " + FloatToStr(seconds);
}

namespace {

bool everyExtension(const BatchGroup& group, bool (*accepted)(const std::string&)) {
  // An empty group matches neither kind; the loop alone would accept it.
  if (group.size <= 0) return false;
  for (int i = 0; i < group.size; ++i)
    if (!accepted(group.extensions[size_t(i)])) return false;
  return true;
}

}  // namespace

bool groupIsTiff(const BatchGroup& group) {
  return everyExtension(group, [](const std::string& e) { return e == ".tif" || e == ".TIF"; });
}

bool groupIsL1g(const BatchGroup& group) {
  return everyExtension(group, [](const std::string& e) { return e == ".L1G"; });
}

// The format is judged only after a successful probe.
bool probeFirstBand(TForm11& form, const BatchGroup& group) {
  return probeTiffHeader(form, group.names[0]) && batchBandFormatAccepted(form);
}
