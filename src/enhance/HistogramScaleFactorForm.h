#pragma once
#include "vcl/Vcl.h"

// The proportional stretch's scale factor: track-bar position x 0.1.
class TForm48 : public TForm {
 public:
  explicit TForm48(TComponent* owner);

  TTrackBar* TrackBar1;  // 10 to 100, 50 at start
  TLabel* Label1;        // the current factor
  TLabel* Label2;
  TButton* Button1;      // "OK"

  void Button1Click(TObject* Sender);
  // The factor the position gives, 1.0 to 10.0.
  float scaleFactor() const;
};

extern TForm48* Form48;
