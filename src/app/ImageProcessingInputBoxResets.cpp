// The four resets of the options dialog as one table: each row names controls
// and says what each reset does to them. The full reset, which commands run
// at their end, puts back the values a fresh start shows. Rows run in order, one pass, through
// the controls' own setters, so their side effects happen as for a person:
// a track bar that really moves writes its value label (and may show it), a
// box whose state really changes shows or hides what it governs. Hiding comes
// after the row's value so that a label a change has just shown ends hidden.
#include <stdexcept>
#include <string>
#include <vector>

#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"

namespace {

enum class Op { Keep, Check, Uncheck, CheckThenUncheck, Position, Minimum, Caption, Text };

struct Cell {
  Op op = Op::Keep;
  int value = 0;
  const char* text = nullptr;
  bool hide = false;
  constexpr Cell hidden() const {
    Cell c = *this;
    c.hide = true;
    return c;
  }
};

constexpr Cell keep{};
constexpr Cell hide = keep.hidden();
constexpr Cell checked{Op::Check};
constexpr Cell unchecked{Op::Uncheck};
constexpr Cell checkThenUncheck{Op::CheckThenUncheck};
constexpr Cell minimum{Op::Minimum};  // bottom of the track bar's range
constexpr Cell at(int position) { return {Op::Position, position}; }
constexpr Cell caption(const char* text) { return {Op::Caption, 0, text}; }
constexpr Cell text(const char* text) { return {Op::Text, 0, text}; }

enum Column { gray, all, colour, levels };

// A position goes to the row's track bars, a check state to its boxes and
// radio buttons; hiding goes to every control of the row.
struct Row {
  std::vector<const char*> controls;
  Cell cells[4];  // gray, all, colour, levels
};

const std::vector<Row>& resetTable() {
  static const std::vector<Row> rows = {
      // Input channels and glare reduction.
      {{"redChannelTrackBar"}, {at(0).hidden(), at(0).hidden(), at(0).hidden(), at(0)}},
      {{"greenChannelTrackBar", "blueChannelTrackBar"},
       {at(0).hidden(), at(0).hidden(), at(0).hidden(), at(0).hidden()}},
      {{"redChannelLabel"},
       {caption("Grayscale Level").hidden(), caption("Red Channel Level").hidden(),
        caption("Red Channel Level").hidden(), keep}},
      {{"greenChannelLabel", "blueChannelLabel", "redChannelLevel", "greenChannelLevel", "blueChannelLevel"},
       {hide, hide, hide, hide}},
      {{"lockChannels"}, {unchecked.hidden(), unchecked.hidden(), hide, unchecked.hidden()}},
      {{"enableRGBCheckBox", "saturationCheckBox"}, {unchecked, unchecked, unchecked, unchecked}},
      {{"clippingLevelTrackBar2"}, {at(255), at(255), at(0), at(255)}},
      {{"clippingLevel21"}, {hide, hide, hide, keep}},
      {{"desaturationTrackBar"}, {at(0), at(0), at(0), at(0)}},
      {{"gapFillThresholdCheckBox"}, {unchecked, unchecked, unchecked, keep}},
      {{"gapFillThresholdTrackBar"}, {at(30), at(4).hidden(), at(4).hidden(), keep}},
      {{"gapFillThresholdLevel"}, {keep, hide, hide, keep}},
      {{"contrastStretchCheckBox", "HistogramStretchCheckBox"}, {unchecked, unchecked, keep, keep}},

      // Haze and contrast.
      {{"sharpnessCheckBox", "contrastAdjustCheckBox"}, {unchecked, unchecked, unchecked, keep}},
      {{"sharpnessTrackBar", "contrastAdjustTrackBar"}, {minimum, minimum.hidden(), minimum.hidden(), keep}},
      {{"sharpnessLevelTextBox", "contrastLevelTextBox"}, {keep, hide, hide, keep}},

      // Interpolation method. The bilinear button is left alone; when none of
      // the group is checked afterwards, the full reset checks Bicubic.
      {{"Bicubic", "Offset", "Laplacian", "LSQR"}, {keep, unchecked, keep, keep}},
      {{"laplacianCheckBox", "laplacianCheckBox2", "LSQRCheckBox", "ThinPlateCheckBox"},
       {keep, unchecked, keep, keep}},
      {{"laplacianComboBox"}, {keep, text("10").hidden(), keep, keep}},
      {{"laplacianComboBox2"}, {keep, text("10"), keep, keep}},
      {{"ThinPlateComboBox"}, {keep, text("0").hidden(), keep, keep}},
      {{"LSQRComboBox"}, {keep, hide, keep, keep}},

      // Pan-sharpening pre-processing. "Remove Highlights" is checked and then
      // unchecked; its flag and combo boxes are put back in step below.
      {{"blockOceanPixelsCheckBox", "enablePostCheckBox", "panChannelCheckBox"},
       {keep, unchecked, unchecked, keep}},
      {{"removeHighlightsCheckBox"}, {keep, checkThenUncheck, checkThenUncheck, keep}},
      {{"enableOceanAdjustCheckBox", "mergeIntensityCheckBox", "interpolateIntensityCheckBox"},
       {unchecked, unchecked, unchecked, keep}},
      {{"postLockChannels"}, {keep, unchecked.hidden(), hide, keep}},
      {{"oceanLockCheckBox"}, {keep, unchecked, keep, keep}},
      {{"postRedTrackBar", "postGreenTrackBar", "postBlueTrackBar", "redPostLevel", "greenPostLevel",
        "bluePostLevel", "postRedText", "postGreenText", "postBlueText"},
       {keep, at(0).hidden(), at(0).hidden(), keep}},
      {{"oceanRedTrackBar", "oceanGreenTrackBar", "oceanBlueTrackBar", "oceanRedTitle", "oceanGreenTitle",
        "oceanBlueTitle", "oceanRedLabel", "oceanGreenLabel", "oceanBlueLabel"},
       {keep, at(0).hidden(), at(0).hidden(), keep}},
      {{"oceanCutoffTrackBar", "oceanCutoffValue", "oceanCutoffTextBox", "oceanAdjustTextBox"},
       {keep, at(0).hidden(), at(0).hidden(), keep}},
      {{"oceanAdjustTrackBar", "enableOceanTextBox", "oceanCutoffLevel"},
       {keep, at(0).hidden(), at(0).hidden(), keep}},
      {{"panChannelTrackBar"}, {hide, at(0).hidden(), at(0).hidden(), keep}},
      {{"panChannelLabel", "panChannelTextBox"}, {hide, hide, hide, keep}},
      {{"nonlinearHistogramAdjustButton", "ClipTailCheckBox", "showHistogramFormCheckBox"},
       {keep, checked, checked, keep}},
      {{"lowerCutoffTrackBar"}, {keep, at(0), at(1), keep}},
      {{"upperCutoffTrackBar"}, {keep, at(255), at(255), keep}},
      {{"ndviTrackBar"}, {keep, at(100).hidden(), keep, keep}},
      {{"ndviValue", "ndviScaleFactorCaption"}, {keep, hide, keep, keep}},
      {{"xiongTrackBar"}, {keep, at(30), keep, keep}},
      {{"removeHighlightsComboBox", "sigmaDivideComboBox"}, {keep, text("1").hidden(), text("1").hidden(), keep}},
      {{"lowerLabel", "upperLabel"}, {keep, hide, hide, keep}},
      {{"ArrayOffsetsCheckBox"}, {keep, unchecked, keep, keep}},
      {{"bitShiftCheckBoxa"}, {keep, unchecked, keep, keep}},
      {{"bitShiftComboBox"}, {keep, text("0"), keep, keep}},
      {{"rowOffsetComboBox", "columnOffsetComboBox"}, {keep, text("0").hidden(), keep, keep}},
      {{"rowOffsetLabel", "columnOffsetLabel"}, {keep, hide, keep, keep}},

      // ASTER and SPOT adjustment, and the keep-settings box. The grayscale
      // reset checks the SPOT box before unchecking it, so its controls end hidden.
      {{"ASTERAdjustCheckBox"}, {unchecked, unchecked, keep, keep}},
      {{"redCutoffTrackBar"}, {at(80).hidden(), at(80).hidden(), keep, keep}},
      {{"blueCutoffTrackBar"}, {at(30).hidden(), at(30).hidden(), keep, keep}},
      {{"blueValueTrackBar"}, {at(25).hidden(), at(25).hidden(), keep, keep}},
      {{"greenAdjustTrackBar"}, {at(5).hidden(), at(5).hidden(), keep, keep}},
      {{"redCutoff", "blueCutoff", "blueValue", "greenAdjust", "redCutoffLabel", "blueCutoffLabel",
        "blueValueLabel", "greenAdjustLabel"},
       {hide, hide, keep, keep}},
      {{"SPOTCheckBox"}, {checkThenUncheck, unchecked, keep, keep}},
      {{"SPOTRedAdjustTrackBar", "SPOTGreenAdjustTrackBar", "SPOTBlueAdjustTrackBar", "SPOTBlueCutoffTrackBar",
        "SPOTBlueCutoffAdjustTrackBar"},
       {keep, at(0), at(0).hidden(), keep}},
      {{"SPOTRedAdjustLabel", "SPOTGreenAdjustLabel", "SPOTBlueAdjustLabel", "SPOTGreenCutoffLabel",
        "SPOTGreenCutoffAdjustLabel", "SPOTRedValue", "SPOTGreenValue", "SPOTBlueValue", "SPOTGreenCutoffValue",
        "SPOTGreenCutoffAdjustValue"},
       {keep, hide, hide, keep}},
      {{"saveSettingsCheckbox"}, {keep, unchecked, unchecked, keep}},
  };
  return rows;
}

void setCheckState(TControl* control, bool on) {
  if (auto* box = dynamic_cast<TCheckBox*>(control)) box->setChecked(on);
  if (auto* button = dynamic_cast<TRadioButton*>(control)) button->setChecked(on);
}

void apply(TControl* control, const Cell& cell) {
  auto* bar = dynamic_cast<TTrackBar*>(control);
  switch (cell.op) {
    case Op::Keep:
      break;
    case Op::Check:
      setCheckState(control, true);
      break;
    case Op::Uncheck:
      setCheckState(control, false);
      break;
    case Op::CheckThenUncheck:
      setCheckState(control, true);
      setCheckState(control, false);
      break;
    case Op::Position:
      if (bar) bar->setPosition(cell.value);
      break;
    case Op::Minimum:
      if (bar) bar->setPosition(bar->Min());
      break;
    case Op::Caption:
      control->setCaption(cell.text);
      break;
    case Op::Text:
      if (auto* combo = dynamic_cast<TComboBox*>(control)) combo->setText(cell.text);
      break;
  }
  if (cell.hide) control->setVisible(false);
}

}  // namespace

