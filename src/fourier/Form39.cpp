/*
 * Sets the form's caption; the global pointer to it starts null.
 */
#include "fourier/Form39.h"

TForm39* Form39 = nullptr;

TForm39::TForm39(TComponent* owner) : TForm(owner, "Form39") {
  setCaption("FFT Scale Factor");
}
