#pragma once
#include "vcl/Vcl.h"

class TForm20 : public TForm {
 public:
  explicit TForm20(TComponent* owner);
  // Opens beside the subset dialog whose corners it reports, over none of its boxes.
  void setVisible(bool v) override;

  TMemo* Memo1;  // the read-only report
};

extern TForm20* Form20;
