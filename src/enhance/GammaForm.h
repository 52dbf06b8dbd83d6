#pragma once
#include "vcl/Form.h"

class TgammaForm : public TForm {
 public:
  explicit TgammaForm(TComponent* owner);
};

extern TgammaForm* gammaForm;
