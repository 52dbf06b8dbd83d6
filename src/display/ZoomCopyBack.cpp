// The zoom's kept full-size picture back into the band window, so that the
// gray saves write the whole image rather than its reduced view.
#include "app/MainWindow.h"
#include "display/GrayBandWriter.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"

void TMainWindow::copyZoomBitmapBack() {
  zoomBitmap = ImageForm2->Image1->Picture()->Bitmap();
  // Only a kept gray picture belongs to the band window: a colour zoom keeps
  // a 24-bit picture of the RGB window, and Zoom In empties what it restored.
  if (zoomBitmap->Empty() || zoomBitmap->PixelFormat() != pf8bit) return;
  const TBitmap* kept = zoomBitmap;
  graywriter::Target target;
  target.bitmap = ImageForm->Image1->Picture()->Bitmap();
  target.window = ImageForm;
  target.format = pf8bit;
  graywriter::writeGrayBand(target, kept->Height(), kept->Width(), [kept](int r) {
    const uint8_t* line = kept->ScanLine(r);
    return [line](int c) { return line[c]; };
  });
}
