#pragma once
// "DEM Method Data Box": exponent, weight and reference height of the DEM
// haze reduction for each colour. OK only; the positions stay between runs.
#include "vcl/Vcl.h"

class TForm46 : public TForm {
 public:
  explicit TForm46(TComponent* owner);

  // [0] blue, [1] green, [2] red.
  TTrackBar* exponentTrackBars[3];
  TTrackBar* weightTrackBars[3];
  TTrackBar* referenceHeightTrackBars[3];
  TButton* Button1;

  // The values used: exponent position x 0.01, weight x 0.1, height as is.
  float exponent(int colour) const;
  float weight(int colour) const;
  float referenceHeight(int colour) const;
};

extern TForm46* Form46;
