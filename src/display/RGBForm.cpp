/*
 * Runs the colour image window. The constructor builds the picture, the class menu and a
 * temperature legend that stays hidden until showTemperatureLegend. Moving the mouse updates the
 * readout and, during a drag, redraws the box straight onto the picture. A press anchors the box,
 * logs the pixel, and marks a zoom point or makes a pick; the release ends the drag. The press
 * takes its colour from pixelColor, which the last move filled, so the two handlers depend on each
 * other through that field.
 */
#include "display/RGBForm.h"

#include "app/MainWindow.h"
#include "display/ColorPixelForm.h"
#include "display/ImageWindow.h"
#include "display/SpectralPicks.h"
#include "display/Zoom.h"
#include "platform/TextConversions.h"
#include "spectral/points/SpectralForm.h"
#include "vcl/Bitmap.h"
#include "vcl/Canvas.h"

TRGBForm* RGBForm = nullptr;

namespace {

constexpr int kBarWidth = 25, kBarHeight = 209;
constexpr int kBarLeft = 8, kBarTop = 32;

// Red at the top through orange, yellow and green to blue and violet.
const TColor kBarColours[8] = {0x000000FF, 0x000080FF, 0x0000FFFF, 0x0000FF80,
                               0x0000C000, 0x00FFA000, 0x00FF0000, 0x00FF0080};

void drawColourBar(TImage* bar) {
  TBitmap* bitmap = bar->Picture()->Bitmap();
  bitmap->setPixelFormat(pf24bit);
  bitmap->setSize(kBarWidth, kBarHeight);
  bitmap->leaveSharedPixels();
  for (int y = 0; y < kBarHeight; ++y) {
    // The 209 rows do not divide evenly by eight: row 26 gives 208 / 209 = 0, row 27 gives 1, and
    // the last row, 208, gives 7, so the index stays within the table.
    const TColor colour = kBarColours[y * 8 / kBarHeight];
    uint8_t* line = bitmap->ScanLine(y);
    for (int x = 0; x < kBarWidth; ++x) {
      // A TColor has red in its lowest byte while the picture's row starts with blue: 0x000080FF
      // is written as 00, 80, FF.
      line[3 * x] = uint8_t(colour >> 16);
      line[3 * x + 1] = uint8_t(colour >> 8);
      line[3 * x + 2] = uint8_t(colour);
    }
  }
  bitmap->Modified();
}

}  // namespace

TRGBForm::TRGBForm(TComponent* owner) : TForm(owner, "RGBForm") {
  setCaption("RGB Form");
  Image1 = addWindowPicture(this);
  Image1->setCursor(crCross);
  bindPictureMouse(this);

  MainMenu1 = new TMainMenu(this, "MainMenu1");
  // The table fills the menu item pointers, so it must run before the OnClick assignments below
  // use them.
  addMenuTable(MainMenu1, {
      {&Highlight1, "Highlight1", "Highlight", nullptr, true},
      {&HighlightSelectedPixels1, "HighlightSelectedPixels1", "Highlight Selected Pixels",
       &Highlight1, false},
      {&unHighlight, "unHighlight", "Un Highlight Selected Pixels", &Highlight1, false},
      {&Outline1, "Outline1", "Outline", nullptr, true},
      {&OutlineSelectedRegion1, "OutlineSelectedRegion1", "Selected Region", &Outline1, true},
      {&Outline2, "Outline2", "Outline", &OutlineSelectedRegion1, false},
      {&UnOutline1, "UnOutline1", "Un-Outline", &OutlineSelectedRegion1, false},
      {&OutlineAllRegions1, "OutlineAllRegions1", "Outline All Regions", &Outline1, false},
  });
  setMenu(MainMenu1);
  HighlightSelectedPixels1->OnClick = [this](TObject* s) { HighlightSelectedPixels1Click(s); };
  unHighlight->OnClick = [this](TObject* s) { unHighlightClick(s); };
  Outline2->OnClick = [this](TObject* s) { Outline2Click(s); };
  UnOutline1->OnClick = [this](TObject* s) { UnOutline1Click(s); };
  OutlineAllRegions1->OnClick = [this](TObject* s) { OutlineAllRegions1Click(s); };

  colorBar = new TImage(this, "colorBar");
  colorBar->setBounds(kBarLeft, kBarTop, kBarWidth, kBarHeight);
  drawColourBar(colorBar);
  colorBar->setVisible(false);
  for (int i = 0; i < 10; ++i) {
    const std::string number = std::to_string(i + 1);
    legendLabels[i] = new TLabel(this, "Label" + number);
    legendLabels[i]->setCaption(i == 8 ? "Temperate (Degrees Kelvin)" : "Label" + number);
    legendLabels[i]->Font()->Color = clWhite;
    legendLabels[i]->Font()->Bold = true;
    legendLabels[i]->fontChanged();
    legendLabels[i]->setColor(clBlack);
    legendLabels[i]->setVisible(false);
  }
  // The title above the bar.
  legendLabels[8]->setBounds(kBarLeft, kBarTop - 24, 200, 16);
  // A starting layout only; showTemperatureLegend places the labels again for its own number of
  // levels.
  placeLegendLevels(9);
  setFormStyle(fsStayOnTop);
}

