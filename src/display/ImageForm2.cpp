/*
 * Shows a picture that can also serve as a zoomed view, and turns mouse presses on it into source
 * pixels for spectral picks. A press stores the window position, maps it back through zoom factor
 * and origin, then hands the result to the band window, which makes the pick.
 */
#include "display/ImageForm2.h"

#include <cmath>

#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/ImageWindow.h"
#include "display/PixelReadout.h"
#include "display/Zoom.h"
#include "geometry/RegistrationForm.h"

TImageForm2* ImageForm2 = nullptr;

TImageForm2::TImageForm2(TComponent* owner) : TForm(owner, "ImageForm2") {
  setCaption("Green Band");
  setCursor(crCross);
  Image1 = addWindowPicture(this);
  bindPictureMouse(this);
  OnCloseQuery = [this](TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
}

void TImageForm2::Image1MouseMove(TObject*, TShiftState, int X, int Y) {
  reportCursor(zoomWindowReadout, *this, X, Y);
}

void TImageForm2::FormCloseQuery(TObject*, bool& CanClose) {
  Image1->Picture()->Bitmap()->setSize(0, 0);
  CanClose = true;
}

void TImageForm2::updateZoomExtent() {
  imageColumns = Image1->Picture()->Bitmap()->Width();
  imageRows = Image1->Picture()->Bitmap()->Height();
  // Closing leaves a 0 x 0 bitmap, and a zero size or factor would divide by zero below; the
  // corners then stay unchanged.
  if (imageColumns <= 0 || imageRows <= 0 || zoomFactor <= 0) return;
  // Both spans are taken before the corners move. With 500 columns, origin 100, corners 1000 to
  // 16000, scale 30 and zoom 2, the left becomes 4000 and the right 11500. A second call would
  // shift them again.
  mapWidth = float(std::fabs(lowerRightX - upperLeftX));
  mapHeight = float(std::fabs(lowerRightY - upperLeftY));
  upperLeftX = double(zoomOriginX) / imageColumns * mapWidth + upperLeftX;
  lowerRightX = upperLeftX + double(imageColumns) * pixelScaleX / zoomFactor;
  // Southern corners too: the offset is subtracted, as in the other windows.
  upperLeftY = upperLeftY - double(zoomOriginY) / imageRows * mapHeight;
  lowerRightY = upperLeftY - double(imageRows) * pixelScaleY / zoomFactor;
}

void TImageForm2::Image1MouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
  // Control points: this click hands picking back to the first image.
  if (gcpPicking) Form31->pickControlPoint(2, X, Y);
  clickX = zoomClickX = X;
  clickY = zoomClickY = Y;
  if (zoomedView && zoomFactor > 0) {
    // Integer division gives one source pixel per zoomed block: X 250 at zoom 4 and origin 100
    // gives 162.
    sourceClickX = X / zoomFactor + zoomOriginX;
    sourceClickY = Y / zoomFactor + zoomOriginY;
  } else {
    // Outside zoomed view a click picks its own position.
    sourceClickX = X;
    sourceClickY = Y;
  }
  offerSpectralZoom();
  // X must be stored first, since the pick call passes only Y.
  ImageForm->setZoomPickX(sourceClickX);
  ImageForm->spectralPickFromZoom(sourceClickY);
}

void TImageForm2::Image1Click(TObject*) {
  offerSpectralZoom();
  MainWindow->setZoomPointPicked(false);
  MainWindow->setZoomImageClicked(true);
}
