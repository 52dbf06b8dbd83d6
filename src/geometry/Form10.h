#pragma once
#include "vcl/Vcl.h"

class TForm10 : public TForm {
 public:
  explicit TForm10(TComponent* owner);

  // Size of the image last read or displayed.
  int imageHeight = 0, imageWidth = 0;
  void setImageHeight(int rows) { imageHeight = rows; }
  int setImageWidth(int columns) { return imageWidth = columns; }
  int getImageWidth() const { return imageWidth; }
  int getImageHeight() const { return imageHeight; }

  // Manual corners in pixels and in map coordinates.
  TEdit* ulX;
  TEdit* ulY;
  TEdit* lrX;
  TEdit* lrY;
  TEdit* UL_CORNER_MAPX_Data;
  TEdit* UL_CORNER_MAPY_Data;
  TEdit* LR_CORNER_MAPX_Data;
  TEdit* LR_CORNER_MAPY_Data;
  TButton* EnterButton;              // "Enter"
  TButton* rubberBandButton;         // "Rubber Band Box Select"
  TButton* updateCoordinateButton1;  // "Accept Pixel Entries"
  TRadioButton* pixelsRadioButton1;      // "Select by Pixels"
  TRadioButton* coordinatesRadioButton;  // "Select by Coordinates"
  TCheckBox* imageDisplayCheckBox;       // "Display Subset Images"
  TGroupBox* GroupBox1;                  // "Change Group Box"
  TCheckBox* changeCheckBox;             // "Select Change Subset"
  TRadioButton* RadioButton1;            // "First Group"
  TRadioButton* RadioButton2;            // "Second Group"

  // File | Close: closed, selection by pixels; the eight corners back to "0"
  // unless a subset command asked to keep them.
  void resetForNewSession(bool clearCorners);
};

extern TForm10* Form10;
