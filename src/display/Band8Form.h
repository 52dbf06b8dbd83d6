#pragma once
#include "vcl/Form.h"
#include "vcl/Image.h"

// An image window: the picture at full size, the client area capped at 500 x 500.
class TBand8Form : public TForm {
 public:
  explicit TBand8Form(TComponent* owner);

  // The shown image at full size.
  TImage* Image1;
};

extern TBand8Form* Band8Form;
