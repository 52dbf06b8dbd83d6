/*
 * Declares a form that adds only a constructor, plus its global pointer.
 */
#pragma once
#include "vcl/Form.h"

class TForm40 : public TForm {
 public:
  explicit TForm40(TComponent* owner);
};

extern TForm40* Form40;
