#include "display/SpectralPicks.h"

#include "platform/TextConversions.h"
#include "spectral/points/SpectralForm.h"

namespace {

void pickInto(void (TspectralForm::*add)(int, int, int), void (TspectralForm::*setIndex)(int),
              int x, int y, int& count) {
  spectralForm->spectralXTextBox->setText(IntToStr(x));
  spectralForm->spectralYTextBox->setText(IntToStr(y));
  (spectralForm->*add)(x, y, count);
  (spectralForm->*setIndex)(count);
  if (count < TspectralForm::pickSlots) ++count;
  spectralForm->pickCountValue->setCaption(IntToStr(count));
}

}  // namespace

void pickIntoGroup1(int x, int y, int& count) {
  pickInto(&TspectralForm::addGroup1Pick, &TspectralForm::setGroup1PickIndex, x, y, count);
}

void pickIntoGroup2(int x, int y, int& count) {
  pickInto(&TspectralForm::addGroup2Pick, &TspectralForm::setGroup2PickIndex, x, y, count);
}
