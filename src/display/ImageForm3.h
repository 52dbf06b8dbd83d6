#pragma once
#include "vcl/Form.h"

// An image window: the picture at full size, the client area capped at 500 x 500.
class TImageForm3 : public TForm {
 public:
  explicit TImageForm3(TComponent* owner);
};

extern TImageForm3* ImageForm3;
