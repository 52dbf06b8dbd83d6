// The class tools of the RGB window: its Highlight and Outline menus, and
// the main window's operations that apply the Color Pixel Form's choice to
// the shown class image and redraw it.
#include "app/MainWindow.h"
#include "display/ColorPixelForm.h"
#include "display/CreateBmpImage.h"
#include "display/DisplayCommandSteps.h"
#include "display/PictureTurns.h"
#include "display/RGBForm.h"
#include "imageops/GraphicsProcessor.h"
#include "platform/TypedWholeNumbers.h"

namespace {

using Operation = void (*)(graphicsProcessor&, TMainWindow&);

// The picked colour and palette button into a processor made for the
// operation, the operation on the class planes, and the window redrawn.
// An edit that is not a colour value (a whole number from 0 to 255) ends it
// before any pixel changes; the outline of all regions reads none.
void applyToClassImage(TMainWindow& w, Operation operation, bool picked = true) {
  int red = 0, green = 0, blue = 0;
  if (picked) {
    red = typedWholeNumber(colorPixelForm->Edit1->Text(), 0, 255);
    green = typedWholeNumber(colorPixelForm->Edit2->Text(), 0, 255);
    blue = typedWholeNumber(colorPixelForm->Edit3->Text(), 0, 255);
  }
  currentGraphicsProcessor = new graphicsProcessor;
  currentGraphicsProcessor->pickedRed = red;
  currentGraphicsProcessor->pickedGreen = green;
  currentGraphicsProcessor->pickedBlue = blue;
  currentGraphicsProcessor->paletteButton = colorPixelForm->paletteButton();
  operation(*currentGraphicsProcessor, w);
  delete currentGraphicsProcessor;
  currentGraphicsProcessor = nullptr;
  if (!w.bandSlot1Bytes || !w.bandSlot2Bytes || !w.bandSlot3Bytes) return;
  // The planes lie on the bands' grid; a flipped or rotated class image
  // stays as it was turned.
  TBitmap* picture = RGBForm->Image1->Picture()->Bitmap();
  const PictureLie lie = lieOf(*picture);
  withDisplayDrawer([&w](CREATE_BMP_IMAGE& drawer) {
    return drawer.writeRgb24ToRGBForm(w.bandSlot1Bytes, w.bandSlot2Bytes, w.bandSlot3Bytes,
                                      w.currentRows, w.currentColumns);
  });
  turnPixels(*picture, lie.turn);
  noteLie(*picture, lie);
  RGBForm->Refresh();
}

// Slot 1 holds the blue plane, slot 2 green, slot 3 red.
void highlight(graphicsProcessor& g, TMainWindow& w) {
  g.highlightSelectedPixels(w.currentRows, w.currentColumns, w.bandSlot3Bytes, w.bandSlot2Bytes,
                            w.bandSlot1Bytes);
}
void unhighlight(graphicsProcessor& g, TMainWindow& w) {
  g.unhighlightSelectedPixels(w.currentRows, w.currentColumns, w.bandSlot3Bytes,
                              w.bandSlot2Bytes, w.bandSlot1Bytes);
}
void unOutline(graphicsProcessor& g, TMainWindow& w) {
  g.unOutlineSelectedRegion(w.currentRows, w.currentColumns, w.bandSlot3Bytes, w.bandSlot2Bytes,
                            w.bandSlot1Bytes);
}
void outlineSelected(graphicsProcessor& g, TMainWindow& w) {
  g.outlineSelectedRegion(w.bandSlot1Bytes, w.bandSlot2Bytes, w.bandSlot3Bytes, w.currentRows,
                          w.currentColumns);
}
void outlineAll(graphicsProcessor& g, TMainWindow& w) {
  g.outlineAllRegions(w.bandSlot1Bytes, w.bandSlot2Bytes, w.bandSlot3Bytes, w.currentRows,
                      w.currentColumns);
}

// Puts the Color Pixel Form in outline mode (flag: outline, else
// un-outline) or highlight mode (flag: un-highlight, else highlight), shows
// it and swaps the enabled pair of items.
void offerMode(bool outlineMode, bool flag, TMenuItem* enable, TMenuItem* disable) {
  if (outlineMode) colorPixelForm->setOutline(flag);
  else colorPixelForm->setUnhighlight(flag);
  colorPixelForm->setOutlineMode(outlineMode);
  colorPixelForm->Show();
  enable->setEnabled(true);
  disable->setEnabled(false);
}

}  // namespace

void TMainWindow::highlightSelectedPixels() { applyToClassImage(*this, highlight); }
void TMainWindow::unhighlightSelectedPixels() { applyToClassImage(*this, unhighlight); }
void TMainWindow::outlineSelectedRegion() { applyToClassImage(*this, outlineSelected); }
void TMainWindow::unOutlineSelectedRegion() { applyToClassImage(*this, unOutline); }
void TMainWindow::outlineAllRegions() { applyToClassImage(*this, outlineAll, false); }

void TRGBForm::HighlightSelectedPixels1Click(TObject*) {
  offerMode(false, false, unHighlight, HighlightSelectedPixels1);
}
void TRGBForm::unHighlightClick(TObject*) {
  offerMode(false, true, HighlightSelectedPixels1, unHighlight);
}
void TRGBForm::Outline2Click(TObject*) { offerMode(true, true, UnOutline1, Outline2); }
void TRGBForm::UnOutline1Click(TObject*) { offerMode(true, false, Outline2, UnOutline1); }

void TRGBForm::OutlineAllRegions1Click(TObject*) { MainWindow->outlineAllRegions(); }
