/*
 * Builds the Band 8 window: a caption and one picture with a cross cursor.
 */
#include "display/Band8Form.h"

#include "display/ImageWindow.h"

TBand8Form* Band8Form = nullptr;

TBand8Form::TBand8Form(TComponent* owner) : TForm(owner, "Band8Form") {
  setCaption("Band 8");
  Image1 = addWindowPicture(this);
  Image1->setCursor(crCross);
}
