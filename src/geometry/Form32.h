/*
 * Declares a form with only a constructor, and its shared pointer.
 */
#pragma once
#include "vcl/Form.h"

class TForm32 : public TForm {
 public:
  explicit TForm32(TComponent* owner);
};

extern TForm32* Form32;
