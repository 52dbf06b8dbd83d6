#pragma once
#include "vcl/Vcl.h"

class TForm20 : public TForm {
 public:
  explicit TForm20(TComponent* owner);

  TMemo* Memo1;  // the read-only report
};

extern TForm20* Form20;
