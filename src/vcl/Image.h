#pragma once
#include "vcl/Control.h"
#include "vcl/Picture.h"

class TCanvas;

// Shows its picture at full size, top-left aligned (or stretched to the
// control when Stretch is set). Repaints read the bitmap's own memory, so
// pixels written through ScanLine show at the next repaint; only the exposed
// part is drawn.
class TImage : public TControl {
 public:
  TImage(TWinControl* parent, const std::string& name);
  ~TImage() override;
  TPicture* Picture() { return &picture_; }
  TCanvas* Canvas();
  bool AutoSize = false;  // follow the picture's size
  bool Stretch = false;
  void pictureChanged();  // size follows the picture when AutoSize

  // A person's mouse on the picture, in picture coordinates.
  void mouseDown(int x, int y, TMouseButton button = mbLeft, TShiftState shift = 0);
  void mouseMove(int x, int y, TShiftState shift = 0);
  void mouseUp(int x, int y, TMouseButton button = mbLeft, TShiftState shift = 0);

 private:
  TPicture picture_;
  bool pressed_ = false;  // a left button went down on the picture
};
