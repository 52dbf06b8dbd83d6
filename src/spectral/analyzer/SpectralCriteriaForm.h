#pragma once
#include "vcl/Vcl.h"

class TspectralCriteriaForm : public TForm {
 public:
  explicit TspectralCriteriaForm(TComponent* owner);

  // Band groups 1 to 5 and 7 to 10 ("Band n Reflectance"; 8 to 10 disabled at
  // start), each with its "Must Exceed" (checked) / "Less Than" pair
  // RadioButton1 / RadioButton2 .. RadioButton17 / RadioButton18.
  TGroupBox* bandGroups[9];
  TRadioButton* exceedRadioButtons[9];
  TRadioButton* lessThanRadioButtons[9];
  TGroupBox* euclideanCutoffGroupBox;  // "Distance Fraction Level", hidden at start
  TGroupBox* maskGroupBox;             // "Mask Group"
  TCheckBox* createMaskCheckBox;       // "Create Mask"
  TRadioButton* positiveMaskRadioButton;
  TRadioButton* negativeMaskRadioButton;
  TCheckBox* TwoSpectraCheckBox;  // "Input Two Spectra"

  // The band track bars TrackBar1 .. TrackBar5, TrackBar7 .. TrackBar10 (-5
  // to 20000, a position being reflectance x 10000) and their value labels
  // Label1 .. Label10, by band position 0 to 8.
  TTrackBar* bandTrackBars[9];
  TLabel* bandValueLabels[9];
  TCheckBox* CheckBox8;  // "Lock Track Bars"
  // The track bar with this number (1 to 5, 7 to 10), or null.
  TTrackBar* trackBar(int number) const;
  // OnChange of a band track bar: its label, then, when locked and this bar
  // was entered last, the other bars at their recorded offsets.
  void bandTrackBarChange(int position);
  // OnEnter: this bar is the entered one; the others' offsets from it are kept.
  void bandTrackBarEnter(int position);

  // Cancel clears the flag; the analyzers stop without a message when it is clear.
  void setAccepted(bool accepted) { accepted_ = accepted; }
  bool getAccepted() const { return accepted_; }

  // File | Close: accepted again, one spectrum.
  void resetForNewSession();

 private:
  bool accepted_ = true;
  int lockOffset_[9][9] = {};
  bool enteredTrackBar_[9] = {};
};

extern TspectralCriteriaForm* spectralCriteriaForm;
