#pragma once
#include <string>

#include "vcl/Vcl.h"

class TbandRatioForm : public TForm {
 public:
  explicit TbandRatioForm(TComponent* owner);

  // What the band-ratio operations read while they run.
  static constexpr double startScaleFactor = 1.0;  // the box's "1.0"
  double ratioScaleFactor = startScaleFactor;      // "Band Ratio Scale Factor", stored by OK
  // The upper clipping percent Band Ratio shows, stored by OK: the dark-area
  // passes borrow the track bar for their cutoff, so the bar alone cannot keep it.
  static constexpr int startClipPercent = 1;  // the track bar's first position
  int clipPercent = startClipPercent;
  TLabel* Label3;                 // "Band Ratio Scale Factor"
  TEdit* Edit1;                   // the factor as typed
  TTrackBar* TrackBar1;           // upper clipping percent
  TLabel* Label1;                 // the track bar's position
  TLabel* Label2;                 // the track bar's caption
  TCheckBox* CheckBox1;           // the final equalization
  TCheckBox* CheckBox2;           // "Histogram Stretch ": rescale below the clip value
  TButton* Button1;               // "OK"

  void Button1Click(TObject* Sender);
  // Not empty, and digits, '.' and '-' only.
  static bool isNumberText(const std::string& text);

  // The layout Band Ratio shows; and the form back as a fresh start shows
  // it, but for the factor typed, which stays with the factor OK stored.
  void setUpForBandRatio();
  void restoreDefaultState();
  // What Close puts back beyond the controls: the factor and percent stored.
  void resetForNewSession();
};

extern TbandRatioForm* bandRatioForm;
