// The four- and five-band engine's modes and the layouts it gives the two forms.
#include "spectral/analyzer/AnalyzerModes.h"

namespace analyzer {

namespace {

// Each row gives the type number, the 16-bit flag, the five-band flag, the method and whether the
// SPOT parameter form is laid out. Five-band rows are 16-bit as well: 2304 reads five camera
// files, while 8 reads four 8-bit ones.
const FourBandMode fourBandModes[] = {
    {8, false, false, Method::manual, true},       {9, false, false, Method::distance, true},
    {900, false, false, Method::angle, true},      {45, false, false, Method::manual, false},
    {44, false, false, Method::distance, false},   {440, false, false, Method::angle, false},
    {301, true, false, Method::manual, false},     {1302, true, false, Method::distance, false},
    {1303, true, false, Method::angle, false},     {2304, true, true, Method::manual, false},
    {2303, true, true, Method::distance, false},   {2305, true, true, Method::angle, false},
};

ControlSetting visibleAs(const char* control, bool shown) { return {.control = control, .visible = shown}; }

}  // namespace

// The result points into the static table, so callers must not free it. An unknown number gives
// null, and the run then skips its forms, loading and stages.
const FourBandMode* findFourBandMode(int analysisType) {
  for (const FourBandMode& mode : fourBandModes)
    if (mode.analysisType == analysisType) return &mode;
  return nullptr;
}

// A SPOT gain of 0 would divide by zero in the kernels: the gain bar starts at 1.
Settings spotParameterSettings(bool bandNumberShown) {
  // The caller passes bandNumberShown as false for type 8 alone: that type's manual stage sets the
  // band bar itself, to 1, 2, 3 and 4 in turn, before each showing of the form.
  Settings s = {{.control = "", .caption = "TOA Reflectance Data Form"},
                {.control = "Label2", .caption = "Solar Elevation Angle"},
                {.control = "gapSearchExtentsTrackBar", .min = 1, .max = 90, .position = 45},
                {.control = "Label1", .caption = "Acquisition Date in Ordinal Days"},
                {.control = "gapThresholdTrackBar", .position = 175},
                {.control = "gapThresholdTrackBar", .min = 1, .max = 365},
                // The band number's bar and value go with their title.
                {.control = "comparisonRadiusTrackBar", .min = 1, .max = 4, .position = 1, .visible = bandNumberShown},
                {.control = "Label3", .caption = "SPOT Band Number", .visible = bandNumberShown},
                {.control = "comparisonRadiusLabel", .enabled = false, .visible = bandNumberShown},
                {.control = "absoluteGainTrackBar", .min = 1, .visible = true},
                visibleAs("absoluteGainLabel", true),
                visibleAs("absoluteCalibrationGainLabel", true),
                {.control = "ScaleFactorTrackBar", .position = 500, .visible = false},
                visibleAs("ScaleFactorLabel", false),
                visibleAs("Label4", false),
                visibleAs("LandsatGroupBox", false)};
  // Cleared as well as hidden, so a tick left by an earlier command cannot stay on unseen.
  for (const char* box : {"OutputFloatToFileCheckBox", "RenderImageCheckBox", "colorImageCheckBox"})
    s.push_back({.control = box, .checked = false, .visible = false});
  return s;
}

// Four-band modes hide GroupBox5 and five-band modes keep it for their fifth criterion; boxes 7 to
// 10 are hidden for both.
Settings fourBandCriteriaSettings(const FourBandMode& mode) {
  Settings s;
  const bool keepFifth = mode.fiveBands;
  if (!keepFifth) s.push_back(visibleAs("GroupBox5", false));
  for (const char* group : {"GroupBox7", "GroupBox8", "GroupBox9", "GroupBox10"}) s.push_back(visibleAs(group, false));
  // Type 8 needs only the hiding above. Every other type, such as 301, goes on to the captions,
  // bars and distance controls below.
  if (mode.analysisType == 8) return s;
  if (!keepFifth) s.push_back({.control = "GroupBox5", .caption = " "});
  s.push_back({.control = "GroupBox7", .caption = " "});
  for (const char* group : {"GroupBox8", "GroupBox9", "GroupBox10"}) s.push_back({.control = group, .caption = ""});
  for (const char* bar : {"TrackBar8", "TrackBar9", "TrackBar10"}) s.push_back({.control = bar, .enabled = false});
  // formStage disables this box once it is ticked, and the restore list below does not name it, so
  // this entry turns it back on.
  s.push_back({.control = "TwoSpectraCheckBox", .enabled = true});
  s.push_back(visibleAs("euclideanCutoffGroupBox", true));
  return s;
}

// Built on the first call and then shared by reference. GroupBox5 is listed for every mode, though
// only four-band modes change it.
const StartControls& fourBandCriteriaRestoreControls() {
  static const StartControls controls = {{.control = "GroupBox5"},      {.control = "GroupBox7"},
                                         {.control = "GroupBox8"},      {.control = "GroupBox9"},
                                         {.control = "GroupBox10"},     {.control = "closeEuclidean"},
                                         {.control = "include11"},      {.control = "euclideanCutoffGroupBox"}};
  return controls;
}

// One list covers both layouts of the parameter form: the controls spotParameterSettings changes,
// and the two labels that only hiddenDateControls touches. A control added to either function
// needs its name here too, or restoreForms will not put it back.
const StartControls& fourBandParameterRestoreControls() {
  static const StartControls controls = [] {
    StartControls c = {{.control = ""}};
    for (const char* name :
         {"Label2", "gapSearchExtentsTrackBar", "extentsLabel", "Label1", "gapThresholdTrackBar", "thresholdLabel",
          "Label3", "comparisonRadiusTrackBar", "comparisonRadiusLabel", "absoluteGainTrackBar", "absoluteGainLabel",
          "absoluteCalibrationGainLabel", "Label4", "ScaleFactorTrackBar", "ScaleFactorLabel", "LandsatGroupBox",
          "OutputFloatToFileCheckBox", "RenderImageCheckBox", "colorImageCheckBox"})
      c.push_back({.control = name});
    return c;
  }();
  return controls;
}

// Applied for type 9 once the criteria form is accepted, over the layout spotParameterSettings
// gave, so the angle and day controls stay hidden until restoreForms. Type 900 keeps them.
Settings hiddenDateControls() {
  Settings s;
  for (const char* c :
       {"gapSearchExtentsTrackBar", "gapThresholdTrackBar", "Label2", "Label1", "extentsLabel", "thresholdLabel"})
    s.push_back(visibleAs(c, false));
  return s;
}

}  // namespace analyzer
