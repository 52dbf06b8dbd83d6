// The multi-band engine's modes: the analyzer table, the parameter-form
// layouts and the criteria-form rows of each mode, and the restores.
#include "spectral/analyzer/AnalyzerModes.h"

#include <map>
#include <string>


namespace analyzer {

namespace {


// Fields not named here keep ControlSetting's defaults, so an entry carries just the one change
// and can be combined with other entries for the same control.
ControlSetting hidden(std::string control) { return {.control = std::move(control), .visible = false}; }
ControlSetting shown(std::string control) { return {.control = std::move(control), .visible = true}; }
ControlSetting captioned(std::string control, const char* caption) {
  return {.control = std::move(control), .caption = caption};
}

// Keeps the order of the parts and does not merge repeats. A control may therefore appear several
// times, and callers put the general settings first and the special ones after them.
Settings join(std::initializer_list<Settings> parts) {
  Settings all;
  for (const Settings& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

std::string groupBox(int band) { return "GroupBox" + std::to_string(band); }
std::string trackBarName(int band) { return "TrackBar" + std::to_string(band); }

// ---- Parameter form ------------------------------------------------------------

// Step 1 of every mode but MODIS: the sun and day defaults and the boxes
// clear. A tick another command left on the retain or GeoTIFF box (Tasseled
// Cap's float bands) is not this run's.
Settings baseDefaults(bool dayOnly) {
  // The sun elevation entry is left out when dayOnly is true. Landsat 8 is the caller that asks
  // for this, and landsat8Layout sets the same bar to 45 itself.
  Settings s;
  if (!dayOnly) s.push_back({.control = "gapSearchExtentsTrackBar", .position = 45});
  s.push_back({.control = "gapThresholdTrackBar", .position = 175});
  for (const char* box : {"OutputFloatToFileCheckBox", "RenderImageCheckBox", "colorImageCheckBox",
                          "writeBand1CheckBox1", "writeBand3CheckBox"})
    s.push_back({.control = box, .checked = false});
  return s;
}

// A sun elevation of 0 would divide by zero in the kernels: the range starts at 1.
Settings commonLayout(bool askDay, bool retainCaption) {
  // These entries come first in the joined layout of each family that has one, so the 1 to 90
  // range is in place before a family's own entries touch the sun bar.
  Settings s = {{.control = "", .caption = "TOA Reflectance Data Form"},
                captioned("Label2", "Solar Elevation Angle"),
                {.control = "gapSearchExtentsTrackBar", .min = 1, .max = 90}};
  if (askDay) s.push_back(captioned("Label1", "Acquisition Date in Ordinal Days"));
  // The day range is set even when askDay is false; in that case only the label's caption is
  // skipped, and landsat8Layout hides the bar and its label.
  s.push_back({.control = "gapThresholdTrackBar", .min = 1, .max = 365});
  if (retainCaption) s.push_back(captioned("writeBand1CheckBox1", "Retain Settings"));
  s.push_back(hidden("colorImageCheckBox"));
  return s;
}

// Shared by the Landsat, change, ALI and RapidEye modes, which need just the sun and day bars. The
// box shown at the end is the one commonLayout captions "Retain Settings" for these same families.
Settings landsatLayout() {
  Settings s;
  for (const char* c : {"comparisonRadiusTrackBar", "Label3", "Label4", "ScaleFactorTrackBar", "ScaleFactorLabel",
                        "OutputFloatToFileCheckBox", "RenderImageCheckBox"})
    s.push_back(hidden(c));
  s.push_back(shown("writeBand1CheckBox1"));
  return s;
}

// Used by modes 13, 14 and 1400. setUpParameters pairs it with a default that checks
// highGainRadioButton, so a choice is already made when the group appears.
Settings thermalGainLayout() {
  return {{.control = "ASTERGroupBox", .caption = "Landsat Thermal Gain Setting", .enabled = true, .visible = true},
          hidden("lowGain1RadioButton"), hidden("lowGain2RadioButton")};
}

// Added for modes 5 and 500 after landsatLayout, in the same branch that sets storedPositions.
Settings geoTiff8Box() {
  // The day is still asked: its title stays with its track bar.
  return {{.control = "writeBand3CheckBox", .caption = "Write 8-Bit GeoTiff File", .visible = true}, hidden("Label5")};
}

// bandMinimum is 1 for mode 22 and 4 for the other ASTER modes. The upper limit of 9 is entered
// before the minimum, as a separate entry for the same bar.
Settings asterLayout(int bandMinimum, bool distance) {
  Settings s = {{.control = "Label3", .caption = "ASTER Band Number", .visible = false},
                {.control = "comparisonRadiusTrackBar", .max = 9, .visible = false},
                {.control = "comparisonRadiusTrackBar", .min = bandMinimum}};
  for (const char* c : {"comparisonRadiusLabel", "ScaleFactorTrackBar", "ScaleFactorLabel", "LandsatGroupBox"})
    s.push_back(hidden(c));
  // The distance flag picks one of two controls: distance and angle modes show the float output
  // box, while manual modes show Label4.
  s.push_back({.control = "OutputFloatToFileCheckBox", .visible = distance});
  s.push_back(shown("ASTERGroupBox"));
  s.push_back({.control = "Label4", .visible = !distance});
  s.push_back(shown("RenderImageCheckBox"));
  return s;
}

Settings asterDefaults() {
  return {{.control = "comparisonRadiusTrackBar", .position = 1}, {.control = "RenderImageCheckBox", .checked = true}};
}

// A bandwidth of 0 would divide by zero in the calibration: the bar starts at 1.
Settings worldViewLayout() {
  // The band number bar is visible but disabled, so the form displays the band without letting the
  // user move it. The sun and day bars are enabled explicitly, in case an earlier layout left them
  // off.
  Settings s = {shown("Label1"),
                shown("Label2"),
                {.control = "gapSearchExtentsTrackBar", .enabled = true},
                {.control = "gapThresholdTrackBar", .enabled = true},
                {.control = "Label3", .caption = "WorldView2 Band Number", .visible = true},
                {.control = "comparisonRadiusTrackBar", .min = 1, .max = 8, .enabled = false, .visible = true},
                shown("comparisonRadiusLabel"),
                {.control = "Label4", .caption = "Effective Bandwidth", .visible = true},
                {.control = "ScaleFactorTrackBar", .min = 1, .max = 1500, .visible = true},
                shown("ScaleFactorLabel"),
                {.control = "Label5", .caption = "E-02", .visible = true},
                {.control = "absoluteCalibrationGainLabel", .caption = "Absolute Radiometric Calibration Factor",
                 .visible = true},
                {.control = "absoluteGainTrackBar", .max = 1000, .visible = true},
                shown("absoluteGainLabel"),
                shown("Label6")};
  for (const char* c : {"OutputFloatToFileCheckBox", "RenderImageCheckBox", "LandsatGroupBox"}) s.push_back(hidden(c));
  return s;
}

// Position 500 lies inside the 1 to 1500 range that worldViewLayout gives the scale bar. Landsat 8
// uses the same defaults although its layout hides both bars.
Settings bandAndScaleDefaults() {
  return {{.control = "comparisonRadiusTrackBar", .position = 1}, {.control = "ScaleFactorTrackBar", .position = 500}};
}

// Serves modes 301, 302 and 303. The entries depend on their order, because checking a box can
// change what another control shows.
Settings landsat8Layout(int mode) {
  Settings s = {{.control = "gapSearchExtentsTrackBar", .position = 45}};
  for (const char* c : {"gapThresholdTrackBar", "thresholdLabel", "Label1"}) s.push_back(hidden(c));
  // The band bar keeps a valid range of 1 to 8 even while hidden, which covers the position 1 from
  // bandAndScaleDefaults.
  s.push_back({.control = "comparisonRadiusTrackBar", .min = 1, .max = 8, .visible = false});
  // Checking the render box shows the scale bar: it comes before the bar is hidden.
  s.push_back({.control = "RenderImageCheckBox", .checked = true, .visible = false});
  for (const char* c : {"Label3", "comparisonRadiusLabel", "Label4", "Label5", "ScaleFactorTrackBar",
                        "ScaleFactorLabel", "OutputFloatToFileCheckBox", "LandsatGroupBox"})
    s.push_back(hidden(c));
  s.push_back({.control = "colorImageCheckBox", .checked = false});
  // The manual mode 302 hides the GeoTIFF box, while 301 and 303 offer it with the 8-bit caption.
  if (mode == 302)
    s.push_back({.control = "writeBand3CheckBox", .caption = "Write 16-Bit GeoTiff File", .visible = false});
  else
    s.push_back({.control = "writeBand3CheckBox", .caption = "Write 8-Bit GeoTiff File", .visible = true});
  if (mode == 302) {
    s.push_back(shown("Label2"));
    s.push_back({.control = "gapSearchExtentsTrackBar", .enabled = true});
    s.push_back({.control = "gapThresholdTrackBar", .enabled = true});
  }
  // Mode 301 gets no entry here; baseDefaults has already cleared this box in step 1.
  if (mode != 301) s.push_back({.control = "OutputFloatToFileCheckBox", .checked = false});
  return s;
}

// ---- Criteria form ---------------------------------------------------------------

Settings groups(std::initializer_list<int> bands, ControlSetting (*make)(std::string)) {
  // The maker function decides what happens to each box: groups({9, 10}, hidden) yields two
  // entries that make GroupBox9 and GroupBox10 invisible.
  Settings s;
  for (int band : bands) s.push_back(make(groupBox(band)));
  return s;
}

// Changes only the enabled state, so a box that is hidden stays hidden until another entry shows
// it.
Settings groupsEnabled(std::initializer_list<int> bands, bool enabled) {
  Settings s;
  for (int band : bands) s.push_back({.control = groupBox(band), .enabled = enabled});
  return s;
}

Settings trackBarsEnabled(bool enabled) {
  Settings s;
  for (int band : {8, 9, 10}) s.push_back({.control = trackBarName(band), .enabled = enabled});
  return s;
}

// Index 0 is a filler so that a band number can be used directly as the index. Valid numbers run
// from 1 to 10.
const char* const bandCaptions[11] = {"",
                                      "Band 1 Reflectance",
                                      "Band 2 Reflectance",
                                      "Band 3 Reflectance",
                                      "Band 4 Reflectance",
                                      "Band 5 Reflectance",
                                      "Band 6 Reflectance",
                                      "Band 7 Reflectance",
                                      "Band 8 Reflectance",
                                      "Band 9 Reflectance",
                                      "Band 10 Reflectance"};

// The band positions 1-5, 7, 8, 9, 10 captioned with these band numbers.
Settings captions(std::initializer_list<int> numbers) {
  // There is no position 6, so from the sixth number on, box and band numbers drift apart:
  // captions({4, 5, 6, 7, 8, 9}) puts bands 4 to 8 on GroupBox1 to GroupBox5 and band 9 on
  // GroupBox7. At most nine numbers may be passed; with fewer, the remaining boxes get no entry.
  static const int positions[9] = {1, 2, 3, 4, 5, 7, 8, 9, 10};
  Settings s;
  int i = 0;
  for (int number : numbers) s.push_back(captioned(groupBox(positions[i++]), bandCaptions[number]));
  return s;
}

// Most callers put this in the rows used while clear, so it does not become part of the rows that
// apply each time.
Settings includeBoxesChecked() {
  return {{.control = "CheckBox9", .checked = true},
          {.control = "CheckBox10", .checked = true},
          {.control = "CheckBox11", .checked = true}};
}

// An empty optional leaves that property out of the entry. setUpCriteria uses this to disable the
// buttons in one call and uncheck them in another, possibly in a different list.
Settings radioButtons(int last, std::optional<bool> checked, std::optional<bool> enabled) {
  Settings s;
  for (int i = 1; i <= last; ++i)
    s.push_back({.control = "RadioButton" + std::to_string(i), .checked = checked, .enabled = enabled});
  return s;
}

// Checks the odd button of each pair and clears the even one: RadioButton1 on, RadioButton2 off,
// RadioButton3 on, and so on through 18.
Settings mustExceedEverywhere() {
  Settings s;
  for (int i = 1; i <= 18; ++i) s.push_back({.control = "RadioButton" + std::to_string(i), .checked = i % 2 == 1});
  return s;
}

Settings distanceControls() {
  return {{.control = "TwoSpectraCheckBox", .enabled = true}, shown("euclideanCutoffGroupBox")};
}

// These lists hold form positions, not file counts, which is why 6 is missing here as in captions.
// They are copied into the modes when the table is first built, so that first call must come after
// this file's static initialisation.
const std::vector<int> sixLabels = {1, 2, 3, 4, 5, 7};
const std::vector<int> sevenLabels = {1, 2, 3, 4, 5, 7, 8};
const std::vector<int> eightLabels = {1, 2, 3, 4, 5, 7, 8, 9};
const std::vector<int> nineLabels = {1, 2, 3, 4, 5, 7, 8, 9, 10};

// Seven numbers fill positions 1 to 5, 7 and 8, so band 6 lands on GroupBox7 and band 7 on
// GroupBox8. That eighth box is enabled and shown explicitly, and the two unused ones are hidden.
Settings sevenLandsatGroups() {
  return join({captions({1, 2, 3, 4, 5, 6, 7}), {{.control = "GroupBox8", .enabled = true, .visible = true}},
               groups({9, 10}, hidden)});
}

// Boxes 8 to 10 have no band here: their captions are emptied, the boxes hidden and their track
// bars disabled. asterNineGroups reverses this by captioning and showing the boxes and enabling
// the bars.
Settings asterSixGroups() {
  Settings s = captions({4, 5, 6, 7, 8, 9});
  for (int band : {8, 9, 10}) s.push_back({.control = groupBox(band), .caption = "", .visible = false});
  return join({s, trackBarsEnabled(false)});
}

// The extra enabling of the group boxes is requested for mode 66 only; mode 22 gets them shown
// with enabled track bars.
Settings asterNineGroups(bool enabled) {
  Settings s = join({captions({1, 2, 3, 4, 5, 6, 7, 8, 9}), groups({8, 9, 10}, shown), trackBarsEnabled(true)});
  if (enabled) s = join({s, groupsEnabled({8, 9, 10}, true)});
  return s;
}

// The last caption goes to GroupBox9. It is band 9 for modes 301 and 303 and band 8 for the other
// callers. GroupBox10 is enabled with its neighbours but then hidden, as eight bands do not reach
// it.
Settings eightBandGroups(int ninthCaption) {
  return join({captions({1, 2, 3, 4, 5, 6, 7, ninthCaption}), groupsEnabled({8, 9, 10}, true), groups({10}, hidden)});
}

// ---- The table -----------------------------------------------------------------------

enum class Family { landsatDn, landsatReflectance, landsat8, aster6, aster9, asterHdf, worldView16, worldView8,
                    ali, rapidEye, modis, change8, change16 };

// One line of the mode table. Everything else about a mode is derived from its family, its method
// and, for exceptions, its analysis type.
struct Row {
  int analysisType;
  // The analysis type that is this mode's seven-file counterpart, or 0 when it has none. Mode 1,
  // for example, names 13.
  int sevenFileMode;
  Family family;
  Method method;
  Stage stage;
};

// Each seven-file counterpart named in the second column has a row of its own, with 0 in that
// column. Analysis types must be unique, because they become the keys of the map.
const Row rows[] = {
    {1, 13, Family::landsatDn, Method::manual, Stage::manual},
    {13, 0, Family::landsatDn, Method::manual, Stage::manual},
    {5, 14, Family::landsatDn, Method::distance, Stage::distance},
    {14, 0, Family::landsatDn, Method::distance, Stage::distance},
    {500, 1400, Family::landsatDn, Method::angle, Stage::distance},
    {1400, 0, Family::landsatDn, Method::angle, Stage::distance},
    {3, 11, Family::landsatReflectance, Method::manual, Stage::manual},
    {11, 0, Family::landsatReflectance, Method::manual, Stage::manual},
    {7, 12, Family::landsatReflectance, Method::distance, Stage::reflectanceDistance},
    {12, 0, Family::landsatReflectance, Method::distance, Stage::reflectanceDistance},
    {700, 1200, Family::landsatReflectance, Method::angle, Stage::reflectanceDistance},
    {1200, 0, Family::landsatReflectance, Method::angle, Stage::reflectanceDistance},
    {302, 0, Family::landsat8, Method::manual, Stage::manual},
    {301, 0, Family::landsat8, Method::distance, Stage::toaDistance},
    {303, 0, Family::landsat8, Method::angle, Stage::toaDistance},
    {2, 0, Family::aster6, Method::manual, Stage::manual},
    {6, 0, Family::aster6, Method::distance, Stage::distance},
    {600, 0, Family::aster6, Method::angle, Stage::distance},
    {22, 0, Family::aster9, Method::manual, Stage::manual},
    {66, 0, Family::aster9, Method::distance, Stage::distance},
    {222, 0, Family::asterHdf, Method::manual, Stage::manual},
    {666, 0, Family::asterHdf, Method::distance, Stage::distance},
    {9, 0, Family::worldView16, Method::manual, Stage::manual},
    {10, 0, Family::worldView16, Method::distance, Stage::toaDistance},
    {99, 0, Family::worldView8, Method::manual, Stage::manual},
    {100, 0, Family::worldView8, Method::distance, Stage::distance},
    {4, 0, Family::ali, Method::manual, Stage::manual},
    {8, 0, Family::ali, Method::distance, Stage::toaDistance},
    {224, 0, Family::rapidEye, Method::manual, Stage::manual},
    {227, 0, Family::rapidEye, Method::distance, Stage::distance},
    {228, 0, Family::rapidEye, Method::angle, Stage::distance},
    {1002, 0, Family::modis, Method::manual, Stage::manual},
    {1001, 0, Family::modis, Method::distance, Stage::distance},
    {1003, 0, Family::modis, Method::angle, Stage::distance},
    {200, 0, Family::change8, Method::change, Stage::change},
    {201, 0, Family::change16, Method::change, Stage::change},
};

// What a family fixes: files, bits, loading and menu group.
struct FamilyTraits {
  int files;
  int bits;
  Loading loading;
  int menuGroup;  // disableBandMenus of this file count
};

// sevenFiles affects the two Landsat families alone, raising the count from 6 to 7; the others
// have a fixed count. The menu group stays 6 for Landsat either way.
FamilyTraits traitsOf(Family family, bool sevenFiles) {
  switch (family) {
    case Family::landsatDn: return {sevenFiles ? 7 : 6, 8, Loading::geoTiff8, 6};
    case Family::landsatReflectance: return {sevenFiles ? 7 : 6, 16, Loading::geoTiff16, 6};
    case Family::landsat8: return {8, 16, Loading::geoTiff16, 8};
    case Family::aster6: return {6, 8, Loading::geoTiff8, 6};
    case Family::aster9: return {9, 8, Loading::geoTiff8, 6};
    case Family::asterHdf: return {1, 8, Loading::asterHdf, 6};
    case Family::worldView16: return {8, 16, Loading::geoTiff16, 8};
    case Family::worldView8: return {8, 8, Loading::geoTiff8, 8};
    case Family::ali: return {9, 16, Loading::geoTiff16, 9};
    case Family::rapidEye: return {1, 16, Loading::rapidEye, 6};
    case Family::modis: return {1, 16, Loading::modis, 0};
    case Family::change8: return {12, 8, Loading::geoTiff8, 12};
    case Family::change16: return {12, 16, Loading::geoTiff16, 12};
  }
  // Reached only for a value outside the enumerators; it gives zero files and bits.
  return {};
}

// The change method is not counted here. setUpCriteria adds it separately, because there it shares
// the arrangement of the distance modes.
bool isDistance(Method m) { return m == Method::distance || m == Method::angle; }

// Parameter form of one mode: defaults of step 1, layout of step 2.
void setUpParameters(SpectralMode& m, Family family) {
  const int t = m.analysisType;
  // MODIS modes keep empty defaults and an empty layout, and they are not in the list of modes
  // that show the parameter form.
  if (family == Family::modis) return;
  const bool landsat8 = family == Family::landsat8;
  m.parameterDefaults = baseDefaults(landsat8);
  // These families do not get the "Retain Settings" caption on writeBand1CheckBox1.
  const bool noRetainCaption = family == Family::worldView16 || family == Family::worldView8 || landsat8;
  const Settings common = commonLayout(!landsat8, !noRetainCaption);
  switch (family) {
    case Family::landsatDn:
    case Family::landsatReflectance:
    case Family::change8:
    case Family::change16: {
      Settings layout = landsatLayout();
      if (t == 3 || t == 11) layout.push_back(hidden("comparisonRadiusLabel"));
      // Of the seven-file modes, just those that start from digital numbers get the thermal gain
      // choice; 11, 12 and 1200 belong to the reflectance family and do not.
      if (t == 13 || t == 14 || t == 1400) {
        layout = join({layout, thermalGainLayout()});
        m.parameterDefaults.push_back({.control = "highGainRadioButton", .checked = true});
      }
      if (t == 5 || t == 500) {
        layout = join({layout, geoTiff8Box()});
        m.storedPositions = true;
      }
      // The common part goes first so that the family's entries can override it.
      m.parameterLayout = join({common, layout});
      return;
    }
    case Family::ali:
    case Family::rapidEye:
      // Hides the Landsat group box on top of the Landsat layout, since that layout itself says
      // nothing about the box.
      m.parameterLayout = join({common, landsatLayout(), {hidden("LandsatGroupBox")}});
      m.storedPositions = t == 227 || t == 228;
      return;
    case Family::aster6:
    case Family::aster9:
    case Family::asterHdf: {
      const bool distance = isDistance(m.method);
      m.parameterLayout = join({common, asterLayout(t == 22 ? 1 : 4, distance)});
      m.parameterDefaults = join({m.parameterDefaults, asterDefaults()});
      // Added after asterDefaults, and for mode 66 alone, so that a gain is selected from the
      // start.
      if (t == 66) m.parameterDefaults.push_back({.control = "normalGainRadioButton", .checked = true});
      return;
    }
    case Family::worldView16:
    case Family::worldView8:
      m.parameterLayout = join({common, worldViewLayout()});
      m.parameterDefaults = join({m.parameterDefaults, bandAndScaleDefaults()});
      m.worldView2Calibration = true;
      return;
    case Family::landsat8:
      m.parameterLayout = join({common, landsat8Layout(t)});
      m.parameterDefaults = join({m.parameterDefaults, bandAndScaleDefaults()});
      return;
    case Family::modis:
      return;
  }
}

// Criteria form of one mode: value labels, rows always and rows while clear.
void setUpCriteria(SpectralMode& m, Family family) {
  const int t = m.analysisType;
  // The change modes arrange the form as the Landsat distance modes do.
  const bool distance = (isDistance(m.method) || m.method == Method::change) && family != Family::modis;
  // The same six types are listed in buildTable, where they decide the file count. A new
  // seven-file mode has to be added in both places, or its form and its number of files will
  // disagree.
  const bool sevenFiles = t == 11 || t == 12 || t == 13 || t == 14 || t == 1200 || t == 1400;
  Settings& always = m.criteria;
  Settings& clear = m.criteriaWhenClear;
  // Six labels are the starting value; the families and modes with another number of bands replace
  // them below.
  m.labelBands = sixLabels;
  switch (family) {
    case Family::landsatDn:
    case Family::landsatReflectance:
    case Family::change8:
    case Family::change16:
      if (sevenFiles) {
        always = sevenLandsatGroups();
        if (t == 11 || t == 13 || t == 14 || t == 1400) m.labelBands = sevenLabels;
      } else if (t == 5 || t == 200 || t == 500) {
        // Modes 5, 200 and 500 hide the unused boxes only in the rows for the clear state, while
        // modes 1, 3, 7, 201 and 700 take the next branch and hide them each time.
        clear = groups({8, 9, 10}, hidden);
      } else {
        always = groups({8, 9, 10}, hidden);
        if (t == 3) always.push_back(captioned("GroupBox8", "Band 1 Reflectance"));
      }
      break;
    case Family::aster6:
    case Family::asterHdf:
      always = asterSixGroups();
      break;
    case Family::aster9:
      always = asterNineGroups(t == 66);
      m.labelBands = nineLabels;
      break;
    case Family::ali:
      // Five numbers caption GroupBox1 to GroupBox5 as bands 2 to 6. Boxes 7 to 10 get no caption
      // entry here.
      always = join({captions({2, 3, 4, 5, 6}), groupsEnabled({8, 9, 10}, true)});
      clear = includeBoxesChecked();
      break;
    case Family::worldView16:
    case Family::worldView8:
    case Family::landsat8:
      (t == 9 || t == 99 || t == 302 ? always : clear) = eightBandGroups(t == 301 || t == 303 ? 9 : 8);
      // Joined rather than assigned, because for modes 10, 100, 301 and 303 the line above has
      // already put the group settings in this list.
      clear = join({clear, includeBoxesChecked()});
      m.labelBands = eightLabels;
      break;
    case Family::rapidEye:
      (t == 224 ? always : clear) = groups({7, 8, 9, 10}, hidden);
      // The manual RapidEye mode works with five bands, matching the boxes 7 to 10 hidden just
      // above.
      if (t == 224) m.labelBands = {1, 2, 3, 4, 5};
      break;
    case Family::modis:
      always = join({captions({1, 2, 3, 4, 5, 6, 7}), groupsEnabled({8, 9, 10}, true), groups({9, 10}, hidden)});
      clear = includeBoxesChecked();
      m.labelBands = sevenLabels;
      break;
  }
  // Manual modes and all MODIS modes are finished here, including MODIS modes whose method is
  // distance or angle.
  if (!distance) return;
  // Modes with eight or nine files have 18 radio buttons to set; the remaining distance modes have
  // 12.
  const bool allRadios = t == 8 || t == 10 || t == 100 || t == 301 || t == 303;
  // distanceControls enables the two-spectra box, and the entry below disables it again for some
  // families. That later entry must stay behind this one to have the last word.
  always = join({always, distanceControls(), radioButtons(allRadios ? 18 : 12, {}, false)});
  // Inputs the second pass cannot reload or measure: no second spectrum offered.
  if (family == Family::change8 || family == Family::change16 || family == Family::rapidEye ||
      family == Family::asterHdf)
    always.push_back({.control = "TwoSpectraCheckBox", .enabled = false});
  // Decides where the radio buttons are reset. Mode 7 unchecks buttons 1 to 12 each time, mode 10
  // unchecks 1 to 18 only while clear, and modes 100, 301 and 303 check the odd buttons while
  // clear instead.
  const bool uncheckAlways = t == 7 || t == 201 || t == 700 || t == 14 || t == 1400;
  if (t == 100 || t == 301 || t == 303)
    clear = join({clear, mustExceedEverywhere()});
  else if (uncheckAlways)
    always = join({always, radioButtons(allRadios ? 18 : 12, false, {})});
  else
    clear = join({clear, radioButtons(allRadios ? 18 : 12, false, {})});
}

// Expands each row in three steps: family traits first, then the parameter form, then the criteria
// form. The two set-up functions read the analysis type and method already stored in the mode, so
// they must run after it is initialised.
std::map<int, SpectralMode> buildTable() {
  std::map<int, SpectralMode> table;
  for (const Row& row : rows) {
    const bool sevenFiles = row.analysisType == 11 || row.analysisType == 12 || row.analysisType == 13 ||
                            row.analysisType == 14 || row.analysisType == 1200 || row.analysisType == 1400;
    const FamilyTraits traits = traitsOf(row.family, sevenFiles);
    // The initialisers have to follow the member order of SpectralMode. The HDF modes also name a
    // mode for after loading: 222 gives 2 and 666 gives 6, the manual and distance modes of the
    // six-file ASTER family; the others give 0.
    SpectralMode m{.analysisType = row.analysisType,
                   .sevenFileMode = row.sevenFileMode,
                   .files = traits.files,
                   .bits = traits.bits,
                   .method = row.method,
                   .stage = row.stage,
                   .loading = traits.loading,
                   .parameterFormShown = false,
                   .modeAfterLoading = row.family == Family::asterHdf ? (row.analysisType == 222 ? 2 : 6) : 0,
                   .menuGroup = traits.menuGroup,
                   .parameterDefaults = {},
                   .parameterLayout = {},
                   .storedPositions = false,
                   .labelBands = {},
                   .criteria = {},
                   .criteriaWhenClear = {}};
    // Modes absent from this list, such as 3, 9 or 201, still get a parameter layout from
    // setUpParameters; only the flag that shows the form stays false.
    static const int withParameterForm[] = {1, 2, 4, 5, 6, 8, 13, 14, 22, 66, 200, 222, 224, 227, 228, 301, 302,
                                            303, 500, 600, 666, 1400};
    for (int shownMode : withParameterForm) m.parameterFormShown |= shownMode == row.analysisType;
    setUpParameters(m, row.family);
    setUpCriteria(m, row.family);
    // emplace keeps the first entry for a key, so a second row with the same analysis type would
    // be dropped without notice.
    table.emplace(row.analysisType, std::move(m));
  }
  return table;
}

}  // namespace

// The table is built on the first call and never changed afterwards, so a returned pointer stays
// valid until the program's static objects are destroyed. An unknown analysis type gives null,
// which callers must check.
const SpectralMode* findSpectralMode(int analysisType) {
  static const std::map<int, SpectralMode> table = buildTable();
  const auto found = table.find(analysisType);
  return found == table.end() ? nullptr : &found->second;
}

// Names the criteria controls without giving any values. The list is built once, on the first
// call, and holds 51 entries: 18 for the band positions, 18 radio buttons and 15 named controls.
const StartControls& criteriaRestoreControls() {
  static const StartControls controls = [] {
    StartControls c;
    // Position 6 is skipped, as in captions; a new band position needs to be added in both lists.
    for (int band : {1, 2, 3, 4, 5, 7, 8, 9, 10}) {
      c.push_back({.control = trackBarName(band)});
      c.push_back({.control = groupBox(band)});
    }
    for (int i = 1; i <= 18; ++i) c.push_back({.control = "RadioButton" + std::to_string(i)});
    for (const char* name : {"CheckBox", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5", "CheckBox7", "CheckBox9",
                             "CheckBox10", "CheckBox11", "createMaskCheckBox", "positiveMaskRadioButton",
                             "negativeMaskRadioButton", "closeEuclidean", "include11", "euclideanCutoffGroupBox"})
      c.push_back({.control = name});
    return c;
  }();
  return controls;
}

// A shorter list of 19 entries: the 18 radio buttons, which are also in criteriaRestoreControls,
// and setCutoffCheckBox, which is not.
const StartControls& criteriaAlwaysRestoreControls() {
  static const StartControls controls = [] {
    StartControls c;
    for (int i = 1; i <= 18; ++i) c.push_back({.control = "RadioButton" + std::to_string(i)});
    c.push_back({.control = "setCutoffCheckBox"});
    return c;
  }();
  return controls;
}

}  // namespace analyzer
