#pragma once
#include "vcl/Form.h"

class TResampleInputBox : public TForm {
 public:
  explicit TResampleInputBox(TComponent* owner);
};

extern TResampleInputBox* ResampleInputBox;
