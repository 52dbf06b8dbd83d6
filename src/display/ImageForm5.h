#pragma once
#include "vcl/Form.h"
#include "vcl/Image.h"

// An image window: the picture at full size, the client area capped at 500 x 500.
class TImageForm5 : public TForm {
 public:
  explicit TImageForm5(TComponent* owner);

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

  int modelType = 0;  // GTModelTypeGeoKey of the file last probed
  void setModelType(int type) { modelType = type; }
  int spectralPickCount = 0;
  void setSpectralPickCount(int count) { spectralPickCount = count; }
};

extern TImageForm5* ImageForm5;
