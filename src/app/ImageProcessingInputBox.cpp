// Behaviour of the options dialog: value labels, the controls each box shows,
// the locked channel trios, the interpolation and histogram choices, the
// validated combo boxes, the iteration getters and PROCESS IMAGE.
#include "app/ImageProcessingInputBox.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <vector>

#include "app/MainWindow.h"
#include "platform/TextConversions.h"
#include "platform/TypedWholeNumbers.h"

// Turns clicks, mouse moves and track bar changes into what a modal options form shows, ticks and
// stores for the commands that read it. The constructor creates the controls and then attaches
// their behaviour in passes; the label pass has to precede the trio pass, which wraps the change
// handlers it finds. followers_ pairs boxes with the controls they reveal, and serves both the
// single events and showChosenOptions, which works the layout out afresh. Typed numbers are parsed
// by parseInteger in the change handlers and getters, and are held to the ranges in numberBoxes
// when PROCESS IMAGE or the close box is used.
TimageProcessingInputBox* imageProcessingInputBox = nullptr;

namespace {

void showAll(const std::vector<TControl*>& controls, bool shown) {
  for (TControl* control : controls) control->setVisible(shown);
}

// The whole text as a 32-bit integer, with at most one leading minus sign.
bool parseInteger(const std::string& text, int32_t& value) {
  // from_chars would refuse an empty range as well; this settles it before any character is looked
  // at.
  if (text.empty()) return false;
  // This lets a minus through at any place, so "--5" and "5-3" pass here and are refused by the
  // parse below. A plus sign, a space or a decimal point ends it at once.
  for (char c : text)
    if ((c < '0' || c > '9') && c != '-') return false;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  // Both tests are needed. "2147483648" gives a range error, while "5-3" parses as 5 without error
  // but stops at the second minus, short of the end. In that last case value has already been
  // written, so a caller should use it only after a true result.
  return error == std::errc() && stop == end;
}

}  // namespace

TimageProcessingInputBox::TimageProcessingInputBox(TComponent* owner)
    : TForm(owner, "imageProcessingInputBox") {
  setCaption("Image Processing Input Box");
  // The close box skips PROCESS IMAGE's checks; the command goes on in the same way.
  ClosingGoesOn = true;
  setBounds(100, 60, 1202, 627);
  // Commands show only the groups that apply: the window keeps to them.
  AutoSize = true;
  // Has to come first: the control pointers have no value until then, and the passes below
  // dereference them.
  createControls();
  bindValueLabels();
  bindShowHideBoxes();
  // Has to follow bindValueLabels. It keeps the change handler each bar already has and calls it
  // from its own; in the other order the label handler would replace the locking for the input
  // channel bars.
  bindLockedTrios();
  bindValidatedComboBoxes();
  bindHandlers();
  // Works from the ticks and flags as they stand, so the layout comes out right without a click on
  // any of the boxes.
  OnDesignRestored = [this](TObject*) { showChosenOptions(); };
  // When a number is refused its message has been shown by the time canClose turns false, and the
  // window stays open with the text still there to correct.
  OnCloseQuery = [this](TObject*, bool& canClose) { canClose = !refusesTypedNumber(); };
}

