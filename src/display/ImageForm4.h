#pragma once
#include "vcl/Form.h"
#include "vcl/Image.h"

// An image window: the picture at full size, the client area capped at 500 x 500.
class TImageForm4 : public TForm {
 public:
  explicit TImageForm4(TComponent* owner);

  // The shown image at full size.
  TImage* Image1;
};

extern TImageForm4* ImageForm4;
