#include "display/ImageForm3.h"

TImageForm3* ImageForm3 = nullptr;

TImageForm3::TImageForm3(TComponent* owner) : TForm(owner, "ImageForm3") {
  setCaption("Red Band");
  setClientCap(500, 500);
}
