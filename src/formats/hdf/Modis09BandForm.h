#pragma once
#include "vcl/Vcl.h"

// "MODIS 09 Band Form": the band of a 250 m (MODISBox) or 500 m
// (MODISA1Box) product; the reader shows the box of its product.
class TForm50 : public TForm {
 public:
  explicit TForm50(TComponent* owner);

  TComboBox* MODISBox;    // "Band 1", "Band 2"
  TComboBox* MODISA1Box;  // "Band 1" .. "Band 7"
  TButton* Button1;       // "OK"
  void Button1Click(TObject* Sender);
};

extern TForm50* Form50;
