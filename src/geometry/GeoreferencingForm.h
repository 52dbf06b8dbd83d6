#pragma once
#include <string>

#include "vcl/Vcl.h"

// "Georeferencing Form": the upper-left corner, pixel size, datum and UTM
// zone of the image shown, for Georeference | North Is Up (mode 1). Mode 2
// (Image Rotation) shows it too, but its OK changes nothing.
class TForm36 : public TForm {
 public:
  explicit TForm36(TComponent* owner);

  TEdit* ULXEditBox;
  TEdit* ULYEditBox;
  TEdit* scaleXEditBox;
  TEdit* scaleYEditBox;
  TComboBox* ComboBox1;  // datum
  TComboBox* ComboBox2;  // UTM zone
  TEdit* URXEditBox;
  TEdit* URYEditBox;
  TEdit* LLXEditBox;
  TEdit* LLYEditBox;
  TEdit* LRXEditBox;
  TEdit* LRYEditBox;
  TButton* Button1;  // OK

  int mode = 1;
  void setMode(int m) { mode = m; }
  std::string getZoneText() const { return ComboBox2->Text(); }
  std::string getDatumText() const { return ComboBox1->Text(); }

  void Button1Click(TObject* Sender);
};

extern TForm36* Form36;
