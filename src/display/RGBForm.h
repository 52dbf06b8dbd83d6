#pragma once
#include "vcl/Vcl.h"
#include "vcl/Image.h"

// An image window: the picture at full size, the client area capped at 500 x 500.
class TRGBForm : public TForm {
 public:
  explicit TRGBForm(TComponent* owner);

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
  double cursorMapX = 0, cursorMapY = 0;
  void clearMapCoordinates() { cursorMapX = cursorMapY = 0; }
  int spectralPickCount = 0;
  void setSpectralPickCount(int count) { spectralPickCount = count; }

  // The class tools of a classified composite.
  TMainMenu* MainMenu1;
  TMenuItem* Highlight1;                // "Highlight"
  TMenuItem* HighlightSelectedPixels1;  // "Highlight Selected Pixels"
  TMenuItem* unHighlight;               // "Un Highlight Selected Pixels"
  TMenuItem* Outline1;                  // "Outline"
  TMenuItem* OutlineSelectedRegion1;    // "Selected Region"
  TMenuItem* Outline2;                  // "Outline"
  TMenuItem* UnOutline1;                // "Un-Outline"
  TMenuItem* OutlineAllRegions1;        // "Outline All Regions"

  // The temperature legend shown over a surface-temperature composite.
  TImage* colorBar;
  TLabel* legendLabels[10];  // Label1 .. Label10
};

extern TRGBForm* RGBForm;
