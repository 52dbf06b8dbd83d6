/*
 * Declares a captioned form and the global pointer to it.
 */
#pragma once
#include "vcl/Form.h"

class TForm49 : public TForm {
 public:
  explicit TForm49(TComponent* owner);
};

extern TForm49* Form49;
