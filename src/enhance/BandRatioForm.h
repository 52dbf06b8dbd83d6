#pragma once
#include <string>

#include "vcl/Vcl.h"

// "Band Ratio Form": the scale factor, upper clipping value and stretch
// switches of Band Ratio. Other commands borrow it under their own captions
// and ranges and put it back afterwards.
class TbandRatioForm : public TForm {
 public:
  explicit TbandRatioForm(TComponent* owner);

  // What the band-ratio operations read while they run.
  double ratioScaleFactor = 0;  // "Band Ratio Scale Factor", stored by OK
  TLabel* Label3;               // "Band Ratio Scale Factor"
  TEdit* Edit1;                 // the scale factor as typed
  TCheckBox* CheckBox1;         // "Compute Cutoff" (Band Ratio: the final equalization)
  TCheckBox* CheckBox2;         // "Histogram Stretch ": rescale below the clip value
  TTrackBar* TrackBar1;         // upper clipping value
  TLabel* Label1;               // the track bar's position
  TLabel* Label2;               // "Band Ratio Upper Cutoff Value"
  TButton* Button1;             // "OK"

  // Label1 shows the track bar's position.
  void TrackBar1Change(TObject* Sender);
  // Stores Edit1's number as the scale factor and closes; refuses other text.
  void Button1Click(TObject* Sender);
  // Not empty, and digits, '.' and '-' only.
  static bool isNumberText(const std::string& text);
};

extern TbandRatioForm* bandRatioForm;
