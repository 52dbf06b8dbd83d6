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

  // Cancel clears the flag; the analyzers stop without a message when it is clear.
  void setAccepted(bool accepted) { accepted_ = accepted; }
  bool getAccepted() const { return accepted_; }

  // File | Close: accepted again, one spectrum.
  void resetForNewSession();

 private:
  bool accepted_ = true;
};

extern TspectralCriteriaForm* spectralCriteriaForm;