void TimageProcessingInputBox::bindValueLabels() {
  struct ValueLabel {
    TTrackBar* bar;
    TLabel* label;
    double scale;     // 1 writes the plain position
    bool showsLabel;  // the change also makes the label visible
  };
  const ValueLabel valueLabels[] = {
      {clippingLevelTrackBar2, clippingLevel21, 1, false},
      {desaturationTrackBar, desaturationLevel, 1, false},
      {sharpnessTrackBar, sharpnessLevelTextBox, 1, false},
      {contrastAdjustTrackBar, contrastLevelTextBox, 1, false},
      {redChannelTrackBar, redChannelLevel, 1, true},
      {greenChannelTrackBar, greenChannelLevel, 1, true},
      {blueChannelTrackBar, blueChannelLevel, 1, true},
      {gapFillThresholdTrackBar, gapFillThresholdLevel, 1, false},
      {oceanCutoffTrackBar, oceanCutoffTextBox, 1, false},
      {postRedTrackBar, postRedText, 1, false},
      {postGreenTrackBar, postGreenText, 1, false},
      {postBlueTrackBar, postBlueText, 1, false},
      {oceanAdjustTrackBar, oceanCutoffLevel, 1, true},
      {oceanRedTrackBar, oceanRedLabel, 1, false},
      {oceanGreenTrackBar, oceanGreenLabel, 1, false},
      {oceanBlueTrackBar, oceanBlueLabel, 1, false},
      {panChannelTrackBar, panChannelTextBox, 1, true},
      {lowerCutoffTrackBar, lowerCutoffValue, 1, false},
      {upperCutoffTrackBar, upperCutoffValue, 1, false},
      {ndviTrackBar, ndviValue, 0.005, false},
      {xiongTrackBar, xiongScaleFactorValue, 0.01, false},
      {redCutoffTrackBar, redCutoffLabel, 1, false},
      {blueCutoffTrackBar, blueCutoffLabel, 1, false},
      {blueValueTrackBar, blueValueLabel, 1, false},
      {greenAdjustTrackBar, greenAdjustLabel, 1, false},
      {SPOTRedAdjustTrackBar, SPOTRedValue, 1, false},
      {SPOTGreenAdjustTrackBar, SPOTGreenValue, 1, false},
      {SPOTBlueAdjustTrackBar, SPOTBlueValue, 1, false},
      {SPOTBlueCutoffTrackBar, SPOTGreenCutoffValue, 1, false},
      {SPOTBlueCutoffAdjustTrackBar, SPOTGreenCutoffAdjustValue, 1, false},
  };
  for (const ValueLabel& v : valueLabels) {
    // The scale is copied into the callback because the table is local and gone once this method
    // returns. With 0.005 a position of 150 is written as 0.75; with 1 the position is written as
    // a whole number, without passing through floating point.
    v.bar->setValueLabel(v.label, [scale = v.scale](int position) {
      return scale == 1 ? IntToStr(position) : FloatToStr(position * scale);
    });
    // For the three input channel bars this handler is later wrapped by bindLockedTrios. Their
    // level labels depend on it to appear, since enableRGBCheckBoxMouseMove hides those labels but
    // does not show them again.
    if (v.showsLabel) v.bar->OnChange = [label = v.label](TObject*) { label->setVisible(true); };
  }
}

