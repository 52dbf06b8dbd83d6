/*
 * Defines the global form pointer, null at start, and captions the form.
 */
#include "gapfill/Form31.h"

TForm31* Form31 = nullptr;

TForm31::TForm31(TComponent* owner) : TForm(owner, "Form31") {
  setCaption("Image Registration Form");
}
