#pragma once
// The band sets of the point-spectrum generator: what each mode reads,
// how the band display dialog's numbers map to its files, and what the
// Point Spectrum Form is handed.
#include <vector>

class TMainWindow;

namespace points {

enum class Numbering { landsat, aster6, aster9 };

struct BandSet {
  int mode;
  int spectrumMode;
  int files;          // band files of the set, in opening order
  int bits;           // 8: arrays handed over; 16: only sizes
  Numbering numbering;
  void (TMainWindow::*disableMenus)();
  std::vector<int> radioButtons;  // dialog numbers offered
  std::vector<int> checkBoxes;
  std::vector<int> disabledCheckBoxes;
  bool zeroPanSlotName;  // slot 4's name becomes "0" when the names move up
  bool setsZoomSource;   // the spectral zoom follows TImageForm5
};

// The set of a (mode-adjusted) GeoTIFF mode, or null.
const BandSet* geoTiffBandSet(int mode);

// File (1-based) of a single-band number and the band its caption names, or
// {0, 0} when the set has no such band.
struct ShownBand {
  int file = 0, captionBand = 0;
};
ShownBand singleBandFile(const BandSet& set, int number);
// File of a composite number, 0 when the set has no such band.
int compositeBandFile(const BandSet& set, int number);

}  // namespace points
