/*
 * Builds a captioned picture window whose cross cursor belongs to the form, not the picture.
 */
#include "display/ImageForm4.h"

#include "display/ImageWindow.h"

TImageForm4* ImageForm4 = nullptr;

TImageForm4::TImageForm4(TComponent* owner) : TForm(owner, "ImageForm4") {
  setCaption("Panchromatic Image");
  setCursor(crCross);
  Image1 = addWindowPicture(this);
}
