/*
 * Lets the user set a reflectance criterion for each of nine bands, along with mask, distance and
 * cutoff options, and hands the choices on when OK is pressed. Bands are stored by position 0 to
 * 8, and positionOf translates the band numbers, which skip 6. Code can load targets or a second
 * spectrum into the bars; Button1Click then reconciles the targets with what the bars show. A
 * cancelled form leaves accepted_ false, which the caller has to set back to true before the next
 * run. The second spectrum must be allocated before values are appended to it.
 */
#include "spectral/analyzer/SpectralCriteriaForm.h"

#include <cmath>

#include "platform/TextConversions.h"

TspectralCriteriaForm* spectralCriteriaForm = nullptr;

namespace {
const int bandNumbers[9] = {1, 2, 3, 4, 5, 7, 8, 9, 10};
// Parallel to bandNumbers, but the numbers part ways after band 7: CheckBox6 and CheckBox8 are
// option boxes of the form, so band 8 has CheckBox9 and band 10 has CheckBox11.
const char* const includeBoxNames[9] = {"CheckBox",  "CheckBox2", "CheckBox3",  "CheckBox4", "CheckBox5",
                                        "CheckBox7", "CheckBox9", "CheckBox10", "CheckBox11"};
// Band number (1 to 5, 7 to 10) to band position 0 to 8; -1 for none.
int positionOf(int band) {
  if (band < 1 || band > 10 || band == 6) return -1;
  // Closes the gap left by band 6: band 5 gives 4, band 7 gives 5 and band 10 gives 8.
  return band <= 5 ? band - 1 : band - 2;
}
// Creation-time settings written by code only; the bars' OnChange is not bound yet.
template <class T>
T* place(T* control, const char* caption, int left, int top, int width, int height) {
  control->setCaption(caption);
  control->setBounds(left, top, width, height);
  return control;
}
}  // namespace

TspectralCriteriaForm::TspectralCriteriaForm(TComponent* owner) : TForm(owner, "spectralCriteriaForm") {
  setCaption("Spectral Criteria Form");
  setClientWidth(860);
  setClientHeight(470);
  createBandGroups();
  createOptionControls();
}

void TspectralCriteriaForm::createBandGroups() {
  for (int i = 0; i < 9; ++i) {
    const std::string band = std::to_string(bandNumbers[i]);
    bandGroups[i] = new TGroupBox(this, "GroupBox" + band);
    bandGroups[i]->setCaption("Band " + band + " Reflectance");
    // Three groups to a row: i = 4 is column 1 of row 1, at left 220 and top 116.
    bandGroups[i]->setBounds(16 + 204 * (i % 3), 16 + 100 * (i / 3), 198, 92);
    // Bands 8, 9 and 10 start disabled.
    bandGroups[i]->setEnabled(bandNumbers[i] < 8);
    // Radio buttons are numbered by position, not by band: band 7 is position 5 and gets
    // RadioButton11 and RadioButton12.
    exceedRadioButtons[i] = place(new TRadioButton(bandGroups[i], "RadioButton" + std::to_string(2 * i + 1)),
                                  "Must Exceed", 8, 48, 100, 17);
    exceedRadioButtons[i]->setChecked(true);
    lessThanRadioButtons[i] = place(new TRadioButton(bandGroups[i], "RadioButton" + std::to_string(2 * i + 2)),
                                    "Less Than", 110, 48, 76, 17);
    includeCheckBoxes[i] = place(new TCheckBox(bandGroups[i], includeBoxNames[i]), "Include", 8, 68, 80, 17);
    includeCheckBoxes[i]->setChecked(true);
    bandTrackBars[i] = new TTrackBar(bandGroups[i], "TrackBar" + band);
    // One step is 0.0001 of reflectance, so the range runs from -0.0005 to 2.
    bandTrackBars[i]->setRange(-5, 20000);
    bandTrackBars[i]->setBounds(8, 16, 130, 28);
    // The position is captured by value, because the loop variable is gone by the time the handler
    // runs.
    bandTrackBars[i]->OnChange = [this, i](TObject*) { bandTrackBarChange(i); };
    bandTrackBars[i]->OnEnter = [this, i](TObject*) { bandTrackBarEnter(i); };
    bandValueLabels[i] = new TLabel(bandGroups[i], "Label" + band);
    bandValueLabels[i]->setBounds(142, 22, 44, 16);
    bandTrackBars[i]->setValueLabel(bandValueLabels[i], [](int position) { return FloatToStr(position * 0.0001); });
  }
}

