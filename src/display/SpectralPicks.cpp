/*
 * Shows a clicked position in the spectral form and stores it as a pick; the two groups share
 * pickInto and differ in the member functions they hand it.
 */
#include "display/SpectralPicks.h"

#include "platform/TextConversions.h"
#include "spectral/points/SpectralForm.h"

namespace {

void pickInto(void (TspectralForm::*add)(int, int, int), void (TspectralForm::*setIndex)(int),
              int x, int y, int& count) {
  spectralForm->spectralXTextBox->setText(IntToStr(x));
  spectralForm->spectralYTextBox->setText(IntToStr(y));
  // A full group keeps its 50 picks and its last index.
  if (count < TspectralForm::pickSlots) {
    (spectralForm->*add)(x, y, count);
    (spectralForm->*setIndex)(count);
    // The slot and the index both use the old count, so it rises last: the first pick goes to 0
    // and count becomes 1.
    ++count;
  }
  spectralForm->pickCountValue->setCaption(IntToStr(count));
}

}  // namespace

void pickIntoGroup1(int x, int y, int& count) {
  pickInto(&TspectralForm::addGroup1Pick, &TspectralForm::setGroup1PickIndex, x, y, count);
}

void pickIntoGroup2(int x, int y, int& count) {
  pickInto(&TspectralForm::addGroup2Pick, &TspectralForm::setGroup2PickIndex, x, y, count);
}
