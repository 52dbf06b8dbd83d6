#pragma once
#include "vcl/Vcl.h"

// "ASTER Band Selection Form": which of the 15 image data sets to read.
class TForm49 : public TForm {
 public:
  explicit TForm49(TComponent* owner);

  TComboBox* bandBox;
  TButton* Button1;  // "OK"
  void Button1Click(TObject* Sender);

  // The entries of bandBox, in group-index order.
  static const char* const bandNames[15];
};

extern TForm49* Form49;
