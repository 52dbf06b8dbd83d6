#include "display/RGBComparisonForm.h"

TRGBComparisonForm* RGBComparisonForm = nullptr;

TRGBComparisonForm::TRGBComparisonForm(TComponent* owner) : TForm(owner, "RGBComparisonForm") {
  setCaption("RGBComparisonForm");
  setClientCap(500, 500);
}
