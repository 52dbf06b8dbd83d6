#pragma once
#include "vcl/Vcl.h"

// "Exit Form": asks before the program ends.
class TForm42 : public TForm {
 public:
  explicit TForm42(TComponent* owner);

  TLabel* Label1;    // "Are you sure you want to quit?"
  TButton* Button1;  // "Yes"
  void Button1Click(TObject* Sender);
};

extern TForm42* Form42;
