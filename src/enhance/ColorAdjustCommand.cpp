// Post Process | "Color Adjust": the colour balance form, non-modal, on the
// picture the RGB window shows.
#include "app/MainWindow.h"
#include "display/DisplayCommandSteps.h"
#include "enhance/ColorBalanceForm.h"

void TMainWindow::ColorAdjust1Click(TObject*) {
  enableMenuItems(*this, {"ZoomOut"});
  TColorBalanceForm* form = ColorBalanceForm;
  form->setUpFromRgbImage();
  form->horizontalButton->setPosition(form->rgbImageWidth / 2);
  form->verticalButton->setPosition(form->rgbImageHeight / 2);
  form->Show();
  enableMenuItems(*this, {"Close1"});
}
