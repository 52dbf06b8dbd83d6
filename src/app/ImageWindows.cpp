/*
 * Shrinks the bitmaps of a window's two named image controls to nothing, passing over a name the
 * window lacks.
 */
#include "app/ImageWindows.h"

#include "vcl/Vcl.h"

void emptyPictures(TForm* window) {
  for (const char* name : {"Image1", "Image2"}) {
    if (auto* image = window->find<TImage>(name)) {
      TBitmap* bitmap = image->Picture()->Bitmap();
      bitmap->setWidth(0);
      bitmap->setHeight(0);
    }
  }
}

void closeAndEmpty(TForm* window) {
  window->Close();
  emptyPictures(window);
}
