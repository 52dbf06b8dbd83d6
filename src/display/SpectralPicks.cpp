#include "display/SpectralPicks.h"

#include "platform/TextConversions.h"
#include "spectral/points/SpectralForm.h"

void pickIntoGroup1(int x, int y, int& count) {
  spectralForm->spectralXTextBox->setText(IntToStr(x));
  spectralForm->spectralYTextBox->setText(IntToStr(y));
  spectralForm->addGroup1Pick(x, y, count);
  spectralForm->setGroup1PickIndex(count);
  if (count < TspectralForm::picksPerGroup) ++count;
  spectralForm->pickCountValue->setCaption(IntToStr(count));
}
