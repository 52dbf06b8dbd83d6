// The zoom's kept full-size picture back into the window it was reduced in,
// so that the saves write the whole image rather than its reduced view.
#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/RGBForm.h"
#include "display/Zoom.h"

namespace {

void copyBackInto(TMainWindow& w, TForm* window, TImage* image) {
  if (!copyPictureWithProgress(*w.zoomBitmap, *image->Picture()->Bitmap(), window)) return;
  // The full-size picture is shown again: the counter, which the readouts
  // scale positions by, and the zoom items follow it as after Zoom In.
  w.zoomFactor = 0;
  showZoomCounter();
}

}  // namespace

// Zoom Out reduces the RGB window's picture while a colour result is shown,
// else the band window's; a 24-bit picture in the band window is a processed band.
void TMainWindow::copyZoomBitmapBack() {
  zoomBitmap = ImageForm2->Image1->Picture()->Bitmap();
  if (zoomBitmap->Empty() || (zoomBitmap->PixelFormat() != pf8bit && colorImageShown)) return;
  copyBackInto(*this, ImageForm, ImageForm->Image1);
}

void TMainWindow::copyColorZoomBitmapBack() {
  zoomBitmap = ImageForm2->Image1->Picture()->Bitmap();
  if (zoomBitmap->Empty() || zoomBitmap->PixelFormat() == pf8bit || !colorImageShown) return;
  copyBackInto(*this, RGBForm, RGBForm->Image1);
}
