#pragma once
#include "vcl/Form.h"

class TForm23 : public TForm {
 public:
  explicit TForm23(TComponent* owner);
};

extern TForm23* Form23;