void TimageProcessingInputBox::bindShowHideBoxes() {
  // Listed once because two boxes reveal these ten controls: enablePostCheckBox as they are, and
  // blockOceanPixelsCheckBox together with the cutoff controls added below.
  const std::vector<TControl*> brightTrio = {postRedTrackBar, postGreenTrackBar, postBlueTrackBar,
                                             redPostLevel,    greenPostLevel,    bluePostLevel,
                                             postRedText,     postGreenText,     postBlueText,
                                             postLockChannels};
  std::vector<TControl*> brightTrioAndCutoff = brightTrio;
  brightTrioAndCutoff.insert(brightTrioAndCutoff.end(),
                             {oceanCutoffTrackBar, oceanCutoffValue, oceanCutoffTextBox});

  // These boxes show their controls exactly while checked.
  followers_ = {
      {saturationCheckBox,
       {clippingLevelTrackBar2, clippingLevel21, clippingLabel2, desaturationTrackBar, desaturationLevel}},
      {sharpnessCheckBox, {sharpnessTrackBar, sharpnessLevelTextBox}},
      {contrastAdjustCheckBox, {contrastAdjustTrackBar, contrastLevelTextBox}},
      {gapFillThresholdCheckBox, {gapFillThresholdTrackBar, gapFillThresholdLevel}},
      {ThinPlateCheckBox, {ThinPlateComboBox}},
      {LSQRCheckBox, {LSQRComboBox}},
      {ClipTailCheckBox,
       {lowerCutoffTrackBar, upperCutoffTrackBar, lowerCutoffLabel, upperCutoffLabel, lowerCutoffValue,
        upperCutoffValue}},
      {ASTERAdjustCheckBox,
       {redCutoffTrackBar, blueCutoffTrackBar, blueValueTrackBar, greenAdjustTrackBar, redCutoff, blueCutoff,
        blueValue, greenAdjust, redCutoffLabel, blueCutoffLabel, blueValueLabel, greenAdjustLabel}},
      {SPOTCheckBox,
       {SPOTRedAdjustTrackBar, SPOTGreenAdjustTrackBar, SPOTBlueAdjustTrackBar, SPOTBlueCutoffTrackBar,
        SPOTBlueCutoffAdjustTrackBar, SPOTRedAdjustLabel, SPOTGreenAdjustLabel, SPOTBlueAdjustLabel,
        SPOTGreenCutoffLabel, SPOTGreenCutoffAdjustLabel, SPOTRedValue, SPOTGreenValue, SPOTBlueValue,
        SPOTGreenCutoffValue, SPOTGreenCutoffAdjustValue, redCheckBox}},
      {enablePostCheckBox, brightTrio},
      {blockOceanPixelsCheckBox, brightTrioAndCutoff},
      {enableOceanAdjustCheckBox,
       {oceanRedTrackBar, oceanGreenTrackBar, oceanBlueTrackBar, oceanRedTitle, oceanGreenTitle, oceanBlueTitle,
        oceanRedLabel, oceanGreenLabel, oceanBlueLabel, oceanAdjustTrackBar, enableOceanTextBox,
        oceanLockCheckBox}},
  };
  // The lambda holds its own copy of the entry. A reference into followers_ would dangle if the
  // push_back at the end of this method moved the vector's storage.
  for (const Followers& f : followers_)
    f.box->OnClick = [f](TObject*) { showAll(f.controls, f.box->Checked()); };

  // The pan box acts when the mouse moves over it, not on a click.
  const Followers pan = {panChannelCheckBox, {panChannelTrackBar, panChannelTextBox, panChannelLabel}};
  panChannelCheckBox->OnMouseMove = [pan](TObject*, TShiftState, int, int) {
    showAll(pan.controls, pan.box->Checked());
  };
  // Added after the loop above, so the pan box gets no click handler but is still covered by
  // showChosenOptions.
  followers_.push_back(pan);
}

// Rebuilds visibility from the ticks in dependency order: the interpolation buttons decide which
// option boxes show, and those boxes then decide which lists show. No tick is changed here.
void TimageProcessingInputBox::showChosenOptions() {
  const bool iterative = Laplacian->Checked() || LSQR->Checked();
  // Has to run before the followers_ loop, which asks whether ThinPlateCheckBox and LSQRCheckBox
  // are visible.
  showAll({laplacianCheckBox, laplacianCheckBox2, ThinPlateCheckBox}, iterative);
  LSQRCheckBox->setVisible(LSQR->Checked());
  laplacianComboBox->setVisible(iterative && laplacianCheckBox->Checked());
  laplacianComboBox2->setVisible(iterative && laplacianCheckBox2->Checked());
  // A tick on a hidden box does not count. With Offset chosen, ThinPlateCheckBox has just been
  // hidden, so its list is hidden too even if the box is still ticked.
  for (const Followers& f : followers_) showAll(f.controls, f.box->Visible() && f.box->Checked());
  // These follow the stored flag rather than the tick of removeHighlightsCheckBox, in keeping with
  // that box's click handler.
  showAll({removeHighlightsComboBox, sigmaDivideComboBox, lowerLabel, upperLabel}, highlightControlsShown);
  showAll({rowOffsetComboBox, columnOffsetComboBox, rowOffsetLabel, columnOffsetLabel},
          ArrayOffsetsCheckBox->Checked());
  if (interpolateIntensityCheckBox->Checked()) intensityArrayComboBox->setVisible(true);
}

