/*
 * Maps windows and source numbers to the bitmaps the saves read. Most lookups go through
 * pictureBitmap, so a missing window or picture comes back as null for the caller to test. Nothing
 * is copied here: callers get the window's own bitmap, and emptying it changes what later saves
 * find.
 */
#include "writers/ShownImages.h"

#include "display/Band8Form.h"
#include "display/ImageForm.h"
#include "display/ImageForm10.h"
#include "display/ImageForm2.h"
#include "display/ImageForm3.h"
#include "display/ImageForm4.h"
#include "display/ImageForm5.h"
#include "display/ImageForm6.h"
#include "display/RGBForm.h"
#include "pansharpen/PanSharpenForm.h"
#include "spectral/analyzer/SpectralAnalyzerForm.h"
#include "vcl/Vcl.h"

TBitmap* pictureBitmap(TForm* form, const char* imageName) {
  if (!form) return nullptr;
  TImage* image = form->find<TImage>(imageName);
  return image ? image->Picture()->Bitmap() : nullptr;
}

TBitmap* bandSourceBitmap(int source) {
  switch (source) {
    case 1: return pictureBitmap(ImageForm);
    case 2: return pictureBitmap(ImageForm2);
    case 3: return pictureBitmap(ImageForm3);
    case 4: return pictureBitmap(ImageForm4);
    case 5: return pictureBitmap(ImageForm5);
    case 6: return pictureBitmap(ImageForm6);
    // Three sources share one picture; bandSourceComponent tells them apart.
    case 7:
    case 8:
    case 9: return pictureBitmap(RGBForm);
    case 10: return pictureBitmap(ImageForm10);
    case 88: return pictureBitmap(Band8Form);
    default: return nullptr;
  }
}

int bandSourceComponent(int source) {
  switch (source) {
    case 8: return 1;
    case 9: return 2;
    // Source 7 takes blue here, and so do the sources with a window of their own.
    default: return 0;
  }
}

TBitmap* rgbWindowBitmap() { return pictureBitmap(RGBForm); }

bool panImageDisplayed() { return PanSharpenForm->panImageCheckBox->Checked(); }

TBitmap* analyzerShownBitmap() {
  if (!Form44) return nullptr;
  switch (Form44->getShownImage()) {
    case 1: return Form44->Image1->Picture()->Bitmap();
    case 2: return Form44->Image2->Picture()->Bitmap();
    // A shown-image number other than 1 or 2 falls to the third image.
    default: return Form44->Image3->Picture()->Bitmap();
  }
}

bool rgbSaveFromPicture(int source) { return source == 44 || panImageDisplayed(); }

const TBitmap* savedPicture(int photometric, int source) {
  // Decided before the RGB test, so a gray save ignores the pan-sharpen check box.
  if (photometric == 1) return bandSourceBitmap(source);
  if (!rgbSaveFromPicture(source)) return nullptr;
  return source == 44 ? analyzerShownBitmap() : rgbWindowBitmap();
}

void closeAndEmptyWindow(TForm* form) {
  form->Close();
  // The bitmap is shrunk to 0 x 0, not removed, so a later lookup can return a bitmap that is not
  // null but Empty.
  if (TBitmap* bitmap = pictureBitmap(form)) bitmap->setSize(0, 0);
}

void closeAndEmptyWindows(std::initializer_list<TForm*> windows) {
  for (TForm* window : windows) closeAndEmptyWindow(window);
}
