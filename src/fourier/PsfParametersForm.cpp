/*
 * Builds the parameter dialog in code, ties each track bar to a label that shows its scaled value,
 * and shows or hides groups of controls to suit the chosen profile. Bars hold integers, so whoever
 * reads a bar has to apply the same factor as its label, 0.01 or 0.001. The constructor hides the
 * parts that depend on a choice or on the caller; the show methods and click handlers bring them
 * back, and the design-restored handler works out visibility again from the check box and radio
 * buttons.
 */
#include "fourier/PsfParametersForm.h"

#include "platform/TextConversions.h"

TForm40* Form40 = nullptr;

namespace {

TLabel* makeLabel(TWinControl* parent, const char* name, const char* caption, int left, int top) {
  auto* label = new TLabel(parent, name);
  label->setCaption(caption);
  label->setBounds(left, top, 120, 16);
  return label;
}

// The range is set before the position because a track bar clamps its position to the range in
// force: 333 holds only once the maximum of 2000 is in place.
TTrackBar* makeBar(TWinControl* parent, const char* name, int max, int position, int top) {
  auto* bar = new TTrackBar(parent, name);
  bar->setBounds(140, top, 200, 33);
  bar->setRange(0, max);
  bar->setPosition(position);
  return bar;
}

}  // namespace

TForm40::TForm40(TComponent* owner) : TForm(owner, "Form40") {
  setCaption("PSF Parameters Form");
  setFormStyle(fsStayOnTop);
  setClientSize(420, 400);

  CheckBox1 = new TCheckBox(this, "CheckBox1");
  CheckBox1->setCaption("Un-Normalized Distribution");
  CheckBox1->setBounds(16, 8, 220, 20);
  Label1 = makeLabel(this, "Label1", "Maximum Amplitude", 16, 44);
  TrackBar1 = makeBar(this, "TrackBar1", 400, 200, 36);
  Label3 = makeLabel(this, "Label3", "", 350, 44);
  Label2 = makeLabel(this, "Label2", "Standard Deviation", 16, 84);
  TrackBar2 = makeBar(this, "TrackBar2", 2000, 333, 76);
  Label4 = makeLabel(this, "Label4", "", 350, 84);

  GroupBox1 = new TGroupBox(this, "GroupBox1");
  GroupBox1->setCaption("PSF Type");
  GroupBox1->setBounds(16, 116, 200, 96);
  // The three buttons have the group box as parent, which makes them exclude one another and makes
  // their coordinates relative to the box.
  gaussianRadioButton = new TRadioButton(GroupBox1, "gaussianRadioButton");
  gaussianRadioButton->setCaption("Gaussian");
  gaussianRadioButton->setBounds(8, 20, 150, 20);
  gaussianRadioButton->setChecked(true);
  moffatRadioButton = new TRadioButton(GroupBox1, "moffatRadioButton");
  moffatRadioButton->setCaption("Moffat");
  moffatRadioButton->setBounds(8, 44, 150, 20);
  exponentialRadioButton = new TRadioButton(GroupBox1, "exponentialRadioButton");
  exponentialRadioButton->setCaption("Exponential");
  exponentialRadioButton->setBounds(8, 68, 150, 20);

  wingPositionLabel = makeLabel(this, "wingPositionLabel", "Beta", 16, 228);
  wingAdjustmentTrackBar = makeBar(this, "wingAdjustmentTrackBar", 200, 100, 220);
  wingPositionValue = makeLabel(this, "wingPositionValue", "", 350, 228);
  kernelSizeLabel = makeLabel(this, "kernelSizeLabel", "Kernel Size", 240, 120);
  kernelSizeComboBox = new TComboBox(this, "kernelSizeComboBox");
  kernelSizeComboBox->setBounds(240, 140, 80, 24);
  // Each entry is odd, as psfFits demands of a kernel side.
  for (const char* item : {"5", "7", "9", "13", "15", "17", "19", "21", "23", "25", "27", "29"})
    kernelSizeComboBox->Items()->Add(item);
  kernelSizeComboBox->setText("29");
  noiseThresholdCaption = makeLabel(this, "noiseThresholdCaption", "Noise Threshold", 16, 268);
  noiseThresholdTrackBar = makeBar(this, "noiseThresholdTrackBar", 1000, 5, 260);
  noiseThresholdLabel = makeLabel(this, "noiseThresholdLabel", "", 350, 268);

  Button1 = new TButton(this, "Button1");
  Button1->setCaption("OK");
  Button1->setBounds(16, 360, 75, 25);
  Button2 = new TButton(this, "Button2");
  Button2->setCaption("Reset");
  Button2->setBounds(104, 360, 75, 25);

  // After this block only the check box, the standard deviation row and the two buttons are in
  // view. A caller that needs the profile choice, kernel size or noise threshold has to show them
  // itself.
  for (TControl* hidden : {static_cast<TControl*>(TrackBar1), static_cast<TControl*>(Label1),
                           static_cast<TControl*>(Label3), static_cast<TControl*>(GroupBox1)})
    hidden->Hide();
  showWingControls(false);
  showKernelSizeControls(false);
  showNoiseControls(false);

  // Position 200 on the amplitude bar reads as 2, and position 333 on the standard deviation bar
  // as 0.333.
  const auto hundredths = [](int position) { return FloatToStr(position * 0.01L); };
  const auto thousandths = [](int position) { return FloatToStr(position * 0.001L); };
  TrackBar1->setValueLabel(Label3, hundredths);
  TrackBar2->setValueLabel(Label4, thousandths);
  noiseThresholdTrackBar->setValueLabel(noiseThresholdLabel, thousandths);
  wingAdjustmentTrackBar->setValueLabel(wingPositionValue, hundredths);
  CheckBox1->OnClick = [this](TObject* s) { CheckBox1Click(s); };
  gaussianRadioButton->OnClick = [this](TObject* s) { gaussianRadioButtonClick(s); };
  moffatRadioButton->OnClick = [this](TObject* s) { moffatRadioButtonClick(s); };
  exponentialRadioButton->OnClick = [this](TObject* s) { exponentialRadioButtonClick(s); };
  Button1->OnClick = [this](TObject* s) { Button1Click(s); };
  Button1->Default = true;
  Button2->OnClick = [this](TObject* s) { Button2Click(s); };
  OnDesignRestored = [this](TObject* s) {
    CheckBox1Click(s);
    showWingControls(!gaussianRadioButton->Checked());
  };
}

