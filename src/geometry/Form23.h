#pragma once
#include "vcl/Form.h"

class TForm23 : public TForm {
 public:
  explicit TForm23(TComponent* owner);

  unsigned char accepted = 1;  // cleared by Cancel; the resize commands read it
};

extern TForm23* Form23;
