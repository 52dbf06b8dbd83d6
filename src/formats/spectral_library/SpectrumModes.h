#pragma once
// The sixteen spectrum-to-criteria modes: which library format is read and
// which band-centre wavelengths go to which criteria track bar.
#include <vector>

struct SpectrumBand {
  float wavelength;  // micrometres
  int trackBar;      // TrackBar number: 1 to 5, 7 to 10
};

struct SpectrumMode {
  bool asterFormat;  // else USGS
  std::vector<SpectrumBand> bands;  // in lookup order (increasing wavelength)
  bool barsInNumberOrder;  // the bars are set by number rather than in lookup order
};

// Modes 1 to 16; null for any other.
const SpectrumMode* spectrumMode(unsigned mode);

// Reflectance x 10000 in double, truncated toward zero; beyond the int range
// it saturates (the bar then holds it at its own end).
int trackBarPosition(float reflectance);
