/*
 * Declares a form with three labels and one closing button, plus its shared pointer.
 */
#pragma once
#include "vcl/Vcl.h"

class TaboutBox : public TForm {
 public:
  explicit TaboutBox(TComponent* owner);

  TLabel* versionLabel;
  TLabel* noticeLabel;
  TLabel* webAddressLabel;
  TButton* Button1;  // "OK"
  void Button1Click(TObject* Sender);
};

extern TaboutBox* aboutBox;
