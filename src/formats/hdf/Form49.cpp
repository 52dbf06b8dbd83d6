/*
 * Builds a form with just a caption; its global pointer starts null.
 */
#include "formats/hdf/Form49.h"

TForm49* Form49 = nullptr;

TForm49::TForm49(TComponent* owner) : TForm(owner, "Form49") {
  setCaption("ASTER Band Selection Form");
}
