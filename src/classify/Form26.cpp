/*
 * Captions the form and restores its four choice fields to the header's initial values.
 */
#include "classify/Form26.h"

TForm26* Form26 = nullptr;

TForm26::TForm26(TComponent* owner) : TForm(owner, "Form26") {
  setCaption("Classification Input Box");
}

void TForm26::resetForNewSession() {
  computationMethod = 'a';
  distanceAlgorithm = 'e';
  numberClusters = 6;
  numberPasses = 1;
}
