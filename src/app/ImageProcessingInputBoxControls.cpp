// The options dialog's controls: one table per kind of control, giving each
// its name, group, range or items, start value, caption, tooltip and place.
#include <string>
#include <type_traits>
#include <vector>

#include "app/ImageProcessingInputBox.h"

namespace {

using Box = TimageProcessingInputBox;
// A Slot is a pointer to one of the dialog's fields that holds a T*. A table row can thus say
// where its finished control is stored, and the compiler rejects a row whose field has another
// control type. A null Slot names no field, which the group columns below use.
template <class T>
using Slot = T* Box::*;

// Member and name of a control, spelled once.
#define CONTROL(member) &Box::member, #member

// Names for the bare flags, so that a row with several of them side by side can be read without
// counting columns. They are local to this file: the resets use some of the same words for table
// cells of their own.
constexpr bool shown = true, hidden = false;
constexpr bool checked = true, unchecked = false;

// Texts used by more than one row are kept here so that the rows stay in step when the wording
// changes.
const char* const interpolationHint = "Select interpolation type for pan sharpening";
const char* const iterationsHint = "Select interpolation type and iterations";
const char* const lockHint = "Lock channels so they track proportionately";
const char* const histogramHint = "Select histogram adjust algorithm";

// A group box has no group of its own and no visibility flag: createControls puts each directly on
// the dialog and starts it hidden. The place is measured on the dialog, while the other tables
// measure from the group box that holds the control.
struct GroupBoxSpec {
  Slot<TGroupBox> member;
  const char* name;
  const char* caption;
  int left, top, width, height;
};

// The boxes form three columns starting at 8, 312 and 608 or just beside it. A changed size has to
// be checked against its neighbour: GroupBox1 ends at 8 + 161 = 169 and GroupBox2 starts at 176,
// and GroupBox4 ends at 312 + 289 = 601, left of GroupBox6 at 608.
const GroupBoxSpec groupBoxes[] = {
    {CONTROL(GroupBox1), "Snow and Sand Glare Reduction Group", 8, 8, 297, 161},
    {CONTROL(GroupBox2), "Haze/Contrast Group", 8, 176, 297, 177},
    {CONTROL(GroupBox3), "Interpolation Method", 8, 360, 297, 129},
    {CONTROL(GroupBox4), "Input Channel Level Adjust Group", 312, 8, 289, 577},
    {CONTROL(GroupBox6), "Pan Sharpening Pre Processing Group", 608, 8, 577, 417},
    {CONTROL(GroupBox7), "ASTER Adjust", 605, 425, 305, 160},
    {CONTROL(GroupBox8), "SPOT Adjust", 912, 424, 273, 161},
};

// The start position has to lie within min and max. There is no height column because
// createControls gives each bar the same height of 28.
struct TrackBarSpec {
  Slot<TTrackBar> member;
  const char* name;
  // The box that becomes the parent. It is read through the dialog's field at creation time, so
  // that group box must already exist by then.
  Slot<TGroupBox> group;
  int min, max, position;
  bool visible;
  const char* hint;
  int left, top, width;
};

// The resets find these controls by name and throw std::logic_error when one is absent, so
// renaming a member means changing their table too. Start positions are repeated there as well:
// the full reset uses 80 for redCutoffTrackBar and 4 for gapFillThresholdTrackBar. It sends
// sharpnessTrackBar and contrastAdjustTrackBar to their minimum instead, so those two must start
// at min (150 and 980) for a reset to match a fresh dialog.
const TrackBarSpec trackBars[] = {
    {CONTROL(clippingLevelTrackBar2), &Box::GroupBox1, 0, 255, 255, hidden, "", 8, 56, 270},
    {CONTROL(desaturationTrackBar), &Box::GroupBox1, 0, 255, 0, hidden, "", 8, 112, 270},
    {CONTROL(sharpnessTrackBar), &Box::GroupBox2, 150, 500, 150, hidden,
     "Increasing value increases image sharpness", 8, 56, 270},
    {CONTROL(contrastAdjustTrackBar), &Box::GroupBox2, 980, 1080, 980, hidden,
     "Increasing value increases image contrast", 8, 136, 270},
    {CONTROL(redChannelTrackBar), &Box::GroupBox4, -255, 255, 0, hidden,
     "Increase or decrease gray (or red) level intensity", 8, 56, 270},
    {CONTROL(greenChannelTrackBar), &Box::GroupBox4, -255, 255, 0, hidden, "", 8, 108, 270},
    {CONTROL(blueChannelTrackBar), &Box::GroupBox4, -255, 255, 0, hidden, "", 8, 160, 270},
    {CONTROL(gapFillThresholdTrackBar), &Box::GroupBox4, 0, 255, 4, hidden, "", 8, 252, 270},
    {CONTROL(oceanCutoffTrackBar), &Box::GroupBox6, 0, 255, 0, hidden, "", 8, 52, 140},
    {CONTROL(postRedTrackBar), &Box::GroupBox6, -255, 255, 0, hidden, "", 8, 116, 140},
    {CONTROL(postGreenTrackBar), &Box::GroupBox6, -255, 255, 0, hidden, "", 8, 160, 140},
    {CONTROL(postBlueTrackBar), &Box::GroupBox6, -255, 255, 0, hidden, "", 8, 204, 140},
    {CONTROL(panChannelTrackBar), &Box::GroupBox6, -255, 255, 0, hidden, "", 8, 290, 140},
    {CONTROL(oceanAdjustTrackBar), &Box::GroupBox6, 0, 255, 0, hidden, "", 200, 92, 130},
    {CONTROL(oceanRedTrackBar), &Box::GroupBox6, -255, 255, 0, hidden, "", 200, 140, 130},
    {CONTROL(oceanGreenTrackBar), &Box::GroupBox6, -255, 255, 0, hidden, "", 200, 184, 130},
    {CONTROL(oceanBlueTrackBar), &Box::GroupBox6, -255, 255, 0, hidden, "", 200, 228, 130},
    {CONTROL(ndviTrackBar), &Box::GroupBox6, 0, 400, 100, hidden, "", 200, 298, 130},
    {CONTROL(xiongTrackBar), &Box::GroupBox6, 0, 100, 30, hidden, "", 200, 342, 130},
    {CONTROL(lowerCutoffTrackBar), &Box::GroupBox6, 0, 255, 0, shown, "", 384, 136, 140},
    {CONTROL(upperCutoffTrackBar), &Box::GroupBox6, 0, 255, 255, shown, "", 384, 184, 140},
    {CONTROL(redCutoffTrackBar), &Box::GroupBox7, 0, 255, 80, hidden, "", 8, 56, 140},
    {CONTROL(blueCutoffTrackBar), &Box::GroupBox7, 0, 255, 30, hidden, "", 156, 56, 140},
    {CONTROL(blueValueTrackBar), &Box::GroupBox7, 0, 255, 25, hidden, "", 8, 112, 140},
    {CONTROL(greenAdjustTrackBar), &Box::GroupBox7, 0, 255, 5, hidden, "", 156, 112, 140},
    {CONTROL(SPOTRedAdjustTrackBar), &Box::GroupBox8, -255, 255, 0, hidden, "", 8, 50, 125},
    {CONTROL(SPOTGreenAdjustTrackBar), &Box::GroupBox8, -255, 255, 0, hidden, "", 140, 50, 125},
    {CONTROL(SPOTBlueAdjustTrackBar), &Box::GroupBox8, -255, 255, 0, hidden, "", 8, 92, 125},
    {CONTROL(SPOTBlueCutoffTrackBar), &Box::GroupBox8, 0, 255, 0, hidden, "", 140, 92, 125},
    {CONTROL(SPOTBlueCutoffAdjustTrackBar), &Box::GroupBox8, 0, 255, 0, hidden, "", 8, 134, 125},
};

// Titles carry a caption; value labels start empty and are written by their
// track bar's change behaviour.
struct LabelSpec {
  Slot<TLabel> member;
  const char* name;
  // Null puts the label directly on the dialog, as for processLabel, and its place then counts
  // from the dialog's own corner.
  Slot<TGroupBox> group;
  const char* caption;
  bool visible;
  // No size is given, since a label takes its size from its caption.
  int left, top;
};

// Places follow the track bars. In the wide groups a title stands 16 above its bar:
// redChannelLabel at 40, redChannelTrackBar at 56. In GroupBox6 the value stands to the right
// instead: postRedTrackBar ends at 8 + 140 = 148 and postRedText starts at 154. greenChannelLabel
// and gapChannelLevel share the place 8, 92 in GroupBox4 and both start hidden, so showing one
// requires the other to be hidden. In GroupBox8, match labels to bars by place:
// SPOTGreenCutoffLabel at 140, 78 stands over SPOTBlueCutoffTrackBar at 140, 92.
const LabelSpec labels[] = {
    {CONTROL(processLabel), nullptr, "<---Click to Continue", shown, 196, 500},
    {CONTROL(clippingLabel2), &Box::GroupBox1, "Clipping Threshold", hidden, 8, 40},
    {CONTROL(clippingLevel21), &Box::GroupBox1, "", shown, 200, 40},
    {CONTROL(desaturationLevel), &Box::GroupBox1, "", shown, 200, 96},
    {CONTROL(sharpnessLevelTextBox), &Box::GroupBox2, "", shown, 200, 40},
    {CONTROL(contrastLevelTextBox), &Box::GroupBox2, "", shown, 200, 120},
    {CONTROL(redChannelLabel), &Box::GroupBox4, "Red Channel Level", hidden, 8, 40},
    {CONTROL(redChannelLevel), &Box::GroupBox4, "", hidden, 200, 40},
    {CONTROL(greenChannelLabel), &Box::GroupBox4, "Green Channel Level", hidden, 8, 92},
    {CONTROL(gapChannelLevel), &Box::GroupBox4, "Gap Adjustment Level", hidden, 8, 92},
    {CONTROL(greenChannelLevel), &Box::GroupBox4, "", hidden, 200, 92},
    {CONTROL(blueChannelLabel), &Box::GroupBox4, "Blue Channel Level", hidden, 8, 144},
    {CONTROL(blueChannelLevel), &Box::GroupBox4, "", hidden, 200, 144},
    {CONTROL(gapFillThresholdLevel), &Box::GroupBox4, "", hidden, 200, 232},
    {CONTROL(oceanCutoffValue), &Box::GroupBox6, "Change Pixes Greater than this Value", hidden, 8, 36},
    {CONTROL(oceanCutoffTextBox), &Box::GroupBox6, "", hidden, 154, 58},
    {CONTROL(redPostLevel), &Box::GroupBox6, "Red Channel Level", hidden, 8, 100},
    {CONTROL(postRedText), &Box::GroupBox6, "", hidden, 154, 122},
    {CONTROL(greenPostLevel), &Box::GroupBox6, "Green Channel Level", hidden, 8, 144},
    {CONTROL(postGreenText), &Box::GroupBox6, "", hidden, 154, 166},
    {CONTROL(bluePostLevel), &Box::GroupBox6, "Blue Channel Level", hidden, 8, 188},
    {CONTROL(postBlueText), &Box::GroupBox6, "", hidden, 154, 210},
    {CONTROL(panChannelLabel), &Box::GroupBox6, "Pan Channel Level", hidden, 8, 274},
    {CONTROL(panChannelTextBox), &Box::GroupBox6, "00", hidden, 154, 296},
    {CONTROL(enableOceanTextBox), &Box::GroupBox6, "Change Pixels Less than this Value", hidden, 200, 76},
    {CONTROL(oceanCutoffLevel), &Box::GroupBox6, "", hidden, 336, 98},
    {CONTROL(oceanRedTitle), &Box::GroupBox6, "Red Channel Level", hidden, 200, 124},
    {CONTROL(oceanRedLabel), &Box::GroupBox6, "", hidden, 336, 146},
    {CONTROL(oceanGreenTitle), &Box::GroupBox6, "Green Channel Level", hidden, 200, 168},
    {CONTROL(oceanGreenLabel), &Box::GroupBox6, "", hidden, 336, 190},
    {CONTROL(oceanBlueTitle), &Box::GroupBox6, "Blue Channel Level", hidden, 200, 212},
    {CONTROL(oceanBlueLabel), &Box::GroupBox6, "", hidden, 336, 234},
    {CONTROL(oceanAdjustTextBox), &Box::GroupBox6, "", hidden, 200, 40},
    {CONTROL(ndviScaleFactorCaption), &Box::GroupBox6, "ENHG Scale Factor", hidden, 200, 282},
    {CONTROL(ndviValue), &Box::GroupBox6, "", hidden, 336, 304},
    {CONTROL(xiongScaleFactorLabel), &Box::GroupBox6, "XIONG Scale Factor", hidden, 200, 326},
    {CONTROL(xiongScaleFactorValue), &Box::GroupBox6, "", hidden, 336, 348},
    {CONTROL(rowOffsetLabel), &Box::GroupBox6, "Row", hidden, 200, 394},
    {CONTROL(columnOffsetLabel), &Box::GroupBox6, "Column", hidden, 286, 394},
    {CONTROL(lowerCutoffLabel), &Box::GroupBox6, "Lower Histogram Cutoff", shown, 384, 120},
    {CONTROL(lowerCutoffValue), &Box::GroupBox6, "", shown, 530, 142},
    {CONTROL(upperCutoffLabel), &Box::GroupBox6, "Upper Histogram Cutoff", shown, 384, 168},
    {CONTROL(upperCutoffValue), &Box::GroupBox6, "", shown, 530, 190},
    {CONTROL(lowerLabel), &Box::GroupBox6, "Lower", hidden, 384, 272},
    {CONTROL(upperLabel), &Box::GroupBox6, "Upper", hidden, 476, 272},
    {CONTROL(redCutoff), &Box::GroupBox7, "Red Cutoff", hidden, 8, 40},
    {CONTROL(redCutoffLabel), &Box::GroupBox7, "", shown, 110, 40},
    {CONTROL(blueCutoff), &Box::GroupBox7, "Blue Cutoff", hidden, 156, 40},
    {CONTROL(blueCutoffLabel), &Box::GroupBox7, "", shown, 260, 40},
    {CONTROL(blueValue), &Box::GroupBox7, "Blue Value", hidden, 8, 96},
    {CONTROL(blueValueLabel), &Box::GroupBox7, "", shown, 110, 96},
    {CONTROL(greenAdjust), &Box::GroupBox7, "GreenAdjust", hidden, 156, 96},
    {CONTROL(greenAdjustLabel), &Box::GroupBox7, "", shown, 260, 96},
    {CONTROL(SPOTRedAdjustLabel), &Box::GroupBox8, "Red Adjust", hidden, 8, 36},
    {CONTROL(SPOTRedValue), &Box::GroupBox8, "", hidden, 100, 36},
    {CONTROL(SPOTGreenAdjustLabel), &Box::GroupBox8, "Green Adjust", hidden, 140, 36},
    {CONTROL(SPOTGreenValue), &Box::GroupBox8, "", hidden, 232, 36},
    {CONTROL(SPOTBlueAdjustLabel), &Box::GroupBox8, "Blue Adjust", hidden, 8, 78},
    {CONTROL(SPOTBlueValue), &Box::GroupBox8, "", hidden, 100, 78},
    {CONTROL(SPOTGreenCutoffLabel), &Box::GroupBox8, "Green Cutoff Adjust", hidden, 140, 78},
    {CONTROL(SPOTGreenCutoffValue), &Box::GroupBox8, "", hidden, 240, 78},
    {CONTROL(SPOTGreenCutoffAdjustLabel), &Box::GroupBox8, "Red Cutoff Adjust", hidden, 8, 120},
    {CONTROL(SPOTGreenCutoffAdjustValue), &Box::GroupBox8, "", hidden, 110, 120},
};

// Check boxes and radio buttons share one shape; radio buttons sharing a
// group are exclusive.
template <class T>
struct ChoiceSpec {
  // The field's type decides which class of control is built: createControls derives the class
  // from it, so no separate kind column is needed.
  Slot<T> member;
  const char* name;
  // Null places the control directly on the dialog, as for saveSettingsCheckbox. For radio buttons
  // the group also decides which of them exclude one another, so moving one to another box changes
  // its behaviour and not just its place.
  Slot<TGroupBox> group;
  const char* caption;
  const char* hint;
  // Start state. Among radio buttons of one group at most one row may be checked, because a second
  // would displace the first.
  bool checked;
  bool visible;
  int left, top, width;
};

// ClipTailCheckBox and showHistogramFormCheckBox are the two that start checked, and the full
// reset checks them again rather than clearing them. The four hidden boxes of GroupBox3 pair with
// the hidden combo boxes beside them: laplacianCheckBox ends at 144 + 90 = 234 and
// laplacianComboBox starts at 236, so a move of one calls for a move of the other.
const ChoiceSpec<TCheckBox> checkBoxes[] = {
    {CONTROL(saveSettingsCheckbox), nullptr, "Save Settings Between Runs", "", unchecked, shown, 8, 567, 200},
    {CONTROL(saturationCheckBox), &Box::GroupBox1, "Reduce White  Saturation Level",
     "Check to display Glare Reduction track bars", unchecked, shown, 8, 18, 250},
    {CONTROL(sharpnessCheckBox), &Box::GroupBox2, "Apply Unsharp Filter", "Check to enable Unsharp Filter",
     unchecked, shown, 8, 18, 180},
    {CONTROL(contrastAdjustCheckBox), &Box::GroupBox2, "Apply Contrast Adjust",
     "Check to enable Contrast Adjust", unchecked, shown, 8, 98, 180},
    {CONTROL(laplacianCheckBox), &Box::GroupBox3, "Laplacian1", iterationsHint, unchecked, hidden, 144, 16, 90},
    {CONTROL(laplacianCheckBox2), &Box::GroupBox3, "Laplacian2", iterationsHint, unchecked, hidden, 144, 44, 90},
    {CONTROL(LSQRCheckBox), &Box::GroupBox3, "Iterative", iterationsHint, unchecked, hidden, 144, 72, 90},
    {CONTROL(ThinPlateCheckBox), &Box::GroupBox3, "ThinPlate", iterationsHint, unchecked, hidden, 144, 100, 90},
    {CONTROL(enableRGBCheckBox), &Box::GroupBox4, "Enable Channel Level Adjust",
     "Check this box to enable band adjust track bar (s)", unchecked, shown, 8, 18, 220},
    {CONTROL(lockChannels), &Box::GroupBox4, "Lock RGB Channel Ratios", lockHint, unchecked, hidden, 8, 196, 200},
    {CONTROL(gapFillThresholdCheckBox), &Box::GroupBox4, "Gap Fill Threshold", "", unchecked, hidden, 8, 232, 160},
    {CONTROL(contrastStretchCheckBox), &Box::GroupBox4, "Contrast Stretch", "", unchecked, shown, 8, 300, 160},
    {CONTROL(HistogramStretchCheckBox), &Box::GroupBox4, "Histogram Stretch", "", unchecked, shown, 8, 324, 160},
    {CONTROL(intensityBandCheckBox), &Box::GroupBox4, "Intensity Band", "", unchecked, hidden, 8, 348, 160},
    {CONTROL(blockOceanPixelsCheckBox), &Box::GroupBox6, "Change Bright Pixels",
     "Change bright pixels below the cutoff", unchecked, shown, 8, 16, 185},
    {CONTROL(enablePostCheckBox), &Box::GroupBox6, "Enable Channel Level Adjust",
     "Enables the pan sharpenened band color adjust track bars", unchecked, shown, 8, 80, 192},
    {CONTROL(postLockChannels), &Box::GroupBox6, "Lock RGB Channel Ratios", lockHint, unchecked, hidden, 8, 232, 185},
    {CONTROL(enableOceanAdjustCheckBox), &Box::GroupBox6, "Change Dark Pixels",
     "Change dark pixels above the cutoff", unchecked, shown, 200, 16, 180},
    {CONTROL(oceanLockCheckBox), &Box::GroupBox6, "Lock RGB Channel Ratios",
     "Lock channels so they track proportionaltely", unchecked, hidden, 200, 258, 180},
    {CONTROL(panChannelCheckBox), &Box::GroupBox6, "Enable Pan File Adjust",
     "Enables the panchromatic band grayscale level adjust track bars", unchecked, shown, 8, 254, 185},
    {CONTROL(mergeIntensityCheckBox), &Box::GroupBox6, "Merge Intensity Array", "", unchecked, shown, 8, 318, 185},
    {CONTROL(interpolateIntensityCheckBox), &Box::GroupBox6, "Interpolate Intensity Array", "", unchecked, shown,
     8, 340, 185},
    {CONTROL(ClipTailCheckBox), &Box::GroupBox6, "Clip Tail", "", checked, shown, 384, 96, 185},
    {CONTROL(showHistogramFormCheckBox), &Box::GroupBox6, "Show Histogram Form", "", checked, shown, 384, 220, 185},
    {CONTROL(removeHighlightsCheckBox), &Box::GroupBox6, "Remove Highlights", "", unchecked, shown, 384, 244, 185},
    {CONTROL(VICheckBox), &Box::GroupBox6, "Save VI Data to File", "Used for Manual ENHG Processing", unchecked,
     hidden, 8, 388, 185},
    {CONTROL(ArrayOffsetsCheckBox), &Box::GroupBox6, "Array Offsets", "", unchecked, shown, 200, 370, 180},
    {CONTROL(bitShiftCheckBoxa), &Box::GroupBox6, "Bit Shift Enable", "16-bit Bit Shift", unchecked,
     shown, 384, 300, 130},
    {CONTROL(ASTERAdjustCheckBox), &Box::GroupBox7, "ASTER Adjust Check Box",
     "Enables the ASTER color adjustment track bars", unchecked, shown, 8, 18, 200},
    {CONTROL(SPOTCheckBox), &Box::GroupBox8, "SPOTCheckBox", "Enables the SPOT color adjustment track bars",
     unchecked, shown, 8, 16, 120},
    {CONTROL(redCheckBox), &Box::GroupBox8, "Ocean Correct", "", unchecked, hidden, 140, 16, 120},
};

// Two independent sets: five interpolation choices in GroupBox3, starting on Bicubic, and three
// histogram choices in GroupBox6, starting on nonlinearHistogramAdjustButton. A new interpolation
// button must also join the test in resetAllDefaults, which checks Bicubic when it finds none of
// the five checked.
const ChoiceSpec<TRadioButton> radioButtons[] = {
    {CONTROL(Bicubic), &Box::GroupBox3, "Bucubic/Laplacian", "", checked, shown, 8, 16, 130},
    {CONTROL(Offset), &Box::GroupBox3, "Nearest Neighbor", interpolationHint, unchecked, shown, 8, 38, 130},
    {CONTROL(Laplacian), &Box::GroupBox3, "Laplacian", interpolationHint, unchecked, shown, 8, 60, 130},
    {CONTROL(LSQR), &Box::GroupBox3, "Iterative", interpolationHint, unchecked, shown, 8, 82, 130},
    {CONTROL(bilinearRadioButton), &Box::GroupBox3, "Bilinear", interpolationHint, unchecked, shown, 8, 104, 130},
    {CONTROL(nonlinearHistogramAdjustButton), &Box::GroupBox6, "Nonlinear Histogram Adjust", histogramHint, checked,
     shown, 384, 16, 190},
    {CONTROL(linearHistogramAdjustButton), &Box::GroupBox6, "Linear Histogram Adjust", histogramHint, unchecked,
     shown, 384, 34, 190},
    {CONTROL(noHistogramAdjustButton), &Box::GroupBox6, "No Histogram Adjust", histogramHint, unchecked, shown,
     384, 52, 190},
};

// Both ends are included, so numbers(1, 8) gives eight items, "1" to "8". When from is greater
// than to, the result is empty.
std::vector<std::string> numbers(int from, int to) {
  std::vector<std::string> items;
  for (int i = from; i <= to; ++i) items.push_back(std::to_string(i));
  return items;
}

// The first list is taken by value, so it can be extended in place and returned while the caller's
// own list stays as it was. Order is kept and duplicates are not removed.
std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// "-60", "-40", "-30", "-20", -16 .. 16, "20", "30", "40", "60".
std::vector<std::string> offsetItems() {
  // The inner call puts the four low values before the 33 from -16 to 16, and the outer one adds
  // four more, making 41 items in ascending order. The range supplies the "0" that both offset
  // boxes start with.
  return joined(joined({"-60", "-40", "-30", "-20"}, numbers(-16, 16)), {"20", "30", "40", "60"});
}

// Unlike the other rows, this one owns its items as strings, because some lists are computed by
// numbers and joined instead of being written out.
struct ComboBoxSpec {
  Slot<TComboBox> member;
  const char* name;
  Slot<TGroupBox> group;
  std::vector<std::string> items;
  // The text shown at the start, given as a string and not as an index into items. Each row uses a
  // value that is in its own list, so keep the two in step when a list is edited.
  const char* text;
  bool visible;
  int left, top, width;
};

// The table is built on the first call and kept for the rest of the program, so the list helpers
// do not run during static initialisation and the returned reference stays valid. As an example of
// a computed list, intensityArrayComboBox gets 0 to 10 followed by 20, 40, 100 and 200, which is
// 15 items.
const std::vector<ComboBoxSpec>& comboBoxes() {
  static const std::vector<ComboBoxSpec> table = {
      {CONTROL(laplacianComboBox), &Box::GroupBox3, {"0", "10", "20", "40", "100", "200", "500", "1000"}, "10",
       hidden, 236, 14, 58},
      {CONTROL(laplacianComboBox2), &Box::GroupBox3,
       {"0", "10", "20", "40", "80", "100", "200", "500", "1000"}, "10", hidden, 236, 42, 58},
      {CONTROL(LSQRComboBox), &Box::GroupBox3, {"10", "20", "40", "80", "100", "200", "400", "1000"}, "10",
       hidden, 236, 70, 58},
      {CONTROL(ThinPlateComboBox), &Box::GroupBox3,
       {"0", "4", "8", "10", "12", "16", "20", "40", "80", "100", "1000"}, "0", hidden, 236, 98, 58},
      {CONTROL(intensityArrayComboBox), &Box::GroupBox6, joined(numbers(0, 10), {"20", "40", "100", "200"}),
       "0", shown, 28, 360, 50},
      {CONTROL(sigmaDivideComboBox), &Box::GroupBox6, numbers(1, 8), "1", hidden, 424, 268, 44},
      {CONTROL(removeHighlightsComboBox), &Box::GroupBox6, numbers(1, 8), "1", hidden, 516, 268, 44},
      {CONTROL(rowOffsetComboBox), &Box::GroupBox6, offsetItems(), "0", hidden, 228, 390, 52},
      {CONTROL(columnOffsetComboBox), &Box::GroupBox6, offsetItems(), "0", hidden, 340, 390, 52},
      {CONTROL(bitShiftComboBox), &Box::GroupBox6, numbers(0, 8), "0", shown, 516, 300, 44},
  };
  return table;
}

#undef CONTROL

}  // namespace

