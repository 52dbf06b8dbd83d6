#pragma once
#include "vcl/Vcl.h"

// The spectral analyzer's result window: three pictures of one size, one
// shown at a time, the picture at full size, the client area capped at 500 x 500.
class TForm44 : public TForm {
 public:
  explicit TForm44(TComponent* owner);

  TImage* Image1;  // analyzer image 1
  TImage* Image2;  // analyzer image 2
  TImage* Image3;  // band image
  TMainMenu* MainMenu1;
  TMenuItem* SpectralAnalyzer1;        // "Switch Images"
  TMenuItem* BaseImage1;               // "Spectral Analyzer Image 1"
  TMenuItem* SpectralAnalyzerImage21;  // "Spectral Analyzer Image 2"
  TMenuItem* BaseImage2;               // "Band 1 Image"

  // Whether the colour bar and its level labels are shown with analyzer image 1.
  void setColorBarShown(bool shown) { colorBarShown_ = shown; }
  bool getColorBarShown() const { return colorBarShown_; }
  // Which picture is shown: 1, 2 or 3.
  int getShownImage() const { return shownImage_; }

  void BaseImage1Click(TObject* sender);
  void SpectralAnalyzerImage21Click(TObject* sender);
  void BaseImage2Click(TObject* sender);

  // File | Close: the switch menu and the colour bar back to their start.
  void resetForNewSession();

 private:
  void showOnly(TImage* shown, int number);

  bool colorBarShown_ = true;
  int shownImage_ = 1;
};

extern TForm44* Form44;
