/*
 * Builds a form with just a caption; its global pointer starts null.
 */
#include "formats/hdf/Form50.h"

TForm50* Form50 = nullptr;

TForm50::TForm50(TComponent* owner) : TForm(owner, "Form50") {
  setCaption("MODIS 09 Band Form");
}
