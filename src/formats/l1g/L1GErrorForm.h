#pragma once
#include "vcl/Vcl.h"

// "Error!": the metadata file could not be read. Made at start-up; its OK closes it.
class TL1GErrorForm : public TForm {
 public:
  explicit TL1GErrorForm(TComponent* owner);
  TLabel* Label1;  // "Error opening or processing metadata file"
  TLabel* Label2;  // "Please enter data manually"
  TButton* Button1;  // "OK"
};

extern TL1GErrorForm* L1GErrorForm;
