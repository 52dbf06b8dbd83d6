#include "formats/l1g/L1gBandDigit.h"

#include "session/Session.h"

char l1gBandDigit(const std::string& path) {
  return path.size() >= 6 ? path[path.size() - 6] : '\0';
}

char applyL1gBandDigit(Session& s) {
  const char digit = l1gBandDigit(s.fileNameSlots[0]);
  if (digit == '6') {
    s.currentRows = s.l1gPanLines = s.l1gBandLines;
    s.currentColumns = s.l1gPanSamples = s.l1gBandSamples;
    s.bandSlot1Rows = s.l1gBandLines = s.metaThermalLines;
    s.bandSlot1Columns = s.l1gBandSamples = s.metaThermalSamples;
  } else if (digit != '\0' && std::string("123457").find(digit) != std::string::npos) {
    s.currentRows = s.l1gPanLines;
    s.currentColumns = s.l1gPanSamples;
    s.bandSlot1Rows = s.l1gBandLines;
    s.bandSlot1Columns = s.l1gBandSamples;
  }
  return digit;
}
