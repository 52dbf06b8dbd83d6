/*
 * Shows one band of an HDF file in the image window. The product is recognized by parts of the
 * path in the first file name slot, while the band is read from the last file name. A controller
 * created for this one command reads the samples and makes an 8-bit view; the view is drawn, and
 * the arrays are freed afterwards. A missing band and a caught exception both end in the same
 * refusal.
 */
#include "formats/hdf/HdfDisplayCommand.h"

#include <exception>

#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/DisplayCommandSteps.h"
#include "display/ImageForm.h"
#include "formats/hdf/HdfFileController.h"
#include "session/AllocationManager.h"

namespace {

bool holds(const std::string& path, const char* part) {
  return path.find(part) != std::string::npos;
}

// Reads, converts and draws the band; false when there was none to draw.
bool drawHdfBand(TMainWindow& w, HDF_FILE_CONTROLLER& controller, const ModisProduct* modis) {
  const std::string& path = w.fileNameSlots[0];
  // The session's band size changes only when a band is drawn.
  int rows = 0, columns = 0;
  unsigned char** view = nullptr;
  uint16_t** words = nullptr;
  int16_t** modisWords = nullptr;
  if (modis) {
    modisWords = controller.readModisBand(*modis, w.lastFileName, &rows, &columns);
    if (modisWords) view = controller.modisArrayTo8Bit(modisWords, rows, columns);
  } else {
    words = holds(path, "AST_L1B")
                ? controller.readAsterL1bBand(w.lastFileName, &rows, &columns, true)
                : controller.readSpotVegetationBand(w.lastFileName, &rows, &columns);
    // The view is made from the controller's own band array, the one words points to, so words
    // must stay allocated until this is done.
    if (words) view = controller.asterArrayTo8Bit(nullptr, rows, columns);
  }
  // Leaving here keeps the session's band size and display mode as they were.
  if (!view) return false;
  w.bandSlot1Rows = rows;
  w.bandSlot1Columns = columns;
  w.use8BitDisplayBitmaps = true;
  withDisplayDrawer(
      [&](CREATE_BMP_IMAGE& drawer) { return drawer.writeGray8ToImageForm(view, rows, columns); });
  ImageForm->setVisible(true);
  allocationManager = new AllocationManager;
  // The arrays are freed with the local row count they were read with, once the drawing has
  // finished.
  allocationManager->freeByteRows(view, rows);
  if (words) allocationManager->freeUInt16Rows(words, rows);
  if (modisWords) allocationManager->freeInt16Rows(modisWords, rows);
  delete allocationManager;
  allocationManager = nullptr;
  return true;
}

}  // namespace

void displayHdfBand(TMainWindow& w) {
  const std::string& path = w.fileNameSlots[0];
  const ModisProduct* modis = modisProductOf(path);
  if (!holds(path, "AST_L1B") && !holds(path, "0001_") && !modis) {
    Refuse("Apparently not an ASTER L1B, SPOT Vegitation or MODIS09 HDF format file");
    return;
  }
  // An ASTER or SPOT name part takes precedence when the path also matches a MODIS product.
  if (holds(path, "AST_L1B") || holds(path, "0001_")) modis = nullptr;
  hdfFileController = new HDF_FILE_CONTROLLER;
  bool drawn = false;
  try {
    drawn = drawHdfBand(w, *hdfFileController, modis);
  } catch (const std::exception&) {
    drawn = false;
  }
  // Runs after a caught exception too, so the global pointer does not outlive the command.
  delete hdfFileController;
  hdfFileController = nullptr;
  if (drawn)
    finishBandWindow(w);
  else
    Refuse("Failed to open HDF file.");
}
