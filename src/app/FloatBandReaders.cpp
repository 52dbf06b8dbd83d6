// A 16-bit band slot read as floats through a controller of the reader's
// own, into the float band the caller allocated.
#include <string>

#include "app/MainWindow.h"
#include "raster/tiff/GeotiffFileController.h"
#include "session/Feedback.h"

namespace {

// The file is read only when its header describes a 16-bit band of the
// band's size; anything else would fill the band wrongly or past its end.
float** readFloatSlot(TMainWindow& w, float** band, int slotIndex, int mode, float gain, int rows, int columns) {
  if (!band || slotIndex < 0 || slotIndex >= TMainWindow::slotCount) return nullptr;
  const std::string& path = w.fileNameSlots[slotIndex];
  GEOTIFF_FILE_CONTROLLER* const held = geotiffFileController;
  GEOTIFF_FILE_CONTROLLER controller;
  geotiffFileController = &controller;
  controller.previewTiffHeader(path.c_str(), 1);
  const bool fits = controller.headerPreviewed() && controller.getBitsPerSample() == 16 && controller.getRows() == rows &&
                    controller.getColumns() == columns;
  float** read = fits ? controller.readBand16AsFloat(path.c_str(), band, gain, 0.0f, mode) : nullptr;
  if (read) {
    w.bandSlot1Rows = controller.getRows();
    w.bandSlot1Columns = controller.getColumns();
  } else {
    feedback().log(path + " could not be read as a 16-bit band of " + std::to_string(rows) + " rows and " +
                   std::to_string(columns) + " columns.");
  }
  geotiffFileController = held;
  return read;
}

}  // namespace

float** TMainWindow::readFloatBand(float** band, int slotIndex, int mode, int rows, int columns) {
  return readFloatSlot(*this, band, slotIndex, mode, 1.0e-4f, rows, columns);
}

float** TMainWindow::readFloatBandUnscaled(float** band, int slotIndex, int mode, int rows, int columns) {
  return readFloatSlot(*this, band, slotIndex, mode, 1.0f, rows, columns);
}
