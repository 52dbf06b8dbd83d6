/*
 * Sets up a stay-on-top window whose picture does no more than pass cursor moves to the shared
 * readout.
 */
#include "display/RGBComparisonForm.h"

#include "display/ImageWindow.h"
#include "vcl/Bitmap.h"

TRGBComparisonForm* RGBComparisonForm = nullptr;

TRGBComparisonForm::TRGBComparisonForm(TComponent* owner) : TForm(owner, "RGBComparisonForm") {
  setCaption("RGBComparisonForm");
  Image1 = addWindowPicture(this);
  Image1->AutoSize = false;
  Image1->setCursor(crCross);
  Image1->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) {
    Image1MouseMove(s, sh, x, y);
  };
  OnCloseQuery = [this](TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
  setFormStyle(fsStayOnTop);
}

void TRGBComparisonForm::Image1MouseMove(TObject*, TShiftState, int X, int Y) {
  // The form is passed twice, as the readout written to and as the map corners read from.
  reportCursor(rgbComparisonReadout, *this, *this, Image1, X, Y);
}

void TRGBComparisonForm::FormCloseQuery(TObject*, bool& CanClose) {
  Image1->Picture()->Bitmap()->setSize(0, 0);
  // No state of the form holds back the close.
  CanClose = true;
}
