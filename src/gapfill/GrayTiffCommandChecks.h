#pragma once
// The band files a gap fill, cloud mask or registration command accepts.
#include <initializer_list>

class TMainWindow;

enum class GrayDepth { eightBit, eightOrSixteen, sixteenBit };

// Probes each slot's own file (1-based slots) into the session: true when
// every one is gray, uncompressed, one sample of the depth, stored chunky
// or as one plane. The running command's controller is put aside meanwhile.
bool acceptedGrayTiffs(TMainWindow& w, std::initializer_list<int> slots, GrayDepth depth);
