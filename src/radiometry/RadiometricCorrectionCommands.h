#pragma once
// Steps the radiometric commands share (defined with the correction commands).
#include <string>

class TMainWindow;
class TCheckBox;

namespace radiometry {

// The save dialog's file for a checked box; a cancelled dialog unchecks the
// box, so that nothing is written under a made-up name.
std::string askOutputName(TMainWindow& w, TCheckBox* box, const char* filter);

// The grey band in the band window, marked as the shown result (flips and zoom act
// on it), with the Save Grayscale Image items.
void showGreyResult(TMainWindow& w, unsigned char** band, int rows, int columns);

}  // namespace radiometry
