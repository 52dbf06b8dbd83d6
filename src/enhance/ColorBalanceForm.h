#pragma once
#include "vcl/Vcl.h"

class TColorBalanceForm : public TForm {
 public:
  explicit TColorBalanceForm(TComponent* owner);

  TImage* baseImage;  // the unchanged chip
  // Offsets for the three colours, -255 to 255.
  TTrackBar* TrackBarRed;
  TTrackBar* TrackBarGreen;
  TTrackBar* TrackBarBlue;

  void resetTrackBars();
  // File | Close: closed, its chip emptied and no offsets.
  void resetForNewSession();
};

extern TColorBalanceForm* ColorBalanceForm;
