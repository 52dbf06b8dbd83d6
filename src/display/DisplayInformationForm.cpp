#include "display/DisplayInformationForm.h"

TdisplayInformationForm* displayInformationForm = nullptr;

TdisplayInformationForm::TdisplayInformationForm(TComponent* owner) : TForm(owner, "displayInformationForm") {
  setCaption("Display Information!");
}
