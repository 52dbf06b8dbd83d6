#pragma once
#include "vcl/Form.h"

// An image window: the picture at full size, the client area capped at 500 x 500.
class TImageForm10 : public TForm {
 public:
  explicit TImageForm10(TComponent* owner);
};

extern TImageForm10* ImageForm10;
