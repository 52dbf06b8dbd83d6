// Pre Process | Vegitation Indices: an index of two bands, scaled by the
// VI form's factor, added to the third (carrier) band, which is shown.
#include <string>

#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "display/DisplayCommandSteps.h"
#include "enhance/EnhanceCommandFrame.h"
#include "enhance/VegetationIndexInputForm.h"
#include "geometry/ResizeDataInputForm.h"
#include "imageops/GraphicsProcessor.h"
#include "platform/Clock.h"
#include "raster/tiff/GeotiffFileController.h"

using namespace enhance;

namespace {

using IndexOperation = unsigned char** (graphicsProcessor::*)(unsigned char**, unsigned char**,
                                                              unsigned char**, int, int, float);

// One row of the mode table. The operation is a member pointer, so runIndex calls all seven
// indices through one expression, and a new index with the same signature needs only a row and its
// mode number.
struct IndexMode {
  const char* hint;
  IndexOperation operation;
  // Track-bar position x k is the index's scale; the same k for every input kind.
  long double k;
  bool enhancesSlot1;  // NBR: slot 1 carries; the others: slot 2
};

const char* const nirGreenRed = "This utility wants bands input in this order: NIR, green, red";
const char* const nirGreenMir = "This utility wants bands input in this order: NIR, green, MIR";

// Modes count from 1, so mode m is row m - 1, and the click handlers rely on this order. At the
// bar's start position of 100, NDVI's 0.25 gives a scale of 25 and ENHG's 0.005 gives 0.5.
const IndexMode indexModes[7] = {
    {nirGreenRed, &graphicsProcessor::enhanceWithEnhg, 0.005L, false},
    {nirGreenRed, &graphicsProcessor::enhanceWithVI, 0.1L, false},
    {nirGreenRed, &graphicsProcessor::enhanceWithNDVI, 0.25L, false},
    {nirGreenMir, &graphicsProcessor::enhanceWithNDWI, 0.125L, false},
    {nirGreenMir, &graphicsProcessor::enhanceWithMSI, 0.2L, false},
    {nirGreenRed, &graphicsProcessor::enhanceWithMSAVI2, 0.25L, false},
    {"This utility wants bands input in this order: red, NIR(4), MIR(7)",
     &graphicsProcessor::enhanceWithNBR, 0.25L, true},
};

// Loads three bands of equal size, takes the scale from the form's bar and runs the chosen row's
// operation. The form must have been answered before, since its bar is read here without asking
// again.
void runIndex(TMainWindow& w, int mode) {
  // Tested before the table is touched: mode 0 or 8 would index outside its seven rows.
  if (mode < 1 || mode > 7) return log(w, "Unrecognized Index case.");
  const IndexMode& m = indexModes[mode - 1];
  const Path path = choosePath(w, {1, 2, 3}, grayPaths);
  if (path == Path::none) return Refuse(unrecognizedType);
  Bands bands;
  if (path == Path::tiff) {
    geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
    // The answer is not used here; unequal sizes are refused by sameSize after loading.
    w.verifyFileSizes3(w.fileNameSlots[0], w.fileNameSlots[1], w.fileNameSlots[2]);
    if (!isGrayTiff(w) || w.planarConfiguration != 1)
      return Refuse("All three grayscale images are not acceptable TIF format! Check your input files.");
  } else {
    w.photometric = 1;
  }
  const bool loaded = loadBands(w, path, 3, bands, false);
  if (!loaded || !bands.filled(3, false) || !bands.sameSize(3)) {
    // Some of the three may have loaded, so whatever is there is released before the refusal.
    releaseBands(bands);
    return Refuse(unexpectedSizes);
  }
  if (path == Path::tiff) {
    // Read while the controller still exists, because the caller's closing function deletes it.
    w.vegetationIndexFileSize = int(geotiffFileController->getBandFileSize());
    w.vegetationIndexSizePending = true;
  }
  const int rows = bands.rows[0], columns = bands.columns[0];
  // Multiplied in long double and rounded once to float. The bar runs from 0 to 200, so NDVI's
  // scale runs from 0 to 50, and position 0 gives a scale of zero.
  const float x = float(Form43->VITrackBar->Position() * m.k);
  graphicsProcessor processor;
  unsigned char** const* b = bands.bytes;
  // The carrier goes first. For NDVI that is green (b[1]), followed by red and NIR; for NBR it is
  // red (b[0]), followed by NIR and MIR. Swapping the last two would change which band the
  // operation takes as which.
  unsigned char** result = m.enhancesSlot1
                               ? (processor.*m.operation)(b[0], b[1], b[2], rows, columns, x)
                               : (processor.*m.operation)(b[1], b[2], b[0], rows, columns, x);
  // The save and close items are enabled only when a result was really shown.
  if (showGrayResult(w, result, rows, columns))
    enableMenuItems(w, {"Close1", "jpg1", "bmp3", "GeoTiff1"});
  releaseBands(bands);
}

}  // namespace

// Sets up the window, asks for the factor, then runs the index. A mode outside 1 to 7 still gets
// the form, with the divisor it already had, and is turned away in runIndex.
void TMainWindow::computeVegetationIndex(int mode) {
  imageProcessingInputBox->GroupBox6->setVisible(true);
  disableThreeBandMenus();
  showReadoutLabels(*this);
  for (TLabel* label :
       {latitudeCaption, latitudeDataLabel, longitudeCaption, longitudeDataLabel, coordinateLabel})
    label->Show();
  // The value label shows the index's scale, position x k.
  Form43->askFactor("VI Scale Factor",
                    mode >= 1 && mode <= 7 ? float(1 / indexModes[mode - 1].k) : Form43->scaleFactorDivisor);
  // Started after the modal form has closed, so the time spent choosing a factor is not counted.
  const int64_t start = processorClock();
  guarded([&] { runIndex(*this, mode); },
          [&] {
            // Null for bitmap input, which delete accepts; cleared so that the next command starts
            // without a stale pointer.
            delete geotiffFileController;
            geotiffFileController = nullptr;
            logElapsedTime(*this, start);
            grayscaleCheck->setChecked(false);
            imageProcessingCheck->Hide();
            resamplingCheckBox->Hide();
            Form23->accepted = 1;
            enableMenuItems(*this, {"Open1"}, false);
          });
}

void TMainWindow::computeEnhg() { computeVegetationIndex(1); }

namespace {

// The hint is looked up before any check of the mode, so callers must pass 1 to 7.
void indexCommand(TMainWindow& w, int mode) {
  if (w.informationMessagesOn) ShowMessage(indexModes[mode - 1].hint);
  if (mode == 1)
    w.computeEnhg();
  else
    w.computeVegetationIndex(mode);
}

}  // namespace

// The numbers here are row positions in indexModes plus one: moving a row means changing its
// handler's number too.
void TMainWindow::ENHGClick(TObject*) { indexCommand(*this, 1); }
void TMainWindow::VI1Click(TObject*) { indexCommand(*this, 2); }
void TMainWindow::NDVIClick(TObject*) { indexCommand(*this, 3); }
void TMainWindow::NDWIClick(TObject*) { indexCommand(*this, 4); }
void TMainWindow::MSIClick(TObject*) { indexCommand(*this, 5); }
void TMainWindow::MSAVI2Click(TObject*) { indexCommand(*this, 6); }
void TMainWindow::NBR1Click(TObject*) { indexCommand(*this, 7); }
