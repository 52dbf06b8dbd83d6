/*
 * Declares a captioned form and the global pointer to it.
 */
#pragma once
#include "vcl/Form.h"

class TForm50 : public TForm {
 public:
  explicit TForm50(TComponent* owner);
};

extern TForm50* Form50;
