/*
 * Builds a form with one track bar of 0 to 200, which starts at 100 and returns there on a session
 * reset.
 */
#include "enhance/Form43.h"

TForm43* Form43 = nullptr;

TForm43::TForm43(TComponent* owner) : TForm(owner, "Form43") {
  setCaption("Vegitation Index Input Form");
  VITrackBar = new TTrackBar(this, "VITrackBar");
  VITrackBar->setBounds(16, 40, 300, 33);
  VITrackBar->setRange(0, 200);
  VITrackBar->setPosition(100);
}

void TForm43::resetForNewSession() {
  VITrackBar->setPosition(100);
  setCaption("Vegetation Index Input Form");
}