// Builds the controls table by table and stores each in its field. Group boxes must come first,
// since the later loops read those fields to find a parent, and the buttons come last because that
// part also restyles processLabel from the label table. It is meant to run once per dialog: a
// second call would build a second set and point the fields at that one.
void TimageProcessingInputBox::createControls() {
  // Turns a row's group into the parent control: the group box held in that field, or the dialog
  // itself when the group is null. The cast gives both branches a common pointer type.
  auto parentOf = [this](Slot<TGroupBox> group) -> TWinControl* {
    return group ? static_cast<TWinControl*>(this->*group) : this;
  };

  for (const auto& g : groupBoxes) {
    // The name is passed to the constructor along with the parent, and it is the name by which
    // runReset later looks a control up.
    auto* box = new TGroupBox(this, g.name);
    box->setCaption(g.caption);
    box->setBounds(g.left, g.top, g.width, g.height);
    box->setVisible(false);  // the commands show the groups that apply
    // From here on parentOf can return this box. A group used by a later table but absent from
    // groupBoxes would not have its field set here.
    this->*g.member = box;
  }
  for (const auto& t : trackBars) {
    auto* bar = new TTrackBar(parentOf(t.group), t.name);
    bar->setOrientation(trHorizontal);
    bar->Frequency = 1;
    // The range is set before the position so that the position is judged against the row's own
    // limits. contrastAdjustTrackBar, for example, starts at 980 in a range of 980 to 1080.
    bar->setRange(t.min, t.max);
    bar->setPosition(t.position);
    bar->setHint(t.hint);
    bar->setBounds(t.left, t.top, t.width, 28);
    bar->setVisible(t.visible);
    this->*t.member = bar;
  }
  for (const auto& l : labels) {
    auto* label = new TLabel(parentOf(l.group), l.name);
    // The width of 40 is provisional. The caption has to follow, because setting these bounds
    // after it would cut a longer title back to 40.
    label->setBounds(l.left, l.top, 40, 16);
    label->setCaption(l.caption);  // sized to its text
    label->setVisible(l.visible);
    this->*l.member = label;
  }
  // One generic lambda serves both choice tables. Taking the table by reference keeps it an array
  // of known length, which the range-based loop needs.
  auto create = [&](auto& table) {
    for (const auto& c : table) {
      using Control = std::remove_pointer_t<std::remove_reference_t<decltype(this->*c.member)>>;
      // For a check box row the decltype above gives TCheckBox*&; removing the reference and then
      // the pointer leaves TCheckBox, the class to construct. Radio button rows give TRadioButton
      // in the same way.
      auto* control = new Control(parentOf(c.group), c.name);
      control->setChecked(c.checked);
      control->setCaption(c.caption);
      control->setHint(c.hint);
      control->setBounds(c.left, c.top, c.width, 18);
      control->setVisible(c.visible);
      // The field is filled only after the setters have run, so while they run it does not yet
      // point to this control. The other loops keep the same order.
      this->*c.member = control;
    }
  };
  create(checkBoxes);
  create(radioButtons);
  for (const auto& c : comboBoxes()) {
    auto* combo = new TComboBox(parentOf(c.group), c.name);
    // With csDropDown the edit part also accepts typing, so code that reads a combo box cannot
    // assume that the text is one of the listed items.
    combo->setStyle(csDropDown);
    for (const auto& item : c.items) combo->Items()->Add(item);
    // Sets the visible text directly, as the resets do, so no position in the list has to be
    // known.
    combo->setText(c.text);
    combo->setBounds(c.left, c.top, c.width, 21);
    combo->setVisible(c.visible);
    this->*c.member = combo;
  }

  // The two buttons are built by hand, as there is no table for their kind. Both sit directly on
  // the dialog, below GroupBox3, which ends at 360 + 129 = 489.
  Button1 = new TButton(this, "Button1");
  Button1->setCaption("PROCESS IMAGE");
  Button1->Font()->Color = clRed;
  Button1->Font()->Bold = true;
  Button1->Font()->Size = 10;
  // Called once after the last of the three font edits, which go to the font object and not
  // through a setter of the button.
  Button1->fontChanged();
  Button1->setBounds(8, 500, 180, 33);
  // This field was filled by the label loop, so these lines cannot move above it.
  processLabel->Font()->Color = clRed;
  processLabel->Font()->Bold = true;
  processLabel->fontChanged();
  // On two lines beside the button, clear of the level group at its right.
  processLabel->setWordWrap(true);
  // These bounds replace the ones from the label table, so a new place has to be entered here to
  // take effect. They come last because the label otherwise sizes itself to its text. The right
  // edge is 196 + 110 = 306, short of GroupBox4 at 312, and the height of 33 equals that of the
  // button.
  processLabel->setBounds(196, 500, 110, 33);

  Button5 = new TButton(this, "Button5");
  Button5->setCaption("Restore All Defaults");
  // Fits between its neighbours: the process button ends at 500 + 33 = 533, this one spans 538 to
  // 563, and saveSettingsCheckbox starts at 567.
  Button5->setBounds(8, 538, 150, 25);
}
