#include "display/ImageForm2.h"

#include "display/ImageWindow.h"

TImageForm2* ImageForm2 = nullptr;

TImageForm2::TImageForm2(TComponent* owner) : TForm(owner, "ImageForm2") {
  setCaption("Green Band");
  Image1 = addWindowPicture(this);
}
