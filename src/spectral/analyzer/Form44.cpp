/*
 * Builds a window that holds three pictures and a menu for switching between them. Each menu
 * item's click handler passes one picture and its number to showOnly, which makes that picture
 * visible, hides the other two and records the number.
 */
#include "spectral/analyzer/Form44.h"

TForm44* Form44 = nullptr;

TForm44::TForm44(TComponent* owner) : TForm(owner, "Form44") {
  setCaption("Spectral Analyzer Form");
  setClientCap(500, 500);
  Image1 = new TImage(this, "Image1");
  Image2 = new TImage(this, "Image2");
  Image3 = new TImage(this, "Image3");
  for (TImage* image : {Image1, Image2, Image3}) image->AutoSize = true;
  // Only the first picture is left showing, in step with shownImage_ starting at 1.
  Image2->setVisible(false);
  Image3->setVisible(false);

  MainMenu1 = new TMainMenu(this, "MainMenu1");
  SpectralAnalyzer1 = new TMenuItem(MainMenu1, "SpectralAnalyzer1", "Switch Images");
  MainMenu1->Items()->Add(SpectralAnalyzer1);
  BaseImage1 = new TMenuItem(MainMenu1, "BaseImage1", "Spectral Analyzer Image 1");
  SpectralAnalyzerImage21 =
      new TMenuItem(MainMenu1, "SpectralAnalyzerImage21", "Spectral Analyzer Image 2");
  BaseImage2 = new TMenuItem(MainMenu1, "BaseImage2", "Band 1 Image");
  for (TMenuItem* item : {BaseImage1, SpectralAnalyzerImage21, BaseImage2})
    SpectralAnalyzer1->Add(item);
  // Starts disabled because image 2 is filled by a second target's pass; secondPass enables the
  // item after its criteria form is answered with OK.
  SpectralAnalyzerImage21->setEnabled(false);
  BaseImage1->OnClick = [this](TObject* sender) { BaseImage1Click(sender); };
  SpectralAnalyzerImage21->OnClick = [this](TObject* sender) { SpectralAnalyzerImage21Click(sender); };
  BaseImage2->OnClick = [this](TObject* sender) { BaseImage2Click(sender); };
  setMenu(MainMenu1);
}

void TForm44::showOnly(TImage* shown, int number) {
  for (TImage* image : {Image1, Image2, Image3}) image->setVisible(image == shown);
  shownImage_ = number;
  shown->Refresh();
}

void TForm44::BaseImage1Click(TObject*) { showOnly(Image1, 1); }

void TForm44::SpectralAnalyzerImage21Click(TObject*) { showOnly(Image2, 2); }

void TForm44::BaseImage2Click(TObject*) { showOnly(Image3, 3); }

// Leaves the pictures and shownImage_ as they are, so the picture on show stays.
void TForm44::resetForNewSession() {
  setColorBarShown(true);
  SpectralAnalyzerImage21->setEnabled(false);
  SpectralAnalyzerImage21->setCaption("Spectral Analyzer Image 2");
  BaseImage2->setCaption("Band 1 Image");
}