// Derives visibility from the box's present state instead of toggling it, so the design-restored
// handler can call it at any time with the right outcome.
void TForm40::CheckBox1Click(TObject*) {
  const bool shown = CheckBox1->Checked();
  for (TControl* control : {static_cast<TControl*>(TrackBar1), static_cast<TControl*>(Label3),
                            static_cast<TControl*>(Label1)})
    control->setVisible(shown);
}

// Beta is the exponent in the Moffat and exponential formulas; the Gaussian one does not use it,
// so that choice hides the bar.
void TForm40::moffatRadioButtonClick(TObject*) { showWingControls(true); }
void TForm40::exponentialRadioButtonClick(TObject*) { showWingControls(true); }
void TForm40::gaussianRadioButtonClick(TObject*) { showWingControls(false); }
void TForm40::Button1Click(TObject*) {
  setModalResult(mrOk);
  Close();
}

// Brings back the constructor's settings: amplitude 200 (2.00), standard deviation 333 (0.333),
// threshold 5 (0.005), beta 100 (1.00), size 29, Gaussian. The amplitude bar passes through 400
// first, and the later assignment decides its value. A default changed in the constructor has to
// be changed here too.
void TForm40::Button2Click(TObject*) {
  TrackBar1->setPosition(400);
  TrackBar2->setPosition(333);
  noiseThresholdTrackBar->setPosition(5);
  wingAdjustmentTrackBar->setPosition(100);
  showWingControls(false);
  gaussianRadioButton->setChecked(true);
  kernelSizeComboBox->setText("29");
  TrackBar1->setPosition(200);
  TrackBar2->setPosition(333);
  noiseThresholdTrackBar->setPosition(5);
  wingAdjustmentTrackBar->setPosition(100);
  CheckBox1->setChecked(false);
}

void TForm40::showWingControls(bool shown) {
  for (TControl* control :
       {static_cast<TControl*>(wingAdjustmentTrackBar), static_cast<TControl*>(wingPositionLabel),
        static_cast<TControl*>(wingPositionValue)})
    control->setVisible(shown);
}

void TForm40::showNoiseControls(bool shown) {
  for (TControl* control :
       {static_cast<TControl*>(noiseThresholdTrackBar),
        static_cast<TControl*>(noiseThresholdCaption), static_cast<TControl*>(noiseThresholdLabel)})
    control->setVisible(shown);
}

void TForm40::showKernelSizeControls(bool shown) {
  kernelSizeComboBox->setVisible(shown);
  kernelSizeLabel->setVisible(shown);
}
