#include "enhance/GammaForm.h"

TgammaForm* gammaForm = nullptr;

TgammaForm::TgammaForm(TComponent* owner) : TForm(owner, "gammaForm") {
  setCaption("Gamma Adjust");
}
