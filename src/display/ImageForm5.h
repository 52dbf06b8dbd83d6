#pragma once
#include "display/MapReadout.h"
#include "vcl/Form.h"
#include "vcl/Image.h"

// An image window: the picture at full size, the client area capped at 500 x 500.
class TImageForm5 : public TForm, public ProbedMapReadout {
 public:
  explicit TImageForm5(TComponent* owner);

  // The shown image at full size.
  TImage* Image1;

  int spectralPickCount = 0, spectralPickCount2 = 0;  // groups 1 and 2, each stops at 50
  void setSpectralPickCount(int count) { spectralPickCount = count; }
  int clickX = 0, clickY = 0;  // the last click, read by Spectral Zoom
  int getClickX() const { return clickX; }
  int getClickY() const { return clickY; }
};

extern TImageForm5* ImageForm5;
