// The zoom's kept full-size picture back into the band window, so that the
// gray saves write the whole image rather than its reduced view.
#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/Zoom.h"

void TMainWindow::copyZoomBitmapBack() {
  zoomBitmap = ImageForm2->Image1->Picture()->Bitmap();
  // A colour zoom keeps a picture of the RGB window, not of the band window.
  if (zoomBitmap->Empty() || colorImageShown) return;
  copyPictureWithProgress(*zoomBitmap, *ImageForm->Image1->Picture()->Bitmap(), ImageForm);
}
