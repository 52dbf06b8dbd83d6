/*
 * Shows one of three stacked pictures at a time and keeps a colour scale with nine level captions
 * in step with the choice. The menu handlers go through showOnly, which also records the picture's
 * number, and then show or hide the scale. Images 1 and 2 share one set of labels, so their levels
 * wait in separate arrays and are written to the labels when the image is picked. Moving the mouse
 * over image 1 or 3 sends the position and colour under it to the main window's labels.
 */
#include "spectral/analyzer/SpectralAnalyzerForm.h"

#include "app/MainWindow.h"
#include "display/ImageWindow.h"
#include "platform/TextConversions.h"

TForm44* Form44 = nullptr;

namespace {

// The stepped scale, top to bottom: red for the largest level, violet for the smallest.
const TColor colorBarSteps[9] = {RGBColor(0xFE, 0x00, 0x00), RGBColor(0xC8, 0x00, 0x00), RGBColor(0xFF, 0x9A, 0x00),
                                 RGBColor(0xFF, 0xF6, 0x00), RGBColor(0x95, 0xFE, 0x03), RGBColor(0x00, 0xFE, 0x68),
                                 RGBColor(0x00, 0x78, 0xFD), RGBColor(0x1E, 0x00, 0xFE), RGBColor(0x82, 0x00, 0xFE)};
constexpr int colorBarWidth = 25, colorBarHeight = 211;

void paintColorBar(TBitmap* picture) {
  picture->setPixelFormat(pf24bit);
  picture->setSize(colorBarWidth, colorBarHeight);
  picture->leaveSharedPixels();
  // Integer division cuts the 211 rows into nine bands of 23 or 24: row 23 gives 207 / 211 = 0,
  // row 24 gives 216 / 211 = 1, and the last row, 210, gives 8, so the index stays inside
  // colorBarSteps.
  for (int y = 0; y < colorBarHeight; ++y)
    for (int x = 0; x < colorBarWidth; ++x) picture->Canvas()->setPixel(x, y, colorBarSteps[y * 9 / colorBarHeight]);
  picture->Modified();
}

}  // namespace

TForm44::TForm44(TComponent* owner) : TForm(owner, "Form44") {
  setCaption("Spectral Analyzer Form");
  setClientCap(500, 500);
  Image1 = new TImage(this, "Image1");
  Image2 = new TImage(this, "Image2");
  Image3 = new TImage(this, "Image3");
  for (TImage* image : {Image1, Image2, Image3}) image->AutoSize = true;
  Image2->setVisible(false);
  Image3->setVisible(false);
  Image1->OnMouseMove = [this](TObject* s, TShiftState shift, int x, int y) { Image1MouseMove(s, shift, x, y); };
  Image3->OnMouseMove = [this](TObject* s, TShiftState shift, int x, int y) { Image3MouseMove(s, shift, x, y); };

  colorBar = new TImage(this, "colorBar");
  colorBar->setBounds(40, 40, colorBarWidth, 209);
  // Until a picture sizes the window, it holds the colour bar and its levels.
  setClientHeight(256);
  paintColorBar(colorBar->Picture()->Bitmap());
  for (int level = 0; level < 9; ++level) {
    // The ninth label is named Label10, so index 8 breaks the index + 1 pattern.
    levelLabels[level] = new TLabel(this, "Label" + std::to_string(level < 8 ? level + 1 : 10));
    // Counts upwards from the bottom, 23 pixels a level: index 0 sits at 232 and index 8 at 48,
    // which puts the largest level beside the red step.
    levelLabels[level]->setBounds(72, 232 - 23 * level, 90, 14);
    levelLabels[level]->setColor(clBlack);
    levelLabels[level]->Font()->Color = clWhite;
    levelLabels[level]->fontChanged();
  }

  MainMenu1 = new TMainMenu(this, "MainMenu1");
  SpectralAnalyzer1 = new TMenuItem(MainMenu1, "SpectralAnalyzer1", "Switch Images");
  MainMenu1->Items()->Add(SpectralAnalyzer1);
  BaseImage1 = new TMenuItem(MainMenu1, "BaseImage1", "Spectral Analyzer Image 1");
  SpectralAnalyzerImage21 = new TMenuItem(MainMenu1, "SpectralAnalyzerImage21", "Spectral Analyzer Image 2");
  BaseImage2 = new TMenuItem(MainMenu1, "BaseImage2", "Band 1 Image");
  for (TMenuItem* item : {BaseImage1, SpectralAnalyzerImage21, BaseImage2}) SpectralAnalyzer1->Add(item);
  SpectralAnalyzerImage21->setEnabled(false);
  BaseImage1->OnClick = [this](TObject* sender) { BaseImage1Click(sender); };
  SpectralAnalyzerImage21->OnClick = [this](TObject* sender) { SpectralAnalyzerImage21Click(sender); };
  BaseImage2->OnClick = [this](TObject* sender) { BaseImage2Click(sender); };
  setMenu(MainMenu1);
}

