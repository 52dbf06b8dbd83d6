/*
 * Builds a captioned picture window and sets no cursor of its own.
 */
#include "display/ImageForm6.h"

#include "display/ImageWindow.h"

TImageForm6* ImageForm6 = nullptr;

TImageForm6::TImageForm6(TComponent* owner) : TForm(owner, "ImageForm6") {
  setCaption("Band 6 Form");
  Image1 = addWindowPicture(this);
}
