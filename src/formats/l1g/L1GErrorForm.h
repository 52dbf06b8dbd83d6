#pragma once
#include "vcl/Form.h"

class TL1GErrorForm : public TForm {
 public:
  explicit TL1GErrorForm(TComponent* owner);
};

extern TL1GErrorForm* L1GErrorForm;
