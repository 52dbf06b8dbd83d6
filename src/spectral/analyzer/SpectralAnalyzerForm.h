#pragma once
#include "vcl/Vcl.h"

// What the analyzer's result window keeps between commands, each member
// with its start value, which File | Close goes back to.
struct Form44State {
  float image1Levels_[9] = {};
  float image2Levels_[9] = {};
  int pixelRed_ = 0, pixelGreen_ = 0, pixelBlue_ = 0;
  bool colorBarShown_ = true;
  int shownImage_ = 1;
  bool image2ColorBarHidden_ = false;
};

// The spectral analyzer's result window: three pictures of one size, one
// shown at a time, with a stepped colour bar and nine level labels that go
// with analyzer images 1 and 2.
class TForm44 : public TForm, private Form44State {
 public:
  explicit TForm44(TComponent* owner);
  std::any ownValues() const override { return static_cast<const Form44State&>(*this); }
  void restoreOwnValues(const std::any& values) override { putBackValues<Form44State>(*this, values); }

  TImage* Image1;  // analyzer image 1
  TImage* Image2;  // analyzer image 2
  TImage* Image3;  // band image
  TImage* colorBar;
  // Label1 .. Label8, Label10, bottom to top: the levels 1 .. 9.
  TLabel* levelLabels[9];
  // A level's label shows its value to the single precision it was worked
  // out in (six significant digits), not the digits of its widening.
  void showLevel(int level, float value);
  TMainMenu* MainMenu1;
  TMenuItem* SpectralAnalyzer1;        // "Switch Images"
  TMenuItem* BaseImage1;               // "Spectral Analyzer Image 1"
  TMenuItem* SpectralAnalyzerImage21;  // "Spectral Analyzer Image 2"
  TMenuItem* BaseImage2;               // "Band 1 Image"

  // File | Close: the levels, the readout and the switches back to their start.
  void resetToStartValues() { static_cast<Form44State&>(*this) = Form44State{}; }
  // Whether the colour bar and its level labels are shown with analyzer image 1.
  void setColorBarShown(bool shown) { colorBarShown_ = shown; }
  bool getColorBarShown() const { return colorBarShown_; }
  // Whether analyzer image 2 is shown without the colour bar.
  void setImage2ColorBarHidden(bool hidden) { image2ColorBarHidden_ = hidden; }
  // Which picture is shown: 1, 2 or 3.
  int getShownImage() const { return shownImage_; }

  // The level values shown with image 1 and image 2 (level 1 in Label1,
  // level 9 in Label10); they reach the labels when the image is picked.
  void setImage1Level(int level, float value) { image1Levels_[level - 1] = value; }
  void setImage2Level(int level, float value) { image2Levels_[level - 1] = value; }
  void setImage1Level1(float v) { setImage1Level(1, v); }
  void setImage1Level2(float v) { setImage1Level(2, v); }
  void setImage1Level3(float v) { setImage1Level(3, v); }
  void setImage1Level4(float v) { setImage1Level(4, v); }
  void setImage1Level5(float v) { setImage1Level(5, v); }
  void setImage1Level6(float v) { setImage1Level(6, v); }
  void setImage1Level7(float v) { setImage1Level(7, v); }
  void setImage1Level8(float v) { setImage1Level(8, v); }
  void setImage1Level9(float v) { setImage1Level(9, v); }
  void setImage2Level1(float v) { setImage2Level(1, v); }
  void setImage2Level2(float v) { setImage2Level(2, v); }
  void setImage2Level3(float v) { setImage2Level(3, v); }
  void setImage2Level4(float v) { setImage2Level(4, v); }
  void setImage2Level5(float v) { setImage2Level(5, v); }
  void setImage2Level6(float v) { setImage2Level(6, v); }
  void setImage2Level7(float v) { setImage2Level(7, v); }
  void setImage2Level8(float v) { setImage2Level(8, v); }
  void setImage2Level9(float v) { setImage2Level(9, v); }
  // The same by the labels that show them (Label1 .. Label8, Label10), as
  // the analyzer engines name them.
  void setImage1Label1Value(float v) { setImage1Level(1, v); }
  void setImage1Label2Value(float v) { setImage1Level(2, v); }
  void setImage1Label3Value(float v) { setImage1Level(3, v); }
  void setImage1Label4Value(float v) { setImage1Level(4, v); }
  void setImage1Label5Value(float v) { setImage1Level(5, v); }
  void setImage1Label6Value(float v) { setImage1Level(6, v); }
  void setImage1Label7Value(float v) { setImage1Level(7, v); }
  void setImage1Label8Value(float v) { setImage1Level(8, v); }
  void setImage1Label10Value(float v) { setImage1Level(9, v); }
  void setImage2Label1Value(float v) { setImage2Level(1, v); }
  void setImage2Label2Value(float v) { setImage2Level(2, v); }
  void setImage2Label3Value(float v) { setImage2Level(3, v); }
  void setImage2Label4Value(float v) { setImage2Level(4, v); }
  void setImage2Label5Value(float v) { setImage2Level(5, v); }
  void setImage2Label6Value(float v) { setImage2Level(6, v); }
  void setImage2Label7Value(float v) { setImage2Level(7, v); }
  void setImage2Label8Value(float v) { setImage2Level(8, v); }
  void setImage2Label10Value(float v) { setImage2Level(9, v); }

  void BaseImage1Click(TObject* sender);
  void SpectralAnalyzerImage21Click(TObject* sender);
  void BaseImage2Click(TObject* sender);
  void Image1MouseMove(TObject* sender, TShiftState shift, int x, int y);
  void Image3MouseMove(TObject* sender, TShiftState shift, int x, int y);

 // The window holds the bar and its levels whole, however small the picture.
  void holdColorBar();

 private:
  void showOnly(TImage* shown, int number);
  void showColorBar(bool shown);
  void writeLevels(const float* levels);
  void readPixel(TImage* image, int x, int y);

};

extern TForm44* Form44;
