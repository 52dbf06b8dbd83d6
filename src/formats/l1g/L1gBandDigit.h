#pragma once
// The Landsat band number in an L1G band file's name, and the session sizes
// it selects: a thermal band is read at the thermal size against reflective
// bands, a reflective band at the band size against the pan band.
#include <string>

class Session;

// The digit two places before the extension's dot ("..._B61.L1G" gives
// '6'); '\0' when the name is too short to hold one.
char l1gBandDigit(const std::string& path);

// By slot 1's digit: for '6' the current and pan sizes become the reflective
// band size and the band size (and slot 1's) the thermal size; for '1' to
// '5' and '7' the current size becomes the pan size and slot 1's the band
// size; any other digit changes nothing. Returns the digit.
char applyL1gBandDigit(Session& session);

// Slots 1 and 2 of a two-band set by both digits, after the thermal step of
// applyL1gBandDigit: a reflective band takes the band size and the pan band
// (digit '8') the pan size; a second band of neither kind takes slot 1's.
// False, with the slot sizes left as they stand, for any other pair (a
// thermal slot 1 among them).
bool applyL1gTwoFileRule(Session& session);
