#pragma once
#include "vcl/Vcl.h"

// "Color Pixel Form": the colour picked in the RGB window (red, green, blue
// in Edit1..Edit3) and the palette colour chosen for highlighting; its OK
// applies the mode the RGB window's Highlight and Outline menus set.
class TcolorPixelForm : public TForm {
 public:
  explicit TcolorPixelForm(TComponent* owner);

  TLabel* Label1;
  TLabel* Label2;
  TLabel* Label3;
  TLabel* Label4;
  TLabel* Label5;
  TEdit* Edit1;  // red
  TEdit* Edit2;  // green
  TEdit* Edit3;  // blue
  TButton* Button1;  // "OK"
  TGroupBox* GroupBox1;  // "Color Selection Group Box"
  TRadioButton* RadioButton1;  // "Red" .. RadioButton10 "Pink"
  TRadioButton* RadioButton2;
  TRadioButton* RadioButton3;
  TRadioButton* RadioButton4;
  TRadioButton* RadioButton5;
  TRadioButton* RadioButton6;
  TRadioButton* RadioButton7;
  TRadioButton* RadioButton8;
  TRadioButton* RadioButton9;
  TRadioButton* RadioButton10;

  bool unhighlight = false;
  bool outline = false;
  bool outlineMode = false;
  void setUnhighlight(bool v) { unhighlight = v; }
  void setOutline(bool v) { outline = v; }
  void setOutlineMode(bool v) { outlineMode = v; }
  // 0 for the first checked radio button ("Red") .. 9 ("Pink").
  int paletteButton() const;

  void Button1Click(TObject* Sender);
};

extern TcolorPixelForm* colorPixelForm;
