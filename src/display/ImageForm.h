#pragma once
#include "vcl/Form.h"
#include "vcl/Image.h"

#include <cstdint>

// An image window: the picture at full size, the client area capped at 500 x 500.
class TImageForm : public TForm {
 public:
  explicit TImageForm(TComponent* owner);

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

  // GTModelTypeGeoKey of the file last probed: projected coordinates read as integers.
  int modelType = 0;
  void setModelType(int type) { modelType = type; }
  // Clears the cursor's map coordinates and the stored corners.
  void clearMapCoordinates();
  bool gcpPicking = false;
  void setGcpPicking(bool on) { gcpPicking = on; }
  int spectralPickCount = 0;  // at most 50
  void setSpectralPickCount(int count) { spectralPickCount = count; }
  bool demLoaded = false;  // the elevation readout reads the window's 16-bit array
  void setDemLoaded(bool loaded) { demLoaded = loaded; }
  double cursorMapX = 0, cursorMapY = 0;

  // 16-bit copies of the subset bands shown (AllocationManager rows), subsetRows rows each.
  uint16_t** subset16Band1 = nullptr;
  uint16_t** subset16Band2 = nullptr;
  uint16_t** subset16Band3 = nullptr;
  int subsetRows = 0;
  int getSubsetRows() const { return subsetRows; }
  void freeSubset16Band1();
  void freeSubset16Band2();
  void freeSubset16Band3();
};

extern TImageForm* ImageForm;
