/*
 * Shows Form10 and waits on it through awaitForm; the callback handed over makes ImageForm forget
 * its subset inputs, then clears the eight session flags that mark band subsets as under way.
 */
#include "geometry/AwaitSubsetBox.h"

#include "app/CommandRun.h"
#include "display/ImageForm.h"
#include "geometry/SubsetDataEntryForm.h"
#include "session/Session.h"

void awaitSubsetBox() {
  Form10->Show();
  awaitForm(*Form10, [] {
    ImageForm->forgetSubsetInputs();
    Session& s = session();
    for (bool* pending : {&s.oneBandSubsetActive, &s.threeBandSubsetShown, &s.threeBandSubsetPending,
                          &s.fourBandSubsetActive, &s.fourBandSubsetLoaded, &s.fiveBandSubsetActive,
                          &s.sixBandSubsetActive, &s.sixBandSubsetPending})
      *pending = false;
  });
}
