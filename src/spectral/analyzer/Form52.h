/*
 * Declares a captioned form and the global pointer to it.
 */
#pragma once
#include "vcl/Form.h"

class TForm52 : public TForm {
 public:
  explicit TForm52(TComponent* owner);
};

extern TForm52* Form52;
