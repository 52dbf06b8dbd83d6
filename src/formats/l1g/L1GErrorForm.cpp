#include "formats/l1g/L1GErrorForm.h"

TL1GErrorForm* L1GErrorForm = nullptr;

TL1GErrorForm::TL1GErrorForm(TComponent* owner) : TForm(owner, "L1GErrorForm") {
  setCaption("Error!");
}
