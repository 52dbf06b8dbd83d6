#pragma once
// What one analyzer run hands from its loading to its stage, and the pieces
// both engines share around it.
#include <cstdint>
#include <string>
#include <vector>

class GEOTIFF_FILE_CONTROLLER;
class TMainWindow;

namespace analyzer {

struct SpectralMode;
struct FourBandMode;

// One run's data. Band k (1 to 12) of runBandBytes is input band k; the
// MODIS bands 1 to 7 are runBandWords; the RapidEye bundle's 16-bit bands
// are the session's bandSlot1Words .. bandSlot5Words (rapidEyeWords says so).
struct RunData {
  int analysisType = 0;
  unsigned char** runBandBytes[13] = {};
  int16_t** runBandWords[8] = {};
  bool rapidEyeWords = false;
  float solarElevationAngle = 0;
  int acquisitionDay = 0;
  int rows = 0, columns = 0;
  GEOTIFF_FILE_CONTROLLER* controller = nullptr;
};

// The stage that turns a loaded run into a result. A stage that keeps an
// array nulls it in the run; what is left is freed by releaseRun.
void runSpectralStage(TMainWindow& w, const SpectralMode& mode, RunData& run);
void runFourBandStage(TMainWindow& w, const FourBandMode& mode, RunData& run);

// Frees every band array of the run (the controller's included), nulls the
// session members that pointed at them, and deletes the run's controller.
void releaseRun(TMainWindow& w, RunData& run);

// Band slot of input file k: slot 4 is the pan slot, so file 4 and up go one further.
inline int slotOfFile(int file) { return file <= 3 ? file : file + 1; }

// The session's file names as a run found them, put back when it ends, so
// that a second run over the same files reads the same files.
class SlotNamesKept {
 public:
  explicit SlotNamesKept(TMainWindow& w);
  ~SlotNamesKept();
  SlotNamesKept(const SlotNamesKept&) = delete;
  SlotNamesKept& operator=(const SlotNamesKept&) = delete;

 private:
  TMainWindow& w_;
  std::vector<std::string> names_;
  int pastPanSlot_;
};
// Names a point-spectrum set moved past the pan slot go back to the order
// the files were opened in.
void namesInOpenOrder(TMainWindow& w);

// The session's rows and columns of slot 1 to 13.
int& slotRows(TMainWindow& w, int slot);
int& slotColumns(TMainWindow& w, int slot);
// Whether the slots hold equal, positive sizes.
bool equalSizes(TMainWindow& w, const std::vector<int>& slots);
// The GeoTIFF loader of slot 1 to 13 and the controller's 8-bit array it fills.
bool loadSlot(TMainWindow& w, int slot);
unsigned char** controllerBand(int slot);
// The slot's array released and loaded again from its file (path logged);
// the new array, or null when the load fails.
unsigned char** reloadSlot(TMainWindow& w, int slot);
// The controller lets go of slot's array (its new owner frees it).
void clearControllerBand(int slot);
// The RapidEye bundle of slot 1's file through the run's controller: its
// five bands into bandSlot1Words..bandSlot5Words, stretched 8-bit copies
// into bandSlot1Bytes..bandSlot5Bytes and the run; false when one is missing.
bool loadRapidEye(TMainWindow& w, RunData& run);
// Slot 1 for a 16-bit run: its 8-bit view is kept as well.
bool loadSlot1With8BitView(TMainWindow& w);

// The prologue both engines share: image processing off, readouts shown.
void showReadouts(TMainWindow& w);
// The value labels of these bands (1-5, 7-10) from their track bars.
void refreshCriteriaLabels(const std::vector<int>& bands);
// Whether the session's last TIFF probe is a layout the analyzers read:
// uncompressed 8 or 16 bits, gray (or RGB where rgbAllowed), with this many
// samples a pixel.
bool acceptableHeader(const TMainWindow& w, bool rgbAllowed, int samples);
// Probes each file's header; false when one is not a TIFF or not acceptable.
bool probeInputFiles(TMainWindow& w, const std::vector<std::string>& files, bool rgbAllowed, int samples);

}  // namespace analyzer
