/*
 * Describes the radiometric dialogs and runs as data. Small helpers build lists of control
 * settings, and a table joins them into one row per mode, along with the kernel, scale divisor and
 * output choices. The table is built at the first lookup and then searched by mode number. The
 * common layout is meant to be applied first and a mode's list over it, so a mode states just what
 * differs.
 */
#include "radiometry/RadiometricModes.h"

#include <algorithm>
#include <initializer_list>
#include <string>

namespace radiometry {

namespace {

using Rows = std::vector<ControlSetting>;

// Concatenates in the order given and drops no duplicates: mode 3 names comparisonRadiusTrackBar
// twice, once for its range and once to disable it.
Rows join(std::initializer_list<Rows> parts) {
  Rows all;
  for (const Rows& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Each row sets visibility and leaves the other fields at their defaults, so hiding a control
// states no new value for it.
Rows hidden(std::initializer_list<const char*> controls) {
  Rows rows;
  for (const char* c : controls) rows.push_back({.control = c, .visible = false});
  return rows;
}

Rows shown(std::initializer_list<const char*> controls) {
  Rows rows;
  for (const char* c : controls) rows.push_back({.control = c, .visible = true});
  return rows;
}

// Used by modes that need neither a sun angle nor a date. These shared lists are initialized at
// program start, and modeTable copies them, so the first lookup has to come after that.
const Rows sunAndDayHidden = hidden({"gapThresholdTrackBar", "gapSearchExtentsTrackBar", "Label1",
                                     "Label2", "extentsLabel", "thresholdLabel"});
// Cleared as well as hidden, so that a tick left by a temperature mode does not linger out of
// sight.
const Rows colourOff = {{.control = "colorImageCheckBox", .checked = false, .visible = false}};
const Rows landsatHidden = hidden({"LandsatGroupBox"});
const Rows bandHidden = hidden({"comparisonRadiusTrackBar", "Label3", "comparisonRadiusLabel"});
// The gain can never be 0: radiance is DN / gain.
const Rows spotGainShown = {{.control = "absoluteGainTrackBar", .min = 1, .visible = true},
                            {.control = "absoluteGainLabel", .visible = true},
                            {.control = "absoluteCalibrationGainLabel", .visible = true}};
const Rows spotGainHidden =
    hidden({"absoluteGainTrackBar", "absoluteGainLabel", "absoluteCalibrationGainLabel"});
// Swaps the Landsat group for the ASTER one and brings up the 3N and 3B buttons, which decide the
// data set when band 3 is read from an HDF file.
const Rows asterShown = {{.control = "ASTERGroupBox", .visible = true},
                         {.control = "LandsatGroupBox", .visible = false},
                         {.control = "Radio3N", .visible = true},
                         {.control = "Radio3B", .visible = true}};

// Sets the caption and the range but not visibility, which comes from the common layout. A mode
// without a band choice uses bandHidden instead.
Rows band(const char* caption, int min, int max, int position) {
  return {{.control = "Label3", .caption = caption},
          {.control = "comparisonRadiusTrackBar", .min = min, .max = max, .position = position}};
}

Rows scale(int position) { return {{.control = "ScaleFactorTrackBar", .position = position}}; }

// Shows the colour bar and Label1 up to the given number, so legend(9) makes ten rows. These rows
// name RGBForm because the legend is not on the data dialog.
Rows legend(int lastLabel) {
  Rows rows{{.form = "RGBForm", .control = "colorBar", .visible = true}};
  for (int i = 1; i <= lastLabel; ++i)
    rows.push_back({.form = "RGBForm", .control = "Label" + std::to_string(i), .visible = true});
  return rows;
}

// Builds the rows by position, so their values must follow the field order of RadiometricMode.
// Lists used by several modes are made once at the top and copied into each row by join.
std::vector<RadiometricMode> modeTable() {
  const Rows landsatBand = band("Landsat Band Number", 1, 8, 1);
  const Rows spotBand = band("SPOT Band Number", 1, 4, 1);
  const Rows asterBand = band("ASTER Band Number", 1, 9, 1);
  const Rows aliBand = band("EO-1 ALI Band Number", 2, 10, 2);
  const char* maxReflectance = "Band1 Max Reflectane Value is: ";
  const char* minReflectance = "Band1 Min Reflectane Value is: ";
  // Track bars hold whole numbers, so the factors are stored enlarged. With mode 11's divisors of
  // 1000000 and 100, the default 12000 stands for 0.012 and -6300 for -63.
  const Rows landsat8Factors = {
      {.control = "Label1", .caption = "Multiplicative Rescaling Factor"},
      {.control = "gapThresholdTrackBar", .min = 100, .max = 15000, .position = 12000},
      {.control = "Label7", .visible = true},
      {.control = "Label2", .caption = "Additive Rescaling Factor"},
      {.control = "gapSearchExtentsTrackBar", .min = -10000, .max = 10, .position = -6300},
      {.control = "Label5", .visible = false},
      {.control = "Label4", .caption = "Graphics Scale Factor"},
  };
  // Here the threshold bar carries the additive term and the extents bar the multiplicative one,
  // the reverse of the list above. The divisors in setUpDialog follow the same exchange.
  const Rows thermalFactors = {
      {.control = "Label1", .caption = "RADIANCE_ADD"},
      {.control = "gapThresholdTrackBar", .min = 0, .max = 1000, .position = 500, .visible = true},
      {.control = "Label2", .caption = "RADIANCE_MULT"},
      {.control = "gapSearchExtentsTrackBar", .min = 0, .max = 1000, .position = 500,
       .visible = true},
      {.control = "Label4", .caption = "Graphics Scale Factor"},
  };

  using K = Kernel;
  using G = GreyRule;
  // The order of the first seven rows matters, because the HDF variants below are copied by index.
  // A new mode is best added after them.
  std::vector<RadiometricMode> modes = {
      {1, K::toa8, 1, true, true, false, false, false, G::overlay, maxReflectance, minReflectance,
       join({landsatBand, scale(500), colourOff}), 0, false},
      {2, K::toa8, 10, false, true, false, false, false, G::overlay, nullptr, nullptr,
       join({landsatBand, scale(10), sunAndDayHidden, colourOff}), 0, false},
      {3, K::temperature7, 1000, false, false, true, false, false, G::overlay, nullptr, nullptr,
       join({band("Band Number", 1, 8, 6),
             {{.control = "comparisonRadiusTrackBar", .enabled = false}},
             scale(500), sunAndDayHidden,
             {{.control = "colorImageCheckBox", .checked = true, .visible = true},
              {.control = "LandsatTMRadioButton1", .visible = true},
              {.control = "LandsatETMRadioButton1", .checked = true, .visible = true}},
             shown({"ScaleFactorLabel", "Label4"}), legend(9)}),
       0, false},
      {4, K::toa8, 1, true, true, false, false, false, G::overlay, nullptr, nullptr,
       join({spotBand, scale(500), spotGainShown, colourOff, landsatHidden}), 0, false},
      {5, K::toa8, 10, false, true, false, false, false, G::overlay, nullptr, nullptr,
       join({spotBand, scale(20), sunAndDayHidden, spotGainShown, colourOff, landsatHidden}), 0,
       false},
      {6, K::toa8, 1, true, true, false, false, false, G::overlay, nullptr, nullptr,
       join({asterBand, scale(500), colourOff, asterShown}), 0, false},
      {7, K::toa8, 10, false, true, false, false, false, G::overlay, nullptr, nullptr,
       join({asterBand, scale(50), sunAndDayHidden, colourOff, asterShown}), 0, false},
      {9, K::ali16, 1, true, true, false, true, false, G::normalised, nullptr, nullptr,
       join({aliBand, scale(1), colourOff, landsatHidden}), 16, true},
      {10, K::ali16, 1, false, true, false, true, false, G::normalised, nullptr, nullptr,
       join({aliBand, scale(1), colourOff, landsatHidden, sunAndDayHidden, hidden({"Label7"})}),
       16, true},
      {11, K::landsat8, 1000, false, true, false, true, true, G::fresh, maxReflectance,
       minReflectance,
       join({bandHidden,
             {{.control = "ScaleFactorTrackBar", .min = 1000, .max = 5000, .position = 1000}},
             landsat8Factors, spotGainHidden, colourOff, landsatHidden}),
       16, false},
      {12, K::landsat8, 1, true, true, false, true, true, G::fresh, maxReflectance, minReflectance,
       join({bandHidden, scale(500), hidden({"gapThresholdTrackBar", "thresholdLabel", "Label1"}),
             colourOff, landsatHidden}),
       16, false},
      {33, K::temperature8, 1000, false, false, true, true, false, G::overlay, nullptr, nullptr,
       join({bandHidden, scale(500), thermalFactors, spotGainHidden,
             {{.control = "LandsatGroupBox", .visible = true},
              {.control = "LandsatETMRadioButton1", .checked = false, .visible = false},
              {.control = "LandsatTMRadioButton1", .checked = false, .visible = false},
              {.control = "Landsat8RadioButton10", .checked = true, .visible = true},
              {.control = "Landsat8RadioButton11", .visible = true},
              {.control = "colorImageCheckBox", .checked = true, .visible = true}},
             legend(10), hidden({"writeBand3CheckBox", "Label7"})}),
       16, true},
      {77, K::none, 10, false, false, true, true, false, G::overlay, nullptr, nullptr,
       join({{{.control = "", .caption = "ASTER TIR Data Form"}},
             band("ASTER Band Number", 10, 14, 10), sunAndDayHidden,
             hidden({"ScaleFactorTrackBar", "ScaleFactorLabel", "Label4", "Label5", "Label6"}),
             {{.control = "colorImageCheckBox", .checked = true, .visible = true}},
             hidden({"ASTERGroupBox", "LandsatGroupBox"})}),
       0, false},
      {224, K::rapidEye, 1, true, true, false, true, true, G::overlay, maxReflectance,
       minReflectance,
       join({band("RapidEye Band Number", 1, 5, 1), scale(500), colourOff, landsatHidden}), 16,
       true},
      {225, K::rapidEye, 200, false, true, false, true, true, G::overlay,
       "Band1 Max Radiance Value is: ", "Band1 Min Radiance Value is: ",
       join({bandHidden, scale(200), sunAndDayHidden, colourOff, landsatHidden}), 16, true},
  };
  // ASTER bands read from HDF files take the same layouts as from GeoTIFF files.
  RadiometricMode hdfReflectance = modes[5], hdfRadiance = modes[6];
  // Indexes 5 and 6 are the rows for modes 6 and 7. Just the number changes in the copies, so
  // later edits to those two rows reach the HDF modes as well.
  hdfReflectance.mode = 66;
  hdfRadiance.mode = 777;
  modes.push_back(hdfReflectance);
  modes.push_back(hdfRadiance);
  return modes;
}

}  // namespace

// Returns null for a number without a row, which callers must test. Otherwise the pointer stays
// good until the program ends, because the table is static and is not changed once built.
const RadiometricMode* findRadiometricMode(int mode) {
  static const std::vector<RadiometricMode> modes = modeTable();
  const auto found = std::find_if(modes.begin(), modes.end(),
                                  [mode](const RadiometricMode& m) { return m.mode == mode; });
  return found == modes.end() ? nullptr : &*found;
}

// Covers modes 1, 4, 6 and 9 and gives an empty list for others, which leaves nothing to apply.
// The list is returned by value, unlike the static layouts below.
std::vector<ControlSetting> approximateReflectanceSetUp(int mode) {
  const Rows colourOffAndScale = join({colourOff, scale(500)});
  switch (mode) {
    case 1: return join({band("Landsat Band Number", 1, 8, 1), colourOffAndScale});
    case 4:
      return join({band("SPOT Band Number", 1, 4, 1), colourOffAndScale, spotGainShown,
                   landsatHidden});
    case 6:
      // The range starts at band 4, so the 3N and 3B buttons are not asked for here, unlike in
      // asterShown.
      return join({band("ASTER Band Number", 4, 9, 4), colourOffAndScale, landsatHidden,
                   shown({"ASTERGroupBox"})});
    case 9: return join({band("EO-1 ALI Band Number", 2, 10, 2), colourOffAndScale, landsatHidden});
    default: return {};
  }
}

// Each row names bandRatioForm, since these settings belong to another dialog than the rest of the
// layouts. The list is built on the first call and shared by reference afterwards.
const std::vector<ControlSetting>& darkAreaDialogSetUp() {
  static const Rows rows = {
      {.form = "bandRatioForm", .control = "CheckBox1", .checked = true, .visible = true},
      {.form = "bandRatioForm", .control = "", .caption = "Dark Area Data Input"},
      {.form = "bandRatioForm", .control = "Label3", .visible = false},
      {.form = "bandRatioForm", .control = "Edit1", .visible = false},
      {.form = "bandRatioForm", .control = "Label2", .caption = "Dark Area Cutoff Value"},
      {.form = "bandRatioForm", .control = "TrackBar1", .max = 2000, .position = 500},
      {.form = "bandRatioForm", .control = "CheckBox2", .visible = false},
  };
  return rows;
}

// The base layer under each mode's list. It does not mention the colour image box, so each row of
// the mode table has to set that box itself.
const std::vector<ControlSetting>& commonRadiometricSetUp() {
  // The elevation and date ranges suit the reflectance modes. Modes 11 and 33 put their own
  // captions and ranges on the same two bars.
  static const Rows rows = {
      {.control = "", .caption = "TOA Reflectance Data Form"},
      {.control = "Label2", .caption = "Solar Elevation Angle"},
      // Elevation 0 would put the sun on the horizon: reflectance divides by its sine.
      {.control = "gapSearchExtentsTrackBar", .min = 1, .max = 90, .position = 45},
      {.control = "Label1", .caption = "Acquisition Date in Ordinal Days"},
      {.control = "gapThresholdTrackBar", .min = 1, .max = 365, .position = 175},
      {.control = "comparisonRadiusTrackBar", .min = 1, .max = 8, .position = 1, .visible = true},
      {.control = "Label3", .visible = true},
      {.control = "OutputFloatToFileCheckBox", .checked = false, .visible = true},
      {.control = "RenderImageCheckBox", .checked = true, .visible = true},
      {.control = "ScaleFactorTrackBar", .visible = true},
      {.control = "ScaleFactorLabel", .visible = true},
      {.control = "Label4", .visible = true},
      {.control = "writeBand3CheckBox", .caption = "Write 16-Bit GeoTiff File", .visible = true},
  };
  return rows;
}

// Names the controls to put back after a run: the gap dialog's usual ones plus three that the mode
// layouts also switch. A layout that touches a further control needs it listed in one of the two
// places.
const StartControls& radiometricRestore() {
  static const StartControls controls = [] {
    // Works on a copy, so the three additions do not reach other users of the gap dialog's list.
    StartControls c = gapDataFormRestoreControls();
    for (const char* name : {"Label7", "Radio3N", "Radio3B"})
      c.push_back({.control = name});
    return c;
  }();
  return controls;
}

}  // namespace radiometry
