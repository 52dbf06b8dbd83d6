#pragma once
#include "vcl/Form.h"

class TcolorPixelForm : public TForm {
 public:
  explicit TcolorPixelForm(TComponent* owner);
};

extern TcolorPixelForm* colorPixelForm;
