// Display | Zoom: Zoom Out and Zoom In on the window holding the last result.
// The counter is the true reduction of the picture shown (0, 2, 4, 8, ...),
// which the map readouts multiply by.
#include <string>

#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/RGBForm.h"
#include "display/Zoom.h"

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

void showCounter(TMainWindow& w) {
  w.zoomFactorValue->setCaption(std::to_string(w.zoomFactor));
  if (w.zoomFactor == 0) {
    w.findMenuItem("ZoomOut")->setEnabled(true);
    w.findMenuItem("ZoomIn1")->setEnabled(false);
  } else {
    w.findMenuItem("ZoomIn1")->setEnabled(true);
    // A Spectral Zoom would draw over the kept full-size picture.
    w.findMenuItem("SpectralZoom")->setEnabled(false);
  }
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
  if (!reduced) return;
  zoomFirstStep = false;
  target.image->Refresh();
  target.window->BringToFront();
  zoomFactor = zoomFactor == 0 ? 2 : zoomFactor * 2;
  showCounter(*this);
}

void TMainWindow::ZoomIn1Click(TObject*) {
  zoomBitmap = ImageForm2->Image1->Picture()->Bitmap();
  if (zoomFactor <= 0 || zoomBitmap->Empty()) return;
  zoomImage = new Zoom;
  const ZoomTarget target = zoomTarget(*this);
  TBitmap* shown = target.image->Picture()->Bitmap();
  const int factor = zoomFactor > 2 ? zoomFactor / 2 : 0;
  bool restored = copyPictureWithProgress(*zoomBitmap, *shown, target.window);
  if (restored && factor > 0) restored = zoomImage->reduceBitmap(shown, target.window, factor, false);
  delete zoomImage;
  zoomImage = nullptr;
  if (!restored) return;
  target.image->Refresh();
  target.window->BringToFront();
  zoomFactor = factor;
  showCounter(*this);
  // The kept picture stays: the saves and the next Zoom In still need it.
  ImageForm2->setWidth(0);
  ImageForm2->setHeight(0);
}
