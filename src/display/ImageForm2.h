#pragma once
#include "vcl/Form.h"
#include "vcl/Image.h"

// An image window: the picture at full size, the client area capped at 500 x 500.
class TImageForm2 : public TForm {
 public:
  explicit TImageForm2(TComponent* owner);

  // The shown image at full size.
  TImage* Image1;

  // Map corners and hemisphere for the coordinate readouts.
  double upperLeftX = 0, upperLeftY = 0, lowerRightX = 0, lowerRightY = 0;
  unsigned char northernHemisphere = 0;
  void setUpperLeftX(double x) { upperLeftX = x; }
  void setUpperLeftY(double y) { upperLeftY = y; }
  void setLowerRightX(double x) { lowerRightX = x; }
  void setLowerRightY(double y) { lowerRightY = y; }
  unsigned char setNorthernHemisphere(unsigned char flag) { return northernHemisphere = flag; }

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
