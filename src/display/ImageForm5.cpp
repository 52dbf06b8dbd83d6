#include "display/ImageForm5.h"

#include "display/ImageWindow.h"

TImageForm5* ImageForm5 = nullptr;

TImageForm5::TImageForm5(TComponent* owner) : TForm(owner, "ImageForm5") {
  setCaption("NIR Form");
  Image1 = addWindowPicture(this);
}
