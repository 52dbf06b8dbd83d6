#pragma once
#include <cstdint>
#include <optional>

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
  void setGroup2PickIndex(int index) { group2PickIndex_ = index; }
  int getGroup2PickIndex() const { return group2PickIndex_; }

  // A pixel picked in an image window, kept in slot `index` of its group.
  struct PickedPixel {
    int32_t x = 0, y = 0, index = 0;
  };
  static constexpr int picksPerGroup = 50;
  std::optional<PickedPixel> group1Picks[picksPerGroup];
  std::optional<PickedPixel> group2Picks[picksPerGroup];
  // Stores the pick in slot index and logs "x  y  index"; an index outside
  // the 50 slots stores nothing.
  void addGroup1Pick(int x, int y, int index);
  void addGroup2Pick(int x, int y, int index);

  // File | Close: hidden, accepted, picking into group 1 from pick 0.
  void resetForNewSession();

 private:
  bool accepted_ = true;
  int group1PickIndex_ = 0;
  int group2PickIndex_ = 0;
};

extern TspectralForm* spectralForm;
