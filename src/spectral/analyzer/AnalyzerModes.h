#pragma once
// The modes of the two spectral analyzer engines: what each analysisType
// reads, how it loads, which forms it shows and how it sets them up. The
// same number can mean different modes in the two engines, so each has its
// own type and table.
#include <vector>

#include "app/ControlSettings.h"

class TMainWindow;

namespace analyzer {

using Settings = std::vector<ControlSetting>;

enum class Method { manual, distance, angle, change };
// Where the dispatch sends a loaded run (by the stage's kind).
enum class Stage { distance, change, reflectanceDistance, toaDistance, manual };
enum class Loading { geoTiff8, rapidEye, geoTiff16, asterHdf, modis };

// One mode of the multi-band engine (TMainWindow::spectralAnalyzer).
struct SpectralMode {
  int analysisType;
  int sevenFileMode;  // the mode when seven files are open; 0 for none
  int files;          // input files (the band files, or the one bundle)
  int bits;           // bits per sample the dispatch wants
  Method method;
  Stage stage;
  Loading loading;
  bool parameterFormShown;
  int modeAfterLoading;  // the ASTER bundle's six-file mode; 0 for none
  int menuGroup;  // the file count whose command group the run disables; 0 for none
  // Parameter form: the retain box's defaults (step 1), then the layout.
  Settings parameterDefaults;
  Settings parameterLayout;
  bool storedPositions;  // the positions the form's OK stored replace the defaults
  bool worldView2Calibration = false;  // the form asks the bandwidth and the calibration factor
  // Criteria form: band numbers whose value labels are refreshed, rows
  // always written and rows written only while its retain box is clear.
  std::vector<int> labelBands;
  Settings criteria;
  Settings criteriaWhenClear;
};

// The mode with this number, or null for a number outside the table.
const SpectralMode* findSpectralMode(int analysisType);

// The criteria form's controls a run puts back as a fresh start shows them
// while its retain box is clear, and those it puts back whatever the box
// says (their looks only while it is ticked). The parameter form goes back
// as TMainWindow::resetGapDataForm puts it (gapDataFormRestoreControls).
const StartControls& criteriaRestoreControls();
const StartControls& criteriaAlwaysRestoreControls();

// One mode of the four- and five-band engine (TMainWindow::fourBandSpectralAnalyzer).
struct FourBandMode {
  int analysisType;
  bool sixteenBit;  // Sequoia and RedEdge: 16-bit files read later by path
  bool fiveBands;   // RedEdge: a fifth file in slot 5
  Method method;
  bool spotParameters;  // SPOT: the parameter form gets the SPOT layout
};

const FourBandMode* findFourBandMode(int analysisType);
// The SPOT layout of the parameter form; bandNumberShown shows "SPOT Band Number".
Settings spotParameterSettings(bool bandNumberShown);
// The criteria form for the mode (before its value labels are refreshed).
Settings fourBandCriteriaSettings(const FourBandMode& mode);
// The six solar-elevation and date controls of the parameter form, hidden.
Settings hiddenDateControls();
// The controls of the two forms the engine puts back as a fresh start shows
// them: the criteria form's (while its retain box is clear) and the parameter
// form's (their values too while it does not retain them).
const StartControls& fourBandCriteriaRestoreControls();
const StartControls& fourBandParameterRestoreControls();

}  // namespace analyzer
