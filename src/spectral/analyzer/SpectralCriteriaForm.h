#pragma once
#include "vcl/Vcl.h"

class TspectralCriteriaForm : public TForm {
 public:
  explicit TspectralCriteriaForm(TComponent* owner);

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
