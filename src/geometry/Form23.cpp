/*
 * Sets the form's caption; the global pointer starts out null.
 */
#include "geometry/Form23.h"

TForm23* Form23 = nullptr;

TForm23::TForm23(TComponent* owner) : TForm(owner, "Form23") {
  setCaption("Resize Data Input Form");
}
