#pragma once
#include "vcl/Vcl.h"

class TForm27 : public TForm {
 public:
  explicit TForm27(TComponent* owner);

  // The mode-dependent entries, hidden until a calibration command shows its pair.
  TLabel* Label1;                 // "Absolute Calibration Factor" (WorldView-2)
  TLabel* Label2;                 // "Relative Bandwidth" (WorldView-2)
  TLabel* brightnessAdjustLabel;  // "Brightness Adjust" (EO-1 ALI)
  TLabel* offsetLabel;            // "Offset" (EO-1 ALI)
  TEdit* Edit1;

  // File | Close: the mode-dependent entries hidden again.
  void resetForNewSession();
};

extern TForm27* Form27;
