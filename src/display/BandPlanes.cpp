/*
 * Turns the three band windows into the blue, green and red planes of one colour picture. The
 * planes must be prepared first, since the row splitter writes straight into their pixels.
 */
#include "display/BandPlanes.h"

#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/ImageForm3.h"
#include "display/ImageWindow.h"
#include "vcl/Application.h"
#include "vcl/Bitmap.h"

bool prepareBandPlanes(int width, int height, const char* failure, TBitmap* (&planes)[3]) {
  TForm* const windows[3] = {ImageForm, ImageForm2, ImageForm3};
  TImage* const images[3] = {ImageForm->Image1, ImageForm2->Image1, ImageForm3->Image1};
  for (int i = 0; i < 3; ++i) {
    TBitmap* bitmap = planes[i] = images[i]->Picture()->Bitmap();
    // Emptied first, so the change of format and palette has no old pixels to convert.
    bitmap->setSize(0, 0);
    bitmap->setPixelFormat(pf8bit);
    bitmap->setGrayPalette();
    bitmap->setSize(width, height);
    if (bitmap->allocationFailed()) {
      Refuse(failure);
      return false;
    }
    sizeImageWindow(windows[i], height, width);
    images[i]->pictureChanged();
    windows[i]->BringToFront();
  }
  return true;
}

void splitIntoPlanes(const uint8_t* bgr, TBitmap* const (&planes)[3], int y, int width) {
  uint8_t* blue = planes[0]->ScanLine(y);
  uint8_t* green = planes[1]->ScanLine(y);
  uint8_t* red = planes[2]->ScanLine(y);
  // Three source bytes per pixel: x = 2 reads bytes 6, 7 and 8.
  for (int x = 0; x < width; ++x) {
    blue[x] = bgr[3 * x];
    green[x] = bgr[3 * x + 1];
    red[x] = bgr[3 * x + 2];
  }
}
