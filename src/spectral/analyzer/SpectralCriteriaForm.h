#pragma once
#include <vector>

#include "vcl/Vcl.h"

// The "Spectral Criteria Form": the target spectrum, the per-band manual
// criteria and the mask, fraction and cutoff options of the analyzers, and a
// second spectrum handed over by the point-spectrum computation.
// What the form keeps besides its controls.
struct CriteriaFormValues {
  bool accepted_ = true;
  int lockOffset_[9][9] = {};
  bool enteredTrackBar_[9] = {};
  int analysisType_ = 0;
  float targetReflectance_[9] = {};
  std::vector<float> secondSpectrum_;
  int secondSpectrumCapacity_ = 0;
};

class TspectralCriteriaForm : public TForm, private CriteriaFormValues {
 public:
  explicit TspectralCriteriaForm(TComponent* owner);
  std::any ownValues() const override { return static_cast<const CriteriaFormValues&>(*this); }
  void restoreOwnValues(const std::any& values) override { putBackValues<CriteriaFormValues>(*this, values); }

  // Band groups 1 to 5 and 7 to 10 ("Band n Reflectance"; 8 to 10 disabled at
  // start), each with its "Must Exceed" (checked) / "Less Than" pair
  // RadioButton1 / RadioButton2 .. RadioButton17 / RadioButton18 and its
  // "Include" box (CheckBox, CheckBox2 .. CheckBox5, CheckBox7, CheckBox9 ..
  // CheckBox11), by band position 0 to 8.
  TGroupBox* bandGroups[9];
  TRadioButton* exceedRadioButtons[9];
  TRadioButton* lessThanRadioButtons[9];
  TCheckBox* includeCheckBoxes[9];
  // The band track bars TrackBar1 .. TrackBar5, TrackBar7 .. TrackBar10 (-5
  // to 20000, a position being reflectance x 10000) and their value labels
  // Label1 .. Label10, by band position 0 to 8.
  TTrackBar* bandTrackBars[9];
  TLabel* bandValueLabels[9];

  TCheckBox* CheckBox6;  // "Retain settings"
  TLabel* Label6;        // "between runs"
  TCheckBox* CheckBox8;  // "Lock Track Bars"
  TCheckBox* euclidianDistanceCheckBox;  // "Display Euclidian Distance Scale"
  TCheckBox* TwoSpectraCheckBox;         // "Input Two Spectra"
  TButton* Button1;                      // "OK"
  TButton* Button2;                      // "Cancel"

  TGroupBox* GroupBox6;  // "Mask Group"
  TCheckBox* createMaskCheckBox;
  TRadioButton* positiveMaskRadioButton;
  TRadioButton* negativeMaskRadioButton;
  TTrackBar* euclideanLevelTrackBar;  // 0..8: 11% .. 99% included
  TLabel* euclideanLevelTextBox;
  TLabel* euclideanLevelLabel;
  TLabel* levelTickLabels[10];  // Label11 .. Label19, Label20

  TGroupBox* euclideanCutoffGroupBox;  // "Distance Fraction Level", hidden at start
  TCheckBox* closeEuclidean;           // "Distance Fraction"
  TRadioButton* fractionRadioButtons[9];  // include11 .. include88, includeAll

  TGroupBox* lowerCutoffGroupBox;  // "Cutoff Group Box"
  TCheckBox* setCutoffCheckBox;    // "Set Upper Cutoff"
  TTrackBar* upperCutoffTrackBar;  // 0..250, cutoff = position x 0.01
  TLabel* upperCutoffLabel;
  TLabel* Label23;  // "Upper Level Cutoff Value"

  // The track bar with this number (1 to 5, 7 to 10), or null.
  TTrackBar* trackBar(int number) const;
  // OnChange of a band track bar: its label, then, when locked and this bar
  // was entered last, the other bars at their recorded offsets.
  void bandTrackBarChange(int position);
  // OnEnter: this bar is the entered one; the others' offsets from it are kept.
  void bandTrackBarEnter(int position);

  void Button1Click(TObject* sender);
  void Button2Click(TObject* sender);
  void createMaskCheckBoxClick(TObject* sender);
  void closeEuclideanClick(TObject* sender);
  void setCutoffCheckBoxClick(TObject* sender);

  // Cancel, or the close box, clears the flag; the analyzers stop without a
  // message when it is clear.
  void setAccepted(bool accepted) { accepted_ = accepted; }
  bool getAccepted() const { return accepted_; }
  int setAnalysisType(int type) { return analysisType_ = type; }
  int getAnalysisType() const { return analysisType_; }

  // Target reflectances by band number (1 to 5, 7 to 10).
  void setTargetReflectance(int band, float value);
  float getTargetReflectance(int band) const;
  void setTargetReflectance1(float v) { setTargetReflectance(1, v); }
  void setTargetReflectance2(float v) { setTargetReflectance(2, v); }
  void setTargetReflectance3(float v) { setTargetReflectance(3, v); }
  void setTargetReflectance4(float v) { setTargetReflectance(4, v); }
  void setTargetReflectance5(float v) { setTargetReflectance(5, v); }
  void setTargetReflectance7(float v) { setTargetReflectance(7, v); }
  void setTargetReflectance8(float v) { setTargetReflectance(8, v); }
  void setTargetReflectance9(float v) { setTargetReflectance(9, v); }
  void setTargetReflectance10(float v) { setTargetReflectance(10, v); }
  float getTargetReflectance1() const { return getTargetReflectance(1); }
  float getTargetReflectance2() const { return getTargetReflectance(2); }
  float getTargetReflectance3() const { return getTargetReflectance(3); }
  float getTargetReflectance4() const { return getTargetReflectance(4); }
  float getTargetReflectance5() const { return getTargetReflectance(5); }
  float getTargetReflectance7() const { return getTargetReflectance(7); }

  // The second spectrum: room for capacity values, count 0; values past the
  // capacity are dropped.
  void allocateSecondSpectrum(int capacity);
  void appendSecondSpectrumValue(float value);
  int getSecondSpectrumCount() const { return int(secondSpectrum_.size()); }
  // Bars 1-5 and 7 to the first six values; only the bars that have one.
  void showSecondSpectrum();
  // Targets and bars of positions 1-5, 7, 8, 9 from the first eight values;
  // only the positions that have one.
  void loadSecondSpectrumAsTarget();
  void freeSecondSpectrum();

  // Each band value label from its track bar.
  void refreshValueLabels();

 private:
  void createBandGroups();
  void createOptionControls();

};

extern TspectralCriteriaForm* spectralCriteriaForm;
