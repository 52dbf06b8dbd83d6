#pragma once
#include "vcl/Form.h"

class TbandRatioForm : public TForm {
 public:
  explicit TbandRatioForm(TComponent* owner);
};

extern TbandRatioForm* bandRatioForm;
