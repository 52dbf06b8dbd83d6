// Display | Zoom: Zoom Out and Zoom In on the window holding the last result,
// and Spectral Zoom into the zoom window.
// The counter is the true reduction of the picture shown (0, 2, 4, 8, ...),
// which the map readouts multiply by.
#include <string>

#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/ImageForm5.h"
#include "display/RGBForm.h"
#include "display/Zoom.h"
#include "spectral/points/SpectralForm.h"

namespace {

struct ZoomTarget {
  TForm* window;
  TImage* image;
};

// The window is chosen as Flip and Rotate choose it; the pass follows the
// picture there (a processed band is a 24-bit picture in the band window).
ZoomTarget zoomTarget(const TMainWindow& w) {
  if (w.colorImageShown) return {RGBForm, RGBForm->Image1};
  return {ImageForm, ImageForm->Image1};
}

}  // namespace

void TMainWindow::ZoomOutClick(TObject*) {
  zoomImage = new Zoom;
  const ZoomTarget target = zoomTarget(*this);
  zoomBitmap = target.image->Picture()->Bitmap();
  // Whenever the picture shown is full size it is the one to keep, so that a
  // flip or a new display between zoom cycles is not lost to a stale copy.
  const bool reduced = zoomImage->reduceBitmap(zoomBitmap, target.window, 2, zoomFactor == 0);
  delete zoomImage;
  zoomImage = nullptr;
  if (!reduced) return EndCommandEarly();
  zoomFirstStep = false;
  target.image->Refresh();
  target.window->BringToFront();
  zoomFactor = zoomFactor == 0 ? 2 : zoomFactor * 2;
  showZoomCounter();
}

void TMainWindow::ZoomIn1Click(TObject*) {
  zoomBitmap = ImageForm2->Image1->Picture()->Bitmap();
  if (zoomFactor <= 0 || zoomBitmap->Empty()) return EndCommandEarly();
  zoomImage = new Zoom;
  const ZoomTarget target = zoomTarget(*this);
  TBitmap* shown = target.image->Picture()->Bitmap();
  const int factor = zoomFactor > 2 ? zoomFactor / 2 : 0;
  bool restored = copyPictureWithProgress(*zoomBitmap, *shown, target.window);
  if (restored && factor > 0) restored = zoomImage->reduceBitmap(shown, target.window, factor, false);
  delete zoomImage;
  zoomImage = nullptr;
  if (!restored) return EndCommandEarly();
  target.image->Refresh();
  target.window->BringToFront();
  zoomFactor = factor;
  showZoomCounter();
  // The kept picture stays: the saves and the next Zoom In still need it.
  ImageForm2->setWidth(0);
  ImageForm2->setHeight(0);
}

namespace {

// The zoom window's magnification doubles, starting at 2.
void nextMagnification(TMainWindow& w, bool first) {
  ImageForm2->setZoomedView(true);
  w.spectralZoomMode = first ? 2 : w.spectralZoomMode * 2;
  w.zoomFactorValue->setCaption(std::to_string(w.spectralZoomMode));
  ImageForm2->setZoomFactor(w.spectralZoomMode);
}

}  // namespace

void TMainWindow::SpectralZoomClick(TObject*) {
  if (!zoomImageClicked) {
    Refuse("You must click on an image in order to zoom");
    return;
  }
  zoomImage = new Zoom;
  const TBitmap* view = ImageForm2->Image1->Picture()->Bitmap();
  const int originX = ImageForm2->getZoomOriginX(), originY = ImageForm2->getZoomOriginY();
  const int sourceX = ImageForm2->getSourceClickX(), sourceY = ImageForm2->getSourceClickY();
  if (zoomSourceIsRgb) {
    if (zoomPointPicked) {
      const int x = RGBForm->getClickX(), y = RGBForm->getClickY();
      const TBitmap* source = RGBForm->Image1->Picture()->Bitmap();
      nextMagnification(*this, true);
      zoomImage->spectralZoomColor(x, y, 0, 0, y, x, spectralZoomMode, true, source->Width(),
                                   source->Height());
    } else {
      nextMagnification(*this, false);
      zoomImage->spectralZoomColor(ImageForm2->getClickX(), ImageForm2->getClickY(), originY,
                                   originX, sourceY, sourceX, spectralZoomMode, false,
                                   view->Width(), view->Height());
    }
    ImageForm2->setCaption("Zoomed Image");
    findMenuItem("SpectralZoom")->setEnabled(false);
  } else {
    findMenuItem("ZoomOut")->setEnabled(false);
    if (zoomPointPicked) {
      if (zoomSourceForm == 1 || zoomSourceForm == 5) {
        const bool band = zoomSourceForm == 1;
        const int x = band ? ImageForm->getZoomPickX() : ImageForm5->getClickX();
        const int y = band ? ImageForm->getZoomPickY() : ImageForm5->getClickY();
        const TBitmap* source = (band ? ImageForm->Image1 : ImageForm5->Image1)->Picture()->Bitmap();
        nextMagnification(*this, true);
        zoomImage->spectralZoomBand(x, y, zoomSourceForm, 0, 0, y, x, spectralZoomMode, true,
                                    source->Width(), source->Height());
      } else {
        Refuse("Unrecognized zoomBand");
      }
    } else {
      nextMagnification(*this, false);
      zoomImage->spectralZoomBand(ImageForm2->getZoomClickX(), ImageForm2->getZoomClickY(),
                                  zoomSourceForm, originY, originX, sourceY, sourceX,
                                  spectralZoomMode, false, view->Width(), view->Height());
    }
    ImageForm2->setCaption("Zoomed Image");
    findMenuItem("SpectralZoom")->setEnabled(false);
    spectralForm->BringToFront();
    ImageForm2->BringToFront();
  }
  zoomImageClicked = false;
  delete zoomImage;
  zoomImage = nullptr;
}