void TimageProcessingInputBox::bindLockedTrios() {
  inputChannelTrio.bars[0] = redChannelTrackBar;
  inputChannelTrio.bars[1] = greenChannelTrackBar;
  inputChannelTrio.bars[2] = blueChannelTrackBar;
  inputChannelTrio.lock = lockChannels;
  brightPixelTrio.bars[0] = postRedTrackBar;
  brightPixelTrio.bars[1] = postGreenTrackBar;
  brightPixelTrio.bars[2] = postBlueTrackBar;
  brightPixelTrio.lock = postLockChannels;
  darkPixelTrio.bars[0] = oceanRedTrackBar;
  darkPixelTrio.bars[1] = oceanGreenTrackBar;
  darkPixelTrio.bars[2] = oceanBlueTrackBar;
  darkPixelTrio.lock = oceanLockCheckBox;

  // The callbacks below keep these pointers to members of the form, so the trios have to stay
  // where they are for as long as the bars can raise events.
  for (LockedTrio* trio : {&inputChannelTrio, &brightPixelTrio, &darkPixelTrio}) {
    for (int i = 0; i < 3; ++i) {
      TTrackBar* bar = trio->bars[i];
      // Entering a bar makes it the one leader of its trio and takes its present position as the
      // starting point, so moves made since the last anchoring do not count towards the next drag.
      bar->OnEnter = [trio, i](TObject*) {
        for (int k = 0; k < 3; ++k) trio->entered[k] = k == i;
        trio->anchor[i] = trio->bars[i]->Position();
      };
      // Only the entered member drags the other two; their own change
      // behaviour then updates their labels but moves nothing further.
      bar->OnChange = [trio, i, ownChange = bar->OnChange](TObject* sender) {
        if (ownChange) ownChange(sender);
        if (!trio->entered[i] || !trio->lock->Checked()) return;
        // The distance moved since the last anchoring, not the position itself, is passed on, so
        // the bars keep their differences. Red going from 10 to 30 gives 20: blue at -40 goes to
        // -20, while green at 250 would reach 270 and is held at 255. Moving red back to 10 then
        // takes green to 235, so a difference lost at the limit is not recovered.
        const int32_t delta = trio->bars[i]->Position() - trio->anchor[i];
        for (int k = 0; k < 3; ++k)
          if (k != i) trio->bars[k]->setPosition(std::clamp(trio->bars[k]->Position() + delta, -255, 255));
        // Makes the next delta cover just the next step. Without it, red going 10, 20, 30 would
        // add 10 and then 20 to the others, 30 in all for a move of 20.
        for (int k = 0; k < 3; ++k) trio->anchor[k] = trio->bars[k]->Position();
      };
    }
  }
}

void TimageProcessingInputBox::bindValidatedComboBoxes() {
  struct Validated {
    TComboBox* combo;
    int32_t* member;  // where a valid value goes (none: only checked)
    const char* message;
    const char* fallback;
  };
  const Validated validated[] = {
      {rowOffsetComboBox, &rowOffset, "Please enter a valid number.", "0"},
      {columnOffsetComboBox, &columnOffset, "Please enter a valid number.", "0"},
      {ThinPlateComboBox, &thinPlateIterations, "Please enter a valid number.", "0"},
      {sigmaDivideComboBox, nullptr, "Please enter a valid integer number.", "1"},
      {removeHighlightsComboBox, nullptr, "Please enter a valid integer number.", "1"},
  };
  for (const Validated& v : validated) {
    // Setting the text from here does not run the change behaviour again.
    v.combo->OnChange = [v](TObject*) {
      // Parsed into a local so that a refused text cannot reach the member, even when its first
      // digits were readable.
      int32_t value = 0;
      if (parseInteger(v.combo->Text(), value)) {
        if (v.member) *v.member = value;
        return;
      }
      ShowMessage(v.message);
      v.combo->setText(v.fallback);
    };
  }
}

