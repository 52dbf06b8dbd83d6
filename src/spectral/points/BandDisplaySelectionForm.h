#pragma once
#include "vcl/Vcl.h"

// "Band Display Selection Form": one band in gray or three as a colour composite.
// The bands the last closing chose.
struct BandChoice {
  int singleBand = 4;
  int colorBand1 = 0, colorBand2 = 0, colorBand3 = 0;
};

class TForm37 : public TForm, private BandChoice {
 public:
  explicit TForm37(TComponent* owner);
  std::any ownValues() const override { return static_cast<const BandChoice&>(*this); }
  void restoreOwnValues(const std::any& values) override { putBackValues<BandChoice>(*this, values); }

  TGroupBox* GroupBox1;  // "Grayscale Band Selection"
  TRadioButton* RadioButton[10];  // RadioButton1 .. RadioButton10
  TGroupBox* GroupBox2;  // "Color Band Selection"
  TCheckBox* CheckBox[10];  // CheckBox1 .. CheckBox10
  TRadioButton* grayscaleRadioButton;  // "Display Single Band"
  TRadioButton* colorRadioButton;      // "Display Color Composite"
  TButton* Button1;                    // "OK"
  TButton* Button2;                    // "Clear Selection"

  // Box N clicked (checked or not): N into the first empty colour band.
  void CheckBoxClick(int number);
  void grayscaleRadioButtonClick(TObject* Sender);
  void colorRadioButtonClick(TObject* Sender);
  // Closes with a single band chosen or exactly three boxes checked.
  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);

  int getSingleBand() const { return singleBand; }
  int getColorBand1() const { return colorBand1; }
  int getColorBand2() const { return colorBand2; }
  int getColorBand3() const { return colorBand3; }
  void setSingleBand(int band) { singleBand = band; }
  void setColorBand1(int band) { colorBand1 = band; }
  void setColorBand2(int band) { colorBand2 = band; }
  void setColorBand3(int band) { colorBand3 = band; }

  // File | Close: no colour bands chosen, single band 4.
  void resetForNewSession();
};

extern TForm37* Form37;