void TimageProcessingInputBox::runReset(int column) {
  for (const Row& row : resetTable()) {
    const Cell& cell = row.cells[column];
    for (const char* name : row.controls) {
      auto* control = find<TControl>(name);
      if (!control) throw std::logic_error(std::string("options dialog has no control ") + name);
      apply(control, cell);
    }
  }
}

void TimageProcessingInputBox::resetGrayscaleDefaults() {
  runReset(gray);
  colorMode = false;
}

void TimageProcessingInputBox::resetAllDefaults() {
  runReset(all);
  // With no method chosen the pan sharpening interpolates bicubically: the
  // group says so rather than show no choice.
  if (!Bicubic->Checked() && !Offset->Checked() && !Laplacian->Checked() && !LSQR->Checked() &&
      !bilinearRadioButton->Checked())
    Bicubic->setChecked(true);
  colorMode = true;
  gapFillChannelMode = false;
  thinPlateIterations = 0;
  highlightControlsShown = false;
  rowOffset = 0;
  columnOffset = 0;
  for (TCheckBox* box : {MainWindow->imageProcessingCheck, MainWindow->generateBandImages}) {
    box->setChecked(false);
    box->setVisible(false);
  }
  MainWindow->elevationLabel->setVisible(false);
  MainWindow->elevationTextBox->setVisible(false);
}

void TimageProcessingInputBox::resetColorDefaults() {
  runReset(colour);
  colorMode = true;
  highlightControlsShown = false;
}

void TimageProcessingInputBox::resetChannelLevels() { runReset(levels); }

void TimageProcessingInputBox::resetModes() {
  colorMode = true;
  gapFillChannelMode = false;
  highlightControlsShown = false;
  restoreGrayscaleDefaults = false;
  if (saveSettingsCheckbox->Checked()) return;
  rowOffset = columnOffset = 0;
  thinPlateIterations = lsqrIterations = laplacianIterations = 0;
}
