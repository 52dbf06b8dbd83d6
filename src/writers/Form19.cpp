/*
 * Builds a form captioned "Information"; its global pointer starts out null.
 */
#include "writers/Form19.h"

TForm19* Form19 = nullptr;

TForm19::TForm19(TComponent* owner) : TForm(owner, "Form19") {
  setCaption("Information");
}
