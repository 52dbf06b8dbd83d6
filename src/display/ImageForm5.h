#pragma once
#include "display/MapReadout.h"
#include "display/PixelReadout.h"
#include "vcl/Form.h"
#include "vcl/Image.h"

// An image window ("NIR Form"): the picture at full size, the client area
// capped at 500 x 500; a readout by model type and spectral picks of either group.
// What the window keeps of the image shown and the picks made on it, each
// member with its start value, which File | Close goes back to.
struct ImageForm5State : ProbedMapReadout, PixelReadout {
  int spectralPickCount1 = 0, spectralPickCount2 = 0;  // groups 1 and 2, each stops at 50
  int clickX = 0, clickY = 0;  // the last click, read by Spectral Zoom
};

class TImageForm5 : public TForm, public ImageForm5State {
 public:
  explicit TImageForm5(TComponent* owner);
  std::any ownValues() const override { return static_cast<const ImageForm5State&>(*this); }
  void restoreOwnValues(const std::any& values) override { putBackValues<ImageForm5State>(*this, values); }

  // The shown image at full size.
  TImage* Image1;

  void setSpectralPickCount(int count) { spectralPickCount1 = count; }
  // File | Close: every member back to its start value.
  void resetToStartValues() { static_cast<ImageForm5State&>(*this) = ImageForm5State{}; }
  int getClickX() const { return clickX; }
  int getClickY() const { return clickY; }

  void Image1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image1Click(TObject* Sender);
};

extern TImageForm5* ImageForm5;
