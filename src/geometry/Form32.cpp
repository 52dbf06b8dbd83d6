/*
 * Gives the form its caption and defines its initially null pointer.
 */
#include "geometry/Form32.h"

TForm32* Form32 = nullptr;

TForm32::TForm32(TComponent* owner) : TForm(owner, "Form32") {
  setCaption("Tile Data ");
}