void TspectralCriteriaForm::createOptionControls() {
  GroupBox6 = place(new TGroupBox(this, "GroupBox6"), "Mask Group", 16, 316, 390, 100);
  createMaskCheckBox = place(new TCheckBox(GroupBox6, "createMaskCheckBox"), "Create Mask", 8, 20, 110, 17);
  positiveMaskRadioButton =
      place(new TRadioButton(GroupBox6, "positiveMaskRadioButton"), "Positive Mask", 8, 42, 110, 17);
  positiveMaskRadioButton->setChecked(true);
  negativeMaskRadioButton =
      place(new TRadioButton(GroupBox6, "negativeMaskRadioButton"), "Negative Mask", 8, 62, 110, 17);
  // The whole mask group starts disabled. The run's set-up enables createMaskCheckBox, and its
  // click handler enables the two radio buttons.
  for (TControl* c : std::initializer_list<TControl*>{createMaskCheckBox, positiveMaskRadioButton,
                                                      negativeMaskRadioButton})
    c->setEnabled(false);
  euclideanLevelTrackBar = new TTrackBar(GroupBox6, "euclideanLevelTrackBar");
  euclideanLevelTrackBar->setRange(0, 8);
  euclideanLevelTrackBar->setPosition(1);
  euclideanLevelTrackBar->setBounds(130, 18, 250, 28);
  euclideanLevelTrackBar->setEnabled(false);
  static const char* const ticks[10] = {"11", "22", "33", "44", "55", "66", "77", "88", "100",
                                        "Percent Mask Inclusion"};
  for (int i = 0; i < 10; ++i) {
    // Indexes 0 to 8 become Label11 to Label19 under the bar; the last one, Label20, is the
    // caption of the scale.
    const std::string name = "Label" + std::to_string(i < 9 ? 11 + i : 20);
    levelTickLabels[i] = i < 9 ? place(new TLabel(GroupBox6, name), ticks[i], 134 + 27 * i, 48, 24, 14)
                               : place(new TLabel(GroupBox6, name), ticks[i], 180, 64, 150, 14);
  }
  euclideanLevelTextBox = place(new TLabel(GroupBox6, "euclideanLevelTextBox"), "", 134, 80, 30, 14);
  euclideanLevelLabel = place(new TLabel(GroupBox6, "euclideanLevelLabel"), "Percent Included", 170, 80, 110, 14);
  euclideanLevelTextBox->setVisible(false);
  euclideanLevelLabel->setVisible(false);

  euclideanCutoffGroupBox =
      place(new TGroupBox(this, "euclideanCutoffGroupBox"), "Distance Fraction Level", 636, 16, 210, 250);
  euclideanCutoffGroupBox->setVisible(false);
  closeEuclidean = place(new TCheckBox(euclideanCutoffGroupBox, "closeEuclidean"), "Distance Fraction", 8, 20,
                         150, 17);
  for (int i = 0; i < 9; ++i) {
    // Nine steps of 11 end at 99, so the last button takes the name includeAll and the caption
    // 100% instead of the computed number.
    const std::string percent = std::to_string(11 * (i + 1));
    const std::string name = i < 8 ? "include" + std::to_string(11 * (i + 1)) : "includeAll";
    const std::string caption = "Include " + (i < 8 ? percent : std::string("100")) + "%";
    fractionRadioButtons[i] = new TRadioButton(euclideanCutoffGroupBox, name);
    fractionRadioButtons[i]->setCaption(caption);
    fractionRadioButtons[i]->setBounds(8, 42 + 22 * i, 120, 17);
    fractionRadioButtons[i]->setEnabled(false);
  }
  fractionRadioButtons[0]->setChecked(true);

  lowerCutoffGroupBox = place(new TGroupBox(this, "lowerCutoffGroupBox"), "Cutoff Group Box", 636, 276, 210, 110);
  setCutoffCheckBox = place(new TCheckBox(lowerCutoffGroupBox, "setCutoffCheckBox"), "Set Upper Cutoff", 8, 20,
                            150, 17);
  upperCutoffTrackBar = new TTrackBar(lowerCutoffGroupBox, "upperCutoffTrackBar");
  upperCutoffTrackBar->setRange(0, 250);
  upperCutoffTrackBar->setPosition(250);
  upperCutoffTrackBar->setBounds(8, 42, 170, 28);
  upperCutoffLabel = place(new TLabel(lowerCutoffGroupBox, "upperCutoffLabel"), "", 8, 76, 40, 14);
  Label23 = place(new TLabel(lowerCutoffGroupBox, "Label23"), "Upper Level Cutoff Value", 44, 76, 160, 14);
  for (TControl* c : std::initializer_list<TControl*>{upperCutoffTrackBar, upperCutoffLabel, Label23})
    c->setVisible(false);

  CheckBox6 = place(new TCheckBox(this, "CheckBox6"), "Retain settings", 416, 320, 120, 17);
  Label6 = place(new TLabel(this, "Label6"), "between runs", 436, 338, 100, 14);
  CheckBox8 = place(new TCheckBox(this, "CheckBox8"), "Lock Track Bars", 416, 360, 150, 17);
  euclidianDistanceCheckBox = place(new TCheckBox(this, "euclidianDistanceCheckBox"),
                                    "Display Euclidian Distance Scale", 416, 380, 215, 17);
  euclidianDistanceCheckBox->setChecked(true);
  TwoSpectraCheckBox = place(new TCheckBox(this, "TwoSpectraCheckBox"), "Input Two Spectra", 416, 400, 150, 17);
  TwoSpectraCheckBox->setEnabled(false);
  Button1 = place(new TButton(this, "Button1"), "OK", 636, 420, 100, 25);
  Button2 = place(new TButton(this, "Button2"), "Cancel", 746, 420, 100, 25);

  Button1->OnClick = [this](TObject* s) { Button1Click(s); };
  Button2->OnClick = [this](TObject* s) { Button2Click(s); };
  Button1->Default = true;
  Button2->Cancel = true;
  // The close box cancels as Cancel does.
  OnClose = [this](TObject*, TCloseAction&) {
    // OK also closes the form, so its result is checked first; any other modal close counts as a
    // cancel. Outside a modal showing, closing leaves accepted_ alone.
    if (isModal() && ModalResult() != mrOk) accepted_ = false;
  };
  createMaskCheckBox->OnClick = [this](TObject* s) { createMaskCheckBoxClick(s); };
  // Position 1, the start value, reads as (1 + 1) * 11 = 22 percent.
  euclideanLevelTrackBar->setValueLabel(euclideanLevelTextBox,
                                        [](int position) { return std::to_string((position + 1) * 11); });
  closeEuclidean->OnClick = [this](TObject* s) { closeEuclideanClick(s); };
  setCutoffCheckBox->OnClick = [this](TObject* s) { setCutoffCheckBoxClick(s); };
  // Enabled and visible states depend on the check boxes, so the three click handlers are run
  // again to bring the dependent controls in line with the boxes.
  OnDesignRestored = [this](TObject* s) {
    createMaskCheckBoxClick(s);
    closeEuclideanClick(s);
    setCutoffCheckBoxClick(s);
  };
  upperCutoffTrackBar->setValueLabel(upperCutoffLabel, [](int position) { return FloatToStr(position * 0.01); });
}

