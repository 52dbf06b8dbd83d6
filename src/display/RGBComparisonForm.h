#pragma once
#include "display/MapReadout.h"
#include "display/PixelReadout.h"
#include "vcl/Image.h"
#include "vcl/Vcl.h"

// "RGBComparisonForm": a kept copy of the RGB window's picture, so that two
// results can be compared. It reports the cursor and nothing else.
class TRGBComparisonForm : public TForm, public ProbedMapReadout, public PixelReadout {
 public:
  explicit TRGBComparisonForm(TComponent* owner);

  // Sized to the image by the composite engine, not to the window.
  TImage* Image1;

  void Image1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  // Closing empties the picture.
  void FormCloseQuery(TObject* Sender, bool& CanClose);
};

extern TRGBComparisonForm* RGBComparisonForm;
