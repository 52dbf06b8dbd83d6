#include "display/Band8Form.h"

TBand8Form* Band8Form = nullptr;

TBand8Form::TBand8Form(TComponent* owner) : TForm(owner, "Band8Form") {
  setCaption("Band 8");
  setClientCap(500, 500);
}
