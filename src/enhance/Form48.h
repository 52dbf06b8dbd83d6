/*
 * Declares a plain form with no data of its own, reached through one global pointer.
 */
#pragma once
#include "vcl/Form.h"

class TForm48 : public TForm {
 public:
  explicit TForm48(TComponent* owner);
};

extern TForm48* Form48;
