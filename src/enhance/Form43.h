#pragma once
#include "vcl/Vcl.h"

// The vegetation index (and borrowed scale factor) input form.
class TForm43 : public TForm {
 public:
  explicit TForm43(TComponent* owner);

  TTrackBar* VITrackBar;  // 0 to 200

  // File | Close: its own caption and the middle position.
  void resetForNewSession();
};

extern TForm43* Form43;
