/*
 * Defines a form that sets its caption, and its global pointer.
 */
#include "radiometry/Form46.h"

TForm46* Form46 = nullptr;

TForm46::TForm46(TComponent* owner) : TForm(owner, "Form46") {
  setCaption("DEM Method Data Box");
}
