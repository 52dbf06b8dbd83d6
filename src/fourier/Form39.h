/*
 * Declares a form without controls of its own, reached through a global pointer.
 */
#pragma once
#include "vcl/Form.h"

class TForm39 : public TForm {
 public:
  explicit TForm39(TComponent* owner);
};

extern TForm39* Form39;
