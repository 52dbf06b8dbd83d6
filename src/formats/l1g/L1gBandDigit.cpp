/*
 * Sets the sizes of a session's image slots from the band digits in the slots' file names. One
 * function looks at slot 1 alone, the other matches both digits against a table. Both change the
 * session in place and share a thermal step, so the band, pan and thermal sizes must be filled in
 * beforehand.
 */
#include "formats/l1g/L1gBandDigit.h"

#include <string_view>

#include "session/Session.h"

namespace {

constexpr std::string_view reflective = "123457";
constexpr std::string_view pan = "8";

bool oneOf(char digit, std::string_view digits) {
  return digit != '\0' && digits.find(digit) != std::string_view::npos;
}

// A thermal slot 1 is read at the thermal size; the reflective band size
// moves to the current and pan sizes.
void applyThermalStep(Session& s) {
  // The order matters, as each size is copied on before it is overwritten. With pan 100, band 50
  // and thermal 25, current and pan become 50, then slot 1 and band become 25. A second run would
  // bring pan down to 25 as well, so apply this once per set of sizes.
  s.currentRows = s.l1gPanLines = s.l1gBandLines;
  s.currentColumns = s.l1gPanSamples = s.l1gBandSamples;
  s.bandSlot1Rows = s.l1gBandLines = s.metaThermalLines;
  s.bandSlot1Columns = s.l1gBandSamples = s.metaThermalSamples;
}

enum class SlotSize { band, pan, slot1 };

// Specific rows must stand before general ones: '3' with '8' has to meet the reflective and pan
// row first, because the next row takes any second digit and would give slot 2 the size of slot 1.
struct TwoFileRow {
  std::string_view first, second;  // empty second: any digit
  SlotSize slot1, slot2;
};

// The first row that matches decides.
constexpr TwoFileRow twoFileRows[] = {
    {reflective, pan, SlotSize::band, SlotSize::pan},
    {reflective, {}, SlotSize::band, SlotSize::slot1},
    {pan, reflective, SlotSize::pan, SlotSize::band},
    {pan, pan, SlotSize::pan, SlotSize::slot1},
};

}  // namespace

char l1gBandDigit(const std::string& path) {
  return path.size() >= 6 ? path[path.size() - 6] : '\0';
}

char applyL1gBandDigit(Session& s) {
  const char digit = l1gBandDigit(s.fileNameSlots[0]);
  if (digit == '6') {
    applyThermalStep(s);
  } else if (oneOf(digit, reflective)) {
    s.currentRows = s.l1gPanLines;
    s.currentColumns = s.l1gPanSamples;
    s.bandSlot1Rows = s.l1gBandLines;
    s.bandSlot1Columns = s.l1gBandSamples;
  }
  return digit;
}

bool applyL1gTwoFileRule(Session& s) {
  const char first = l1gBandDigit(s.fileNameSlots[0]), second = l1gBandDigit(s.fileNameSlots[1]);
  // '6' is in neither digit set, so no row matches afterwards and the result is false.
  if (first == '6') applyThermalStep(s);
  for (const TwoFileRow& row : twoFileRows) {
    if (!oneOf(first, row.first) || (!row.second.empty() && !oneOf(second, row.second))) continue;
    auto size = [&](SlotSize which, int& rows, int& columns) {
      if (which == SlotSize::band) rows = s.l1gBandLines, columns = s.l1gBandSamples;
      if (which == SlotSize::pan) rows = s.l1gPanLines, columns = s.l1gPanSamples;
      if (which == SlotSize::slot1) rows = s.bandSlot1Rows, columns = s.bandSlot1Columns;
    };
    // Slot 1 goes first because a slot 2 marked slot1 copies the size just stored there.
    size(row.slot1, s.bandSlot1Rows, s.bandSlot1Columns);
    size(row.slot2, s.bandSlot2Rows, s.bandSlot2Columns);
    return true;
  }
  return false;
}