void TForm44::showOnly(TImage* shown, int number) {
  for (TImage* image : {Image1, Image2, Image3}) image->setVisible(image == shown);
  shownImage_ = number;
}

void TForm44::showColorBar(bool shown) {
  colorBar->setVisible(shown);
  for (TLabel* label : levelLabels) label->setVisible(shown);
  if (!shown) return;
  // The pictures share the window with the scale, so the bar is raised first and the labels after
  // it, or a picture could cover them.
  colorBar->BringToFront();
  for (TLabel* label : levelLabels) label->BringToFront();
  holdColorBar();
}

// Levels count from 1 while the array counts from 0; a level outside 1 to 9 would index past
// levelLabels.
void TForm44::showLevel(int level, float value) { levelLabels[level - 1]->setCaption(FloatToStrGeneral(value, 6)); }

void TForm44::writeLevels(const float* levels) {
  for (int level = 1; level <= 9; ++level) showLevel(level, levels[level - 1]);
  holdColorBar();
}

void TForm44::holdColorBar() {
  holdShownLabels(this);
}

void TForm44::BaseImage1Click(TObject*) {
  showOnly(Image1, 1);
  if (colorBarShown_) {
    showColorBar(true);
    // Rewrites the captions because the labels may still hold the levels of image 2.
    writeLevels(image1Levels_);
  }
  Image1->Refresh();
}

void TForm44::SpectralAnalyzerImage21Click(TObject*) {
  showOnly(Image2, 2);
  showColorBar(true);
  // With the flag set, the scale just shown is hidden again and the captions are left unwritten.
  if (image2ColorBarHidden_)
    showColorBar(false);
  else
    writeLevels(image2Levels_);
  Image2->Refresh();
}

void TForm44::BaseImage2Click(TObject*) {
  showOnly(Image3, 3);
  showColorBar(false);
  Image3->Refresh();
}

// Mouse coordinates serve directly as bitmap coordinates, which fits because the images are
// auto-sized to their pictures.
void TForm44::readPixel(TImage* image, int x, int y) {
  TMainWindow* w = MainWindow;
  w->xPositionLabel->setCaption(std::to_string(x));
  w->yPositionLabel->setCaption(std::to_string(y));
  const TColor colour = image->Picture()->Bitmap()->pixel(x, y);
  // TColor keeps red in the low byte and blue in the third: 0xFE001E splits into red 30, green 0
  // and blue 254.
  pixelRed_ = int(colour & 0xFF);
  pixelGreen_ = int((colour & 0xFF00) >> 8);
  pixelBlue_ = int((colour & 0xFF0000) >> 16);
  w->redPixelValue->setCaption(std::to_string(pixelRed_));
  w->greenPixelValue->setCaption(std::to_string(pixelGreen_));
  w->bluePixelValue->setCaption(std::to_string(pixelBlue_));
}

void TForm44::Image1MouseMove(TObject*, TShiftState, int x, int y) { readPixel(Image1, x, y); }

void TForm44::Image3MouseMove(TObject*, TShiftState, int x, int y) { readPixel(Image3, x, y); }

