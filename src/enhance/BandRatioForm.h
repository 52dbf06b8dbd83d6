#pragma once
#include "vcl/Vcl.h"

class TbandRatioForm : public TForm {
 public:
  explicit TbandRatioForm(TComponent* owner);

  // What the band-ratio operations read while they run.
  double ratioScaleFactor = 0;  // "Band Ratio Scale Factor", stored by OK
  TTrackBar* TrackBar1;         // upper clipping percent
  TCheckBox* CheckBox1;         // the final equalization
  TCheckBox* CheckBox2;         // "Histogram Stretch ": rescale below the clip value
};

extern TbandRatioForm* bandRatioForm;
