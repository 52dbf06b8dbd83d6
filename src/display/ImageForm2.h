#pragma once
#include "display/MapReadout.h"
#include "vcl/Form.h"
#include "vcl/Image.h"

// An image window: the picture at full size, the client area capped at 500 x 500.
class TImageForm2 : public TForm, public MapReadout {
 public:
  explicit TImageForm2(TComponent* owner);

  // The shown image at full size.
  TImage* Image1;

  // Control-point picking and the zoomed-view readout.
  bool gcpPicking = false;
  int gcpPickState = 0;  // which of the three control points the next click fills
  int zoomFactor = 0;
  bool zoomedView = false;
  void setGcpPicking(bool on) { gcpPicking = on; }
  void setGcpPickState(int state) { gcpPickState = state; }
  void setZoomFactor(int factor) { zoomFactor = factor; }
  void setZoomedView(bool zoomed) { zoomedView = zoomed; }
  float pixelScaleX = 0, pixelScaleY = 0;
  void setPixelScaleX(float x) { pixelScaleX = x; }
  void setPixelScaleY(float y) { pixelScaleY = y; }
};

extern TImageForm2* ImageForm2;
