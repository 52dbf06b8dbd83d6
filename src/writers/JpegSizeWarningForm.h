#pragma once
#include "vcl/Vcl.h"

// "Information": warns that a picture may be too large to save as JPEG and
// keeps the person's answer for the save that asked.
class TForm19 : public TForm {
 public:
  explicit TForm19(TComponent* owner);

  TLabel* Label1;
  TButton* Button1;  // "Proceed"
  TButton* Button2;  // "Abort Save"
  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);

  bool getProceed() const { return proceed; }
  unsigned char proceed = 1;  // 1 go on with the save, 0 abort it
};

extern TForm19* Form19;