void TimageProcessingInputBox::bindHandlers() {
  // Wraps a member function as a callback that holds this and the member pointer by value, so it
  // stays valid after the local helper is gone.
  auto click = [this](void (TimageProcessingInputBox::*handler)(TObject*)) {
    return [this, handler](TObject* sender) { (this->*handler)(sender); };
  };
  Button1->OnClick = click(&TimageProcessingInputBox::Button1Click);
  Button5->OnClick = click(&TimageProcessingInputBox::Button5Click);
  // Makes the Enter key press PROCESS IMAGE.
  Button1->Default = true;
  Laplacian->OnClick = click(&TimageProcessingInputBox::LaplacianClick);
  Offset->OnClick = click(&TimageProcessingInputBox::OffsetClick);
  LSQR->OnClick = click(&TimageProcessingInputBox::LSQRClick);
  bilinearRadioButton->OnClick = click(&TimageProcessingInputBox::bilinearRadioButtonClick);
  laplacianCheckBox->OnClick = click(&TimageProcessingInputBox::laplacianCheckBoxClick);
  laplacianCheckBox2->OnClick = click(&TimageProcessingInputBox::laplacianCheckBox2Click);
  nonlinearHistogramAdjustButton->OnClick = click(&TimageProcessingInputBox::nonlinearHistogramAdjustButtonClick);
  linearHistogramAdjustButton->OnClick = click(&TimageProcessingInputBox::linearHistogramAdjustButtonClick);
  noHistogramAdjustButton->OnClick = click(&TimageProcessingInputBox::noHistogramAdjustButtonClick);
  removeHighlightsCheckBox->OnClick = click(&TimageProcessingInputBox::removeHighlightsCheckBoxClick);
  ArrayOffsetsCheckBox->OnClick = click(&TimageProcessingInputBox::ArrayOffsetsCheckBoxClick);
  interpolateIntensityCheckBox->OnClick = click(&TimageProcessingInputBox::interpolateIntensityCheckBoxClick);
  // Tied to mouse movement like the pan box, and written out because the click helper takes
  // handlers with a single argument.
  enableRGBCheckBox->OnMouseMove = [this](TObject* sender, TShiftState shift, int x, int y) {
    enableRGBCheckBoxMouseMove(sender, shift, x, y);
  };
}

// ---- Channel group ----------------------------------------------------------------

void TimageProcessingInputBox::enableRGBCheckBoxMouseMove(TObject*, TShiftState, int, int) {
  if (!enableRGBCheckBox->Checked()) {
    showAll({redChannelTrackBar, greenChannelTrackBar, blueChannelTrackBar, redChannelLabel, greenChannelLabel,
             blueChannelLabel, redChannelLevel, greenChannelLevel, blueChannelLevel, gapChannelLevel,
             lockChannels},
            false);
    return;
  }
  // The red bar serves both the gray and the colour layout, so it is shown before the mode is
  // looked at.
  showAll({redChannelTrackBar, redChannelLabel}, true);
  if (colorMode) {
    showAll({greenChannelTrackBar, greenChannelLabel, blueChannelTrackBar, blueChannelLabel, lockChannels}, true);
    gapChannelLevel->setVisible(false);  // it sits where greenChannelLabel does
  }
  // Has to come last. colorMode starts true and setGapFillChannelMode does not touch it, so both
  // flags can be set; this block then takes back what the colour block has just shown and leaves
  // the green bar with the gap label.
  if (gapFillChannelMode) {
    showAll({greenChannelTrackBar, gapChannelLevel}, true);
    showAll({greenChannelLabel, blueChannelTrackBar, blueChannelLabel, redChannelTrackBar, redChannelLabel,
             lockChannels},
            false);
  }
}

// ---- Interpolation method -----------------------------------------------------------

