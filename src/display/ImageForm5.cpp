#include "display/ImageForm5.h"

TImageForm5* ImageForm5 = nullptr;

TImageForm5::TImageForm5(TComponent* owner) : TForm(owner, "ImageForm5") {
  setCaption("NIR Form");
  setClientCap(500, 500);
}
