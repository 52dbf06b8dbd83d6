/*
 * Shows a picture whose mouse moves feed a readout and whose presses serve either the spectral
 * zoom or a spectral pick, as the spectral form's radio buttons decide. The click position is
 * stored before either path runs.
 */
#include "display/ImageForm5.h"

#include "app/MainWindow.h"
#include "display/ImageWindow.h"
#include "display/SpectralPicks.h"
#include "display/Zoom.h"
#include "spectral/points/SpectralForm.h"

TImageForm5* ImageForm5 = nullptr;

TImageForm5::TImageForm5(TComponent* owner) : TForm(owner, "ImageForm5") {
  setCaption("NIR Form");
  Image1 = addWindowPicture(this);
  Image1->setCursor(crCross);
  bindPictureMouse(this);
}

void TImageForm5::Image1MouseMove(TObject*, TShiftState, int X, int Y) {
  reportCursor(imageForm5Readout, *this, *this, Image1, X, Y);
}

void TImageForm5::Image1MouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
  clickX = X;
  clickY = Y;
  if (spectralForm->zoomEnabledRadioButton->Checked()) {
    MainWindow->setZoomPointPicked(true);
    offerSpectralZoom();
    MainWindow->setZoomSourceIsRgb(false);
  }
  if (!spectralForm->zoomDisabledRadioButton->Checked()) return;
  // Whenever group 1 is not checked the pick goes to group 2; separate counts let one group fill
  // without moving the other's.
  if (spectralForm->group1RadioButton->Checked())
    pickIntoGroup1(X, Y, spectralPickCount1);
  else
    pickIntoGroup2(X, Y, spectralPickCount2);
}

void TImageForm5::Image1Click(TObject*) {
  offerSpectralZoom();
  MainWindow->setZoomPointPicked(true);
  MainWindow->setZoomImageClicked(true);
}
