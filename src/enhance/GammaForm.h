#pragma once
#include "vcl/Vcl.h"

// "Gamma Adjust": one gamma a colour channel, track-bar position x 0.01.
class TgammaForm : public TForm {
 public:
  explicit TgammaForm(TComponent* owner);

  TTrackBar* blueChannelTrackBar;   // 10 to 800; the single gamma in grayscale mode
  TTrackBar* greenChannelTrackBar;  // 10 to 800
  TTrackBar* redChannelTrackBar;    // 10 to 800
  TCheckBox* lockChannels;          // "Lock Channels"
};

extern TgammaForm* gammaForm;
