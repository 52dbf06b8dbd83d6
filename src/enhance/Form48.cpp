/*
 * Builds a form that carries a caption and adds no controls.
 */
#include "enhance/Form48.h"

TForm48* Form48 = nullptr;

TForm48::TForm48(TComponent* owner) : TForm(owner, "Form48") {
  setCaption("Histogram Form");
}
