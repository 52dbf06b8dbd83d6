/*
 * Builds a captioned picture window with the cross cursor set on the form itself.
 */
#include "display/ImageForm3.h"

#include "display/ImageWindow.h"

TImageForm3* ImageForm3 = nullptr;

TImageForm3::TImageForm3(TComponent* owner) : TForm(owner, "ImageForm3") {
  setCaption("Red Band");
  setCursor(crCross);
  Image1 = addWindowPicture(this);
}
