#pragma once
#include <string>

#include "display/MapReadout.h"
#include "vcl/Form.h"
#include "vcl/Image.h"

// What the window keeps of the image shown, the picks and the zoomed view,
// each member with its start value, which File | Close goes back to.
struct ImageForm2State : MapReadout {
  // The pixel under the cursor at the last move.
  std::string pixelText;
  int pixelColor = 0;
  unsigned redValue = 0, greenValue = 0, blueValue = 0;
  double cursorMapX = 0, cursorMapY = 0;

  // Control-point picking and the zoomed-view readout.
  bool gcpPicking = false;
  int gcpPickState = 0;  // which of the three control points the next click fills
  int zoomFactor = 0;
  bool zoomedView = false;
  float pixelScaleX = 0, pixelScaleY = 0;

  // The zoomed view: where it starts in the source image, the last click in
  // window pixels and, in zoomed view, mapped back to source pixels.
  int clickX = 0, clickY = 0;
  int zoomOriginX = 0, zoomOriginY = 0;
  int zoomClickX = 0, zoomClickY = 0;
  int sourceClickX = 0, sourceClickY = 0;
  int imageColumns = 0, imageRows = 0;
  float mapWidth = 0, mapHeight = 0;
};

// An image window: the picture at full size, the client area capped at 500 x 500.
class TImageForm2 : public TForm, public ImageForm2State {
 public:
  explicit TImageForm2(TComponent* owner);
  std::any ownValues() const override { return static_cast<const ImageForm2State&>(*this); }
  void restoreOwnValues(const std::any& values) override { putBackValues<ImageForm2State>(*this, values); }

  // The shown image at full size.
  TImage* Image1;

  void setGcpPicking(bool on) { gcpPicking = on; }
  void setGcpPickState(int state) { gcpPickState = state; }
  void setZoomFactor(int factor) { zoomFactor = factor; }
  void setZoomedView(bool zoomed) { zoomedView = zoomed; }
  void setPixelScaleX(float x) { pixelScaleX = x; }
  void setPixelScaleY(float y) { pixelScaleY = y; }
  // File | Close: every member back to its start value.
  void resetToStartValues() { static_cast<ImageForm2State&>(*this) = ImageForm2State{}; }
  void setZoomOriginX(int x) { zoomOriginX = x; }
  void setZoomOriginY(int y) { zoomOriginY = y; }
  int getZoomOriginX() const { return zoomOriginX; }
  int getZoomOriginY() const { return zoomOriginY; }
  int getClickX() const { return clickX; }
  int getClickY() const { return clickY; }
  int getZoomClickX() const { return zoomClickX; }
  int getZoomClickY() const { return zoomClickY; }
  int getSourceClickX() const { return sourceClickX; }
  int getSourceClickY() const { return sourceClickY; }
  // The size and map corners of the zoomed view, after Spectral Zoom drew it.
  void updateZoomExtent();

  void Image1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image1Click(TObject* Sender);
  // Closing empties the picture.
  void FormCloseQuery(TObject* Sender, bool& CanClose);
};

extern TImageForm2* ImageForm2;
