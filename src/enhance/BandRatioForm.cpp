#include "enhance/BandRatioForm.h"

TbandRatioForm* bandRatioForm = nullptr;

TbandRatioForm::TbandRatioForm(TComponent* owner) : TForm(owner, "bandRatioForm") {
  setCaption("Band Ratio Form");
}
