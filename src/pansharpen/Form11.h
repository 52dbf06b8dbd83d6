#pragma once
#include "vcl/Vcl.h"

class TForm11 : public TForm {
 public:
  explicit TForm11(TComponent* owner);

  TButton* AddFileButton;
  TButton* SavePathButton;

  // Which batch runner the dispatcher starts, and whether the next subset run is its first.
  bool xiongFiveFileMode = false, rgbCompositeMode = false, standardFourFileMode = false;
  bool ajisaneFiveFileMode = false, hayesGapFillMode = false, terasGapFillMode = false;
  bool firstSubsetPending = true;
  void setXiongFiveFileMode(bool on) { xiongFiveFileMode = on; }
  void setRgbCompositeMode(bool on) { rgbCompositeMode = on; }
  void setStandardFourFileMode(bool on) { standardFourFileMode = on; }
  void setAjisaneFiveFileMode(bool on) { ajisaneFiveFileMode = on; }
  void setHayesGapFillMode(bool on) { hayesGapFillMode = on; }
  void setTerasGapFillMode(bool on) { terasGapFillMode = on; }
  void setFirstSubsetPending(bool pending) { firstSubsetPending = pending; }

  // File | Close: no runner chosen, files can be added again.
  void resetForNewSession();

  // Georeference of the batch outputs, kept as whole map units.
  int pixelScaleX = 0, pixelScaleY = 0, upperLeftX = 0, upperLeftY = 0;
  void setPixelScaleX(double x) { pixelScaleX = wholeUnits(x); }
  void setPixelScaleY(double y) { pixelScaleY = wholeUnits(y); }
  void setUpperLeftX(double x) { upperLeftX = wholeUnits(x); }
  void setUpperLeftY(double y) { upperLeftY = wholeUnits(y); }
  // Truncated toward zero, saturated at the int range (0 for NaN).
  static int wholeUnits(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return int(v);
  }
};

extern TForm11* Form11;
