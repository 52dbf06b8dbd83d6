#include "display/ImageForm10.h"

TImageForm10* ImageForm10 = nullptr;

TImageForm10::TImageForm10(TComponent* owner) : TForm(owner, "ImageForm10") {
  setCaption("Band 4");
  setClientCap(500, 500);
}
