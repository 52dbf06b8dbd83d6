#pragma once
#include "vcl/Vcl.h"

// An image window: the picture at full size, the client area capped at 500 x 500.
class TForm44 : public TForm {
 public:
  explicit TForm44(TComponent* owner);

  TImage* Image1;  // analyzer image 1
  TImage* Image2;  // analyzer image 2
  TMainMenu* MainMenu1;
  TMenuItem* SpectralAnalyzer1;        // "Switch Images"
  TMenuItem* BaseImage1;               // "Spectral Analyzer Image 1"
  TMenuItem* SpectralAnalyzerImage21;  // "Spectral Analyzer Image 2"
  TMenuItem* BaseImage2;               // "Band 1 Image"

  // Whether the colour bar and its level labels are shown with analyzer image 1.
  void setColorBarShown(bool shown) { colorBarShown_ = shown; }
  bool getColorBarShown() const { return colorBarShown_; }

  // File | Close: the switch menu and the colour bar back to their start.
  void resetForNewSession();

 private:
  bool colorBarShown_ = true;
};

extern TForm44* Form44;
