#include "display/ColorPixelForm.h"

TcolorPixelForm* colorPixelForm = nullptr;

TcolorPixelForm::TcolorPixelForm(TComponent* owner) : TForm(owner, "colorPixelForm") {
  setCaption("Color Pixel Form");
}