// Returns null for band 6 and for numbers outside 1 to 10, so callers with an unchecked number
// must test the result.
TTrackBar* TspectralCriteriaForm::trackBar(int number) const {
  const int position = positionOf(number);
  return position >= 0 ? bandTrackBars[position] : nullptr;
}

// With the lock on, the entered bar pulls the other eight along at the distances recorded on
// entry. If band 1 was entered at 3000 with band 2 at 3500, moving band 1 to 4000 puts band 2 at
// 4500.
void TspectralCriteriaForm::bandTrackBarChange(int position) {
  const int value = bandTrackBars[position]->Position();
  // A bar that was not entered stops here, which keeps the setPosition calls below from setting
  // off one another without end.
  if (!CheckBox8->Checked() || !enteredTrackBar_[position]) return;
  // The others' change handlers only relabel: they are not the entered bar.
  for (int other = 0; other < 9; ++other)
    if (other != position) bandTrackBars[other]->setPosition(value + lockOffset_[position][other]);
}

// Makes this bar the single leader and records the distance to each other bar. It does so with the
// lock off as well, so the offsets are current from the last entry.
void TspectralCriteriaForm::bandTrackBarEnter(int position) {
  for (int other = 0; other < 9; ++other) {
    enteredTrackBar_[other] = other == position;
    lockOffset_[position][other] = bandTrackBars[other]->Position() - bandTrackBars[position]->Position();
  }
}

void TspectralCriteriaForm::refreshValueLabels() {
  // Uses the same scale as the label binding in createBandGroups; the two have to change together.
  for (int i = 0; i < 9; ++i) bandValueLabels[i]->setCaption(FloatToStr(bandTrackBars[i]->Position() * 0.0001));
}

