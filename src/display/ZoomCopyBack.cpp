// The zoom's kept full-size picture back into the band window, so that the
// gray saves write the whole image rather than its reduced view.
#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/Zoom.h"

void TMainWindow::copyZoomBitmapBack() {
  zoomBitmap = ImageForm2->Image1->Picture()->Bitmap();
  // A gray picture is the band window's; a 24-bit one is the band window's
  // only when no colour result is shown (else the RGB window's colour zoom).
  if (zoomBitmap->Empty() || (zoomBitmap->PixelFormat() != pf8bit && colorImageShown)) return;
  if (!copyPictureWithProgress(*zoomBitmap, *ImageForm->Image1->Picture()->Bitmap(), ImageForm))
    return;
  // The full-size picture is shown again: the counter, which the readouts
  // scale positions by, and the zoom items follow it as after Zoom In.
  zoomFactor = 0;
  showZoomCounter();
}
