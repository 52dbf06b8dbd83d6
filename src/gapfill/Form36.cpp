/*
 * Defines the global form pointer, null at start, and captions the form.
 */
#include "gapfill/Form36.h"

TForm36* Form36 = nullptr;

TForm36::TForm36(TComponent* owner) : TForm(owner, "Form36") {
  setCaption("Georeferencing Form");
}