// A target is kept only while its bar still shows it: a bar the user moved
// away from the handed-over spectrum gives its own value.
void TspectralCriteriaForm::Button1Click(TObject*) {
  for (int i = 0; i < 9; ++i) {
    const int shown = bandTrackBars[i]->Position();
    float& target = targetReflectance_[i];
    // Bars hold whole steps, so an unmoved bar keeps the finer target: 0.12345 shows as 1234 and
    // stays 0.12345, but a bar moved to 1300 gives 0.13. A target of zero counts as unset and
    // takes the bar's value.
    if (target == 0.0f || int(std::trunc(target * 10000.0f)) != shown) target = float(shown * 0.0001);
  }
  setModalResult(mrOk);
}

void TspectralCriteriaForm::Button2Click(TObject*) {
  // Nothing in this form sets the flag back to true, so it outlasts the dialog until the caller
  // resets it.
  accepted_ = false;
  setModalResult(mrCancel);
}

void TspectralCriteriaForm::createMaskCheckBoxClick(TObject*) {
  const bool on = createMaskCheckBox->Checked();
  positiveMaskRadioButton->setEnabled(on);
  negativeMaskRadioButton->setEnabled(on);
  // Only these types tie the inclusion level to the mask box; for the others the level bar and its
  // labels are left as they are. The type must therefore be set before the box is clicked.
  switch (analysisType_) {
    case 5: case 6: case 7: case 8: case 10: case 12: case 14: case 500:
      euclideanLevelTrackBar->setEnabled(on);
      euclideanLevelTextBox->setVisible(on);
      euclideanLevelLabel->setVisible(on);
      break;
    default:
      break;
  }
}

void TspectralCriteriaForm::closeEuclideanClick(TObject*) {
  // Only the enabled state changes; the chosen fraction stays checked while the buttons are
  // disabled.
  for (TRadioButton* button : fractionRadioButtons) button->setEnabled(closeEuclidean->Checked());
}

void TspectralCriteriaForm::setCutoffCheckBoxClick(TObject*) {
  const bool on = setCutoffCheckBox->Checked();
  upperCutoffTrackBar->setVisible(on);
  upperCutoffLabel->setVisible(on);
  Label23->setVisible(on);
}

// Stores the value without moving the bar, and ignores a number that has no band. Unless the bar
// is set to match, Button1Click replaces the target with the bar's value.
void TspectralCriteriaForm::setTargetReflectance(int band, float value) {
  if (const int position = positionOf(band); position >= 0) targetReflectance_[position] = value;
}

float TspectralCriteriaForm::getTargetReflectance(int band) const {
  const int position = positionOf(band);
  // The fallback of 0 cannot be told apart from a target that is unset.
  return position >= 0 ? targetReflectance_[position] : 0.0f;
}

// Starts an empty spectrum and fixes how many values it may take; a negative capacity becomes 0,
// so every append is then dropped.
void TspectralCriteriaForm::allocateSecondSpectrum(int capacity) {
  secondSpectrum_.clear();
  secondSpectrumCapacity_ = capacity > 0 ? capacity : 0;
  secondSpectrum_.reserve(size_t(secondSpectrumCapacity_));
}

void TspectralCriteriaForm::appendSecondSpectrumValue(float value) {
  // Values beyond the capacity are dropped silently, which also holds after freeSecondSpectrum
  // until a new allocation.
  if (int(secondSpectrum_.size()) < secondSpectrumCapacity_) secondSpectrum_.push_back(value);
}

void TspectralCriteriaForm::showSecondSpectrum() {
  // Moves the bars of the first six positions, bands 1 to 5 and 7, and leaves the targets
  // untouched; 0.25 puts a bar at 2500. A shorter spectrum leaves the remaining bars where they
  // are.
  for (size_t i = 0; i < 6 && i < secondSpectrum_.size(); ++i)
    bandTrackBars[i]->setPosition(int(std::trunc(secondSpectrum_[i] * 10000.0f)));
}

// Goes further than showSecondSpectrum: it covers eight positions, up to band 9, and replaces the
// targets too.
void TspectralCriteriaForm::loadSecondSpectrumAsTarget() {
  for (size_t i = 0; i < 8 && i < secondSpectrum_.size(); ++i) {
    targetReflectance_[i] = secondSpectrum_[i];
    // Truncates exactly as Button1Click does when it compares, so a bar left at this position
    // keeps the full-precision target; rounding here would break the match.
    bandTrackBars[i]->setPosition(int(std::trunc(secondSpectrum_[i] * 10000.0f)));
  }
}

void TspectralCriteriaForm::freeSecondSpectrum() {
  secondSpectrum_.clear();
  secondSpectrum_.shrink_to_fit();
  // Without this reset, appends after the release would still be accepted up to the old capacity.
  secondSpectrumCapacity_ = 0;
}
