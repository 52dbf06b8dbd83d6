/*
 * Defines a form that sets its caption, and its global pointer.
 */
#include "radiometry/Form47.h"

TForm47* Form47 = nullptr;

TForm47::TForm47(TComponent* owner) : TForm(owner, "Form47") {
  setCaption("Shadow Adjust Data Entry Form");
}
