#pragma once
#include "vcl/Form.h"

class TForm31 : public TForm {
 public:
  explicit TForm31(TComponent* owner);
};

extern TForm31* Form31;
