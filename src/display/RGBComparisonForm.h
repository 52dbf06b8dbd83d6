#pragma once
#include "display/MapReadout.h"
#include "vcl/Form.h"

// An image window: the picture at full size, the client area capped at 500 x 500.
class TRGBComparisonForm : public TForm, public ProbedMapReadout {
 public:
  explicit TRGBComparisonForm(TComponent* owner);
};

extern TRGBComparisonForm* RGBComparisonForm;
