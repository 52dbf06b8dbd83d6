/*
 * Declares a form that adds only its constructor to TForm.
 */
#pragma once
#include "vcl/Form.h"

class TForm36 : public TForm {
 public:
  explicit TForm36(TComponent* owner);
};

extern TForm36* Form36;
