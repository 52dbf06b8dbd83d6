#pragma once
#include "vcl/Vcl.h"

// "Color Pixel Form": the colour picked in the RGB window (red, green and
// blue in Edit1 to Edit3) and the colour the class tools paint with.
class TcolorPixelForm : public TForm {
 public:
  explicit TcolorPixelForm(TComponent* owner);

  TEdit* Edit1;  // red
  TEdit* Edit2;  // green
  TEdit* Edit3;  // blue, read-only
  TButton* Button1;  // "OK"
  TGroupBox* GroupBox1;  // "Color Selection Group Box"
  TRadioButton* RadioButtons[10];  // RadioButton1 .. RadioButton10, "Red" .. "Pink"

  bool unhighlight = false;
  bool outline = false;
  bool outlineMode = false;
  void setUnhighlight(bool on) { unhighlight = on; }
  void setOutline(bool on) { outline = on; }
  void setOutlineMode(bool on) { outlineMode = on; }
};

extern TcolorPixelForm* colorPixelForm;