void TimageProcessingInputBox::LaplacianClick(TObject*) {
  showAll({laplacianCheckBox, laplacianComboBox}, true);
  if (!Laplacian->Checked()) return;
  Offset->setChecked(false);
  LSQR->setChecked(false);
  // Button1Click refuses Laplacian with neither of its boxes ticked; choosing the method therefore
  // ticks the first one, whose list was shown above.
  laplacianCheckBox->setChecked(true);
  laplacianCheckBox2->setVisible(true);
  LSQRCheckBox->setVisible(false);
  LSQRCheckBox->setChecked(false);
  ThinPlateCheckBox->setVisible(true);
}

void TimageProcessingInputBox::OffsetClick(TObject*) {
  showAll({laplacianCheckBox, laplacianComboBox}, false);
  // The hiding above applies either way; the ticks of the other methods are cleared only when
  // Offset really is the chosen one.
  if (!Offset->Checked()) return;
  Laplacian->setChecked(false);
  LSQR->setChecked(false);
  laplacianCheckBox->setChecked(false);
  LSQRCheckBox->setChecked(false);
  showAll({laplacianCheckBox, laplacianCheckBox2, LSQRCheckBox, ThinPlateCheckBox}, false);
}

// LSQR offers the Laplacian options alongside its own, so this sets up both groups, with the first
// Laplacian box ticked and the second cleared.
void TimageProcessingInputBox::LSQRClick(TObject*) {
  Offset->setChecked(false);
  Laplacian->setChecked(false);
  showAll({laplacianCheckBox, laplacianComboBox}, true);
  laplacianCheckBox->setChecked(true);
  laplacianCheckBox2->setVisible(true);
  laplacianCheckBox2->setChecked(false);
  LSQRCheckBox->setVisible(true);
  // Meets the condition Button1Click sets for LSQR, so the method can be used straight after it is
  // chosen.
  LSQRCheckBox->setChecked(true);
  ThinPlateCheckBox->setVisible(true);
}

void TimageProcessingInputBox::bilinearRadioButtonClick(TObject*) {
  Laplacian->setChecked(false);
  LSQR->setChecked(false);
  laplacianCheckBox->setChecked(true);
  showAll({laplacianCheckBox, laplacianComboBox}, false);
  LSQRCheckBox->setChecked(false);
  showAll({laplacianCheckBox2, LSQRCheckBox, ThinPlateCheckBox, ThinPlateComboBox}, false);
}

// The two Laplacian boxes exclude each other, so one iteration list at a time.
void TimageProcessingInputBox::laplacianBoxClicked(TCheckBox* box, TComboBox* list, TCheckBox* otherBox,
                                                   TComboBox* otherList) {
  list->setVisible(box->Checked());
  // Unticking leaves the other box alone, so both can end up clear; with Laplacian chosen,
  // Button1Click then refuses to go on.
  if (!box->Checked()) return;
  // The other list is hidden directly, so the exclusion does not depend on setChecked running the
  // other box's handler. If that handler does run, it finds its box clear, hides the same list
  // again and stops at the test above, so the two cannot call each other endlessly.
  otherList->setVisible(false);
  otherBox->setChecked(false);
}

void TimageProcessingInputBox::laplacianCheckBoxClick(TObject*) {
  laplacianBoxClicked(laplacianCheckBox, laplacianComboBox, laplacianCheckBox2, laplacianComboBox2);
}

void TimageProcessingInputBox::laplacianCheckBox2Click(TObject*) {
  laplacianBoxClicked(laplacianCheckBox2, laplacianComboBox2, laplacianCheckBox, laplacianComboBox);
}

// ---- Histogram adjustment ------------------------------------------------------------

// The chosen method unchecks the other two; the cut-off track bars are shown
// with the two adjusting methods and keep their positions whatever is chosen.
void TimageProcessingInputBox::histogramAdjustChosen(TRadioButton* chosen, bool cutoffsShown) {
  // The chosen button is not checked here; that is left to the click that led to this call. A call
  // from elsewhere would have to check it first.
  for (TRadioButton* button : {nonlinearHistogramAdjustButton, linearHistogramAdjustButton, noHistogramAdjustButton})
    if (button != chosen) button->setChecked(false);
  showAll({lowerCutoffTrackBar, lowerCutoffValue, upperCutoffTrackBar, upperCutoffValue, lowerCutoffLabel,
           upperCutoffLabel},
          cutoffsShown);
}

