// Post Process | "Compute Color Coverage": the colour display, told to
// measure the share of coloured pixels.
#include "app/MainWindow.h"

void TMainWindow::ComputeColorCoverageClick(TObject*) {
  if (informationMessagesOn) ShowMessage("This utility wants one RGB GeoTiff format file.");
  colorCoverageRequested = true;
  displaySingleColorComposite();
}
