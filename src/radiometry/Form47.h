/*
 * Declares a form without controls of its own, and its global pointer.
 */
#pragma once
#include "vcl/Form.h"

class TForm47 : public TForm {
 public:
  explicit TForm47(TComponent* owner);
};

extern TForm47* Form47;
