/*
 * Declares a plain form class and the global pointer to it.
 */
#pragma once
#include "vcl/Form.h"

class TForm19 : public TForm {
 public:
  explicit TForm19(TComponent* owner);
};

extern TForm19* Form19;
