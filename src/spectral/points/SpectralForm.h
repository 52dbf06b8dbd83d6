#pragma once
#include "vcl/Vcl.h"

// "Spectral Form": how clicks in the image windows pick pixels for the point spectra.
class TspectralForm : public TForm {
 public:
  explicit TspectralForm(TComponent* owner);

  TLabel* pickCountValue;
  TEdit* spectralXTextBox;
  TEdit* spectralYTextBox;
  TRadioButton* zoomEnabledRadioButton;   // "Zoom Enabled"
  TRadioButton* zoomDisabledRadioButton;  // "Zoom Disabled": clicks pick pixels
  TGroupBox* GroupBox1;                   // "Select Group"
  TRadioButton* group1RadioButton;
  TRadioButton* group2RadioButton;

  void setAccepted(bool accepted) { accepted_ = accepted; }
  bool getAccepted() const { return accepted_; }
  void setGroup1PickIndex(int index) { group1PickIndex_ = index; }
  int getGroup1PickIndex() const { return group1PickIndex_; }
  // Picks of the second group (a second spectrum for the analyzers).
  void setGroup2PickIndex(int index) { group2PickIndex_ = index; }
  int getGroup2PickIndex() const { return group2PickIndex_; }

  // File | Close: hidden, accepted, picking into group 1 from pick 0.
  void resetForNewSession();

 private:
  bool accepted_ = true;
  int group1PickIndex_ = 0;
  int group2PickIndex_ = 0;
};

extern TspectralForm* spectralForm;