// The warmest level beside the red band at the top, Label1 beside the violet
// band at the bottom, the others evenly between: with nine levels Label10 is
// the warmest, with eight Label8 is, each level then beside its own band.
void TRGBForm::placeLegendLevels(int levels) {
  TLabel* shown[9];
  int count = 0;
  // Label10 goes first as the warmest of nine. Any other number of levels lays out the eight
  // labels Label8 to Label1, and Label9, the title, is left out of both.
  if (levels == 9) shown[count++] = legendLabels[9];
  for (int label = 8; label >= 1; --label) shown[count++] = legendLabels[label - 1];
  const int bandHeight = kBarHeight / 8;
  const int topCentre = kBarTop + bandHeight / 2;
  const int bottomCentre = kBarTop + kBarHeight - bandHeight / 2;
  for (int i = 0; i < count; ++i) {
    TLabel* label = shown[i];
    label->setBounds(kBarLeft + kBarWidth + 8, 0, 160, 16);
    // The centres run from 32 + 13 = 45 to 32 + 209 - 13 = 228. With eight labels the second sits
    // at 45 + 183 / 7 = 71, with nine at 45 + 183 / 8 = 67. Multiplying by i before dividing keeps
    // rounding from adding up, so the last label lands exactly on 228.
    const int centre = topCentre + i * (bottomCentre - topCentre) / (count - 1);
    label->setTop(centre - label->Height() / 2);
  }
}

void TRGBForm::showTemperatureLegend(int levels) {
  placeLegendLevels(levels);
  colorBar->Show();
  for (int label = 1; label <= 8; ++label) legendLabels[label - 1]->Show();
  if (levels == 9) legendLabels[9]->Show();
  holdShownLabels(this);
}

// The caller sets the pen first. In pmNotXor a second call with the same corners puts the pixels
// back as they were.
void TRGBForm::drawBoxEdges() {
  TCanvas* canvas = Image1->Canvas();
  const int edges[4][4] = {{boxUpperLeftX, boxLowerRightY, boxLowerRightX, boxLowerRightY},
                           {boxUpperLeftX, boxUpperLeftY, boxUpperLeftX, boxLowerRightY},
                           {boxLowerRightX, boxUpperLeftY, boxLowerRightX, boxLowerRightY},
                           {boxUpperLeftX, boxUpperLeftY, boxLowerRightX, boxUpperLeftY}};
  for (const auto& e : edges) {
    canvas->MoveTo(e[0], e[1]);
    canvas->LineTo(e[2], e[3]);
  }
}

void TRGBForm::Image1MouseMove(TObject*, TShiftState, int X, int Y) {
  reportCursor(rgbFormReadout, *this, *this, Image1, X, Y);
  if (!(boxStarted && boxDragging && drawBox)) return;
  TCanvas* canvas = Image1->Canvas();
  canvas->Pen()->Mode = pmNotXor;
  canvas->Pen()->Color = clRed;
  // This call takes away the box at its old corners, so it must come before the new corner is
  // stored; the next call draws the new box.
  drawBoxEdges();
  boxLowerRightX = X;
  boxLowerRightY = Y;
  drawBoxEdges();
  Image1->Picture()->Bitmap()->Modified();
}

void TRGBForm::Image1MouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
  TMainWindow& w = *MainWindow;
  // These keep the place on the picture as shown, while the log and the picks below use the
  // position on the unturned grid.
  clickX = X;
  clickY = Y;
  // The corner is taken on every press, whether or not a box is to be drawn.
  boxUpperLeftX = X;
  boxUpperLeftY = Y;
  w.setZoomSourceIsRgb(true);
  offerSpectralZoom();
  // The log and the picks name the pixel under the cursor, wherever a flip
  // or a half turn has drawn it.
  const ClickedPixel at = clickedPixel(rgbFormReadout, Image1, X, Y);
  w.Memo1->Lines->Add(IntToStr(at.x) + "   " + IntToStr(at.y));

  if (drawBox) {
    boxStarted = boxDragging = true;
    TCanvas* canvas = Image1->Canvas();
    canvas->MoveTo(X, Y);
    // Only the anchor is kept from going negative: a press at X = -3 gives a left edge of 0, while
    // the opposite corner starts at -3 and then follows the mouse.
    boxUpperLeftX = X < 0 ? 0 : X;
    boxUpperLeftY = Y < 0 ? 0 : Y;
    boxLowerRightX = X;
    boxLowerRightY = Y;
    canvas->Pen()->Mode = pmXor;
    canvas->MoveTo(boxUpperLeftX, boxUpperLeftY);
    canvas->LineTo(boxLowerRightX, boxLowerRightY);
  }

  // With zoom enabled the press marks a zoom point; with it disabled the press becomes a spectral
  // pick in group 1.
  if (spectralForm->zoomEnabledRadioButton->Checked()) {
    w.setZoomPointPicked(true);
    offerSpectralZoom();
    w.setZoomSourceIsRgb(true);
  }
  if (spectralForm->zoomDisabledRadioButton->Checked())
    pickIntoGroup1(at.x, at.y, spectralPickCount);

  // The colour under the cursor at the last move.
  blueValue = unsigned(pixelColor & 0xFF0000) >> 16;
  // For a pixelColor of 0x00FFA000 this gives blue 255, green 160 and red 0.
  greenValue = unsigned(pixelColor & 0xFF00) >> 8;
  redValue = unsigned(pixelColor & 0xFF);
  colorPixelForm->Edit1->setText(std::to_string(redValue));
  colorPixelForm->Edit2->setText(std::to_string(greenValue));
  colorPixelForm->Edit3->setText(std::to_string(blueValue));
}

// One box per Draw Box command.
void TRGBForm::Image1MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  // Image1MouseMove needs both flags, so the box stops following the mouse. The corners keep their
  // last values, and the box last drawn stays on the picture.
  boxDragging = false;
  drawBox = false;
}

// Unlike the press, a click marks the zoom point whichever zoom button is checked.
void TRGBForm::Image1Click(TObject*) {
  offerSpectralZoom();
  MainWindow->setZoomPointPicked(true);
  MainWindow->setZoomImageClicked(true);
}
