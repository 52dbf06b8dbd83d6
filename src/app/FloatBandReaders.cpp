// A 16-bit band slot read as floats through a controller of the reader's
// own, into the float band the caller allocated with the file's size.
#include "app/MainWindow.h"
#include "raster/tiff/GeotiffFileController.h"

namespace {

float** readFloatSlot(TMainWindow& w, float** band, int slotIndex, int mode, float gain) {
  if (slotIndex < 0 || slotIndex >= TMainWindow::slotCount) return band;
  geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
  band = geotiffFileController->readBand16AsFloat(w.fileNameSlots[slotIndex].c_str(), band, gain,
                                                  0.0f, mode);
  w.bandSlot1Rows = geotiffFileController->getRows();
  w.bandSlot1Columns = geotiffFileController->getColumns();
  delete geotiffFileController;
  geotiffFileController = nullptr;
  return band;
}

}  // namespace

float** TMainWindow::readFloatBand(float** band, int slotIndex, int mode) {
  return readFloatSlot(*this, band, slotIndex, mode, 1.0e-4f);
}

float** TMainWindow::readFloatBandUnscaled(float** band, int slotIndex, int mode) {
  return readFloatSlot(*this, band, slotIndex, mode, 1.0f);
}
