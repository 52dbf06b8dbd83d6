#pragma once
#include "vcl/Form.h"

class TdisplayInformationForm : public TForm {
 public:
  explicit TdisplayInformationForm(TComponent* owner);
};

extern TdisplayInformationForm* displayInformationForm;
