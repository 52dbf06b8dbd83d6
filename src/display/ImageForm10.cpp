/*
 * Builds a captioned window around one picture and puts the cross cursor on that picture.
 */
#include "display/ImageForm10.h"

#include "display/ImageWindow.h"

TImageForm10* ImageForm10 = nullptr;

TImageForm10::TImageForm10(TComponent* owner) : TForm(owner, "ImageForm10") {
  setCaption("Band 4");
  Image1 = addWindowPicture(this);
  Image1->setCursor(crCross);
}
