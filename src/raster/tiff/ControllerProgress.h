#pragma once
// The progress bar and strip walk shared by the controller's decoders: the
// bar counts strips, and the pump runs after every full strip.
#include "app/MainWindow.h"
#include "raster/tiff/GeotiffFileController.h"

namespace tiff_progress {

inline void startProgress(int maximum) {
  TProgressBar* bar = MainWindow->ProgressBar1;
  bar->setMin(0);
  bar->setMax(maximum);
  bar->setPosition(0);
  bar->Show();
}

inline void endProgress() {
  MainWindow->ProgressBar1->setPosition(0);
  MainWindow->ProgressBar1->Hide();
}

}  // namespace tiff_progress

// Strips firstStrip..endStrip-2 with read(i, false), each followed by a
// progress step and the pump, then endStrip-1 with read(i, true).
template <class ReadStrip>
void GEOTIFF_FILE_CONTROLLER::walkStrips(int firstStrip, int endStrip, ReadStrip read) {
  if (endStrip <= firstStrip) return;
  for (stripIndex = firstStrip; stripIndex < endStrip - 1; ++stripIndex) {
    read(stripIndex, false);
    MainWindow->ProgressBar1->StepBy(1);
    processMessages();
  }
  stripIndex = endStrip - 1;
  read(stripIndex, true);
}
