#pragma once
// The band sets of the point-spectrum generator: what each mode reads,
// how the band display dialog's numbers map to its files, and what the
// Point Spectrum Form is handed.
#include <vector>

class TMainWindow;

namespace points {

enum class Numbering { landsat, aster6, aster9, plain, ali };
// How the set is read: band files through the slot loaders (8-bit arrays
// kept, or 16-bit files only sized), headerless L1G band files, or one
// bundle file.
enum class Loading { geoTiff8, geoTiff16, l1g, rapidEye, asterHdf, modis };

struct BandSet {
  int mode;
  int spectrumMode;
  int files;          // band files of the set, in opening order
  int bits;           // of the samples
  Numbering numbering;
  Loading loading;
  void (TMainWindow::*disableMenus)();
  std::vector<int> radioButtons;  // dialog numbers offered
  std::vector<int> checkBoxes;
  std::vector<int> disabledCheckBoxes;
  const char* panSlotName;  // slot 4's name once the names move up; null: kept
  bool setsZoomSource;      // the spectral zoom follows TImageForm5
  // The four-band sets show band 1 in TImageForm without the dialog.
  bool firstBandOnly = false;
  const char* mismatchMessage = "Row or column count mismatch";
};

// The set of a (mode-adjusted) mode, or null.
const BandSet* bandSet(int mode);
// Six Landsat L1G band files (bands 1-5 and 7), taken by the DN command only.
const BandSet& l1gBandSet();
// The band slot of band file k of the set.
int slotOfBand(const BandSet& set, int file);

// File (1-based) of a single-band number and the band its caption names, or
// {0, 0} when the set has no such band.
struct ShownBand {
  int file = 0, captionBand = 0;
};
ShownBand singleBandFile(const BandSet& set, int number);
// File of a composite number, 0 when the set has no such band.
int compositeBandFile(const BandSet& set, int number);

}  // namespace points
