#include "spectral/analyzer/Form44.h"

TForm44* Form44 = nullptr;

TForm44::TForm44(TComponent* owner) : TForm(owner, "Form44") {
  setCaption("Spectral Analyzer Form");
  setClientCap(500, 500);
  Image1 = new TImage(this, "Image1");
  Image2 = new TImage(this, "Image2");
  for (TImage* image : {Image1, Image2}) image->AutoSize = true;
  Image2->setVisible(false);

  MainMenu1 = new TMainMenu(this, "MainMenu1");
  SpectralAnalyzer1 = new TMenuItem(MainMenu1, "SpectralAnalyzer1", "Switch Images");
  MainMenu1->Items()->Add(SpectralAnalyzer1);
  BaseImage1 = new TMenuItem(MainMenu1, "BaseImage1", "Spectral Analyzer Image 1");
  SpectralAnalyzerImage21 =
      new TMenuItem(MainMenu1, "SpectralAnalyzerImage21", "Spectral Analyzer Image 2");
  BaseImage2 = new TMenuItem(MainMenu1, "BaseImage2", "Band 1 Image");
  for (TMenuItem* item : {BaseImage1, SpectralAnalyzerImage21, BaseImage2})
    SpectralAnalyzer1->Add(item);
  SpectralAnalyzerImage21->setEnabled(false);
  setMenu(MainMenu1);
}

void TForm44::resetForNewSession() {
  setColorBarShown(true);
  SpectralAnalyzerImage21->setEnabled(false);
  SpectralAnalyzerImage21->setCaption("Spectral Analyzer Image 2");
  BaseImage2->setCaption("Band 1 Image");
}
