#pragma once
// The haze passes of the composite engine, run when the haze commands have
// set their request flags: dark-area subtraction, the three-band haze
// optimized transform (HOT) and, for ".tif" bands, the multi-band HOT.
#include <cstdint>

class TMainWindow;
struct CompositeBands;

// The requested passes on the engine's bands, in that order. The ".tif"
// variant logs its steps, runs the progress bar and the pump, shows the
// thumbnail, may use 16-bit statistics and runs the multi-band pass.
// Returns whether the multi-band pass ran (it has then freed the bands).
bool runHazePasses(TMainWindow& window, CompositeBands& bands, bool tif);

// The HOT line through the blue and red bands: slope sigmaRed / sigmaBlue x r.
struct HazeLine {
  double alpha = 0;   // arctangent of the slope, radians
  bool flat = false;  // a flat blue band: no line, no haze
  // sin(alpha) x blue - cos(alpha) x red, truncated, 0 when negative.
  int haze(int blue, int red) const;
};
HazeLine hazeLine(double sigmaBlue, double sigmaRed, double correlation);