void TimageProcessingInputBox::nonlinearHistogramAdjustButtonClick(TObject*) {
  histogramAdjustChosen(nonlinearHistogramAdjustButton, true);
}

void TimageProcessingInputBox::linearHistogramAdjustButtonClick(TObject*) {
  histogramAdjustChosen(linearHistogramAdjustButton, true);
}

void TimageProcessingInputBox::noHistogramAdjustButtonClick(TObject*) {
  histogramAdjustChosen(noHistogramAdjustButton, false);
}

// The shown state is a flag of its own, flipped by every click; the resets
// bring it back into step with the box.
void TimageProcessingInputBox::removeHighlightsCheckBoxClick(TObject*) {
  highlightControlsShown = !highlightControlsShown;
  showAll({removeHighlightsComboBox, sigmaDivideComboBox, lowerLabel, upperLabel}, highlightControlsShown);
}

// ---- Array offsets and intensity ---------------------------------------------------------

void TimageProcessingInputBox::ArrayOffsetsCheckBoxClick(TObject*) {
  const bool on = ArrayOffsetsCheckBox->Checked();
  showAll({rowOffsetComboBox, columnOffsetComboBox, rowOffsetLabel, columnOffsetLabel}, on);
  if (!on) return;
  // Reads the texts as they stand when the box is ticked, because the change handlers of the two
  // lists store a number only when a text is changed.
  parseInteger(rowOffsetComboBox->Text(), rowOffset);
  parseInteger(columnOffsetComboBox->Text(), columnOffset);
}

// Unticking leaves the list as it was. While it can be reached, its text is still checked by
// refusesTypedNumber.
void TimageProcessingInputBox::interpolateIntensityCheckBoxClick(TObject*) {
  if (interpolateIntensityCheckBox->Checked()) intensityArrayComboBox->setVisible(true);
}

// ---- Iteration counts ---------------------------------------------------------------------

