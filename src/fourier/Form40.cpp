/*
 * Constructs a form that sets only its caption; Form40 starts null.
 */
#include "fourier/Form40.h"

TForm40* Form40 = nullptr;

TForm40::TForm40(TComponent* owner) : TForm(owner, "Form40") {
  setCaption("PSF Parameters Form");
}
