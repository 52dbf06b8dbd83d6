/*
 * Declares a form without controls of its own, and its global pointer.
 */
#pragma once
#include "vcl/Form.h"

class TForm46 : public TForm {
 public:
  explicit TForm46(TComponent* owner);
};

extern TForm46* Form46;