namespace {

// Counts of iterations and passes cannot be negative, the solver and the
// divisor need at least 1, and a 16-bit sample has 16 bits to shift by.
struct NumberBox {
  // A pointer to member, so the table can be built before any form exists; refusesTypedNumber
  // applies it to its own form.
  TComboBox* TimageProcessingInputBox::*box;
  int low, high;
};
// The order decides which message comes first when several texts are wrong. A row from INT_MIN to
// INT_MAX sets no limit beyond what an int can hold. A new number box needs a row here to be
// checked at closing.
const NumberBox numberBoxes[] = {
    {&TimageProcessingInputBox::laplacianComboBox, 0, INT_MAX},
    {&TimageProcessingInputBox::laplacianComboBox2, 0, INT_MAX},
    {&TimageProcessingInputBox::LSQRComboBox, 1, INT_MAX},
    {&TimageProcessingInputBox::ThinPlateComboBox, 0, INT_MAX},
    {&TimageProcessingInputBox::intensityArrayComboBox, 0, INT_MAX},
    {&TimageProcessingInputBox::sigmaDivideComboBox, 1, INT_MAX},
    {&TimageProcessingInputBox::removeHighlightsComboBox, INT_MIN, INT_MAX},
    {&TimageProcessingInputBox::rowOffsetComboBox, INT_MIN, INT_MAX},
    {&TimageProcessingInputBox::columnOffsetComboBox, INT_MIN, INT_MAX},
    {&TimageProcessingInputBox::bitShiftComboBox, 0, 15},
};

// Shown and enabled with every group it lies in.
bool reachable(const TControl* control, const TForm* form) {
  // Climbs from the control through its parents, so a visible list in a hidden or disabled group
  // box counts as out of reach. The form itself is left out: its own state does not matter here.
  for (const TControl* c = control; c && c != form; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

}  // namespace

bool TimageProcessingInputBox::refusesTypedNumber() {
  for (const NumberBox& n : numberBoxes) {
    const TComboBox* combo = this->*n.box;
    // A wrong text in a list that cannot be reached must not block the window, since nobody could
    // correct it there.
    if (!reachable(combo, this)) continue;
    const std::string refusal = wholeNumberRefusal(combo->Text(), n.low, n.high);
    // An empty refusal means the text was accepted. The first one that is not empty is shown and
    // ends the search, so there is one message per attempt.
    if (refusal.empty()) continue;
    ShowMessage(refusal);
    return true;
  }
  return false;
}

// Shares parseInteger with the combo boxes, so both follow one rule: "-5" passes, "+5" and " 5" do
// not.
bool TimageProcessingInputBox::isIntegerText(const std::string& text) {
  int32_t value = 0;
  return parseInteger(text, value);
}

namespace {
int32_t iterationsIn(const TComboBox* combo, int32_t& member) {
  // Cleared first, so that an unreadable text gives 0 and not the count from an earlier call. The
  // number goes through a local because parseInteger may write to its argument and still fail. No
  // range is applied: "-3" comes back as -3.
  member = 0;
  int32_t value = 0;
  if (parseInteger(combo->Text(), value)) member = value;
  return member;
}
}  // namespace

int32_t TimageProcessingInputBox::getLsqrIterations() { return iterationsIn(LSQRComboBox, lsqrIterations); }
// The same member is also written by the change handler of ThinPlateComboBox; this call sets it
// again from the present text.
int32_t TimageProcessingInputBox::getThinPlateIterations() {
  return iterationsIn(ThinPlateComboBox, thinPlateIterations);
}
int32_t TimageProcessingInputBox::getLaplacianIterations() {
  return iterationsIn(laplacianComboBox, laplacianIterations);
}
// Stores into the same member as getLaplacianIterations, so that field holds the count of
// whichever getter ran last. Use the return value when both counts are needed.
int32_t TimageProcessingInputBox::getLaplacianIterations2() {
  return iterationsIn(laplacianComboBox2, laplacianIterations);
}

// ---- Buttons and the keep-settings rule ---------------------------------------------------

void TimageProcessingInputBox::Button1Click(TObject*) {
  // The first two tests look at ticks, the third at typed texts. Each refusal returns before the
  // modal result is set, which keeps the dialog open.
  if (Laplacian->Checked() && !laplacianCheckBox->Checked() && !laplacianCheckBox2->Checked()) {
    ShowMessage("You must enter a value for Laplacian iterations in the Interpolation Method data group");
    return;
  }
  if (LSQR->Checked() && !LSQRCheckBox->Checked()) {
    ShowMessage("You must enter a value for LSQR iterations in the Interpolation Method data group");
    return;
  }
  // The message has already been shown by the call, so there is nothing to add here.
  if (refusesTypedNumber()) return;
  setModalResult(mrOk);
}

void TimageProcessingInputBox::Button5Click(TObject*) {
  // The flag is set through setRestoreGrayscaleDefaults, so the same button restores either the
  // single-band or the colour defaults.
  if (restoreGrayscaleDefaults)
    resetGrayscaleDefaults();
  else
    resetAllDefaults();
}

void TimageProcessingInputBox::applyPendingReset() {
  // MainWindow is dereferenced without a test, so it has to exist before a command calls this.
  if (!MainWindow->inputBoxResetPending) return;
  resetColorDefaults();
  // Clearing the flag makes one request cause one reset; otherwise the next command would lose the
  // settings made in between.
  MainWindow->inputBoxResetPending = false;
}

void TimageProcessingInputBox::resetUnlessSettingsKept() {
  // With the box ticked nothing at all is touched, so the controls and stored numbers carry over
  // to the next command.
  if (!saveSettingsCheckbox->Checked()) resetAllDefaults();
}
