#pragma once
#include "vcl/Form.h"
#include "vcl/Image.h"

// An image window: the picture at full size, the client area capped at 500 x 500.
class TImageForm3 : public TForm {
 public:
  explicit TImageForm3(TComponent* owner);

  // The shown image at full size.
  TImage* Image1;
};

extern TImageForm3* ImageForm3;
