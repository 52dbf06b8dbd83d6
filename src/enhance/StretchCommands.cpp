// Pre Process | Histogram Stretch: the proportional stretch of one grey band
// or of one colour picture (factor from TForm48) and the linear min-max
// stretch of one grey band, shown in the band or RGB window.
#include <cstdio>
#include <string>

#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/DisplayCommandSteps.h"
#include "display/RGBForm.h"
#include "enhance/EnhanceCommandFrame.h"
#include "enhance/HistogramScaleFactorForm.h"
#include "imageops/GraphicsProcessor.h"
#include "platform/ScratchFolder.h"
#include "raster/tiff/GeotiffFileController.h"

using namespace enhance;

void TMainWindow::GrayscaleImage1Click(TObject*) {
  // stretchGrayscale branches on this value, so it must be set before the call: 1 asks for a
  // factor and stretches proportionally, 2 takes the linear stretch without a dialog.
  histogramStretchKind = 1;
  disableOneBandMenus();
  stretchGrayscale();
}

void TMainWindow::LinearStretch1Click(TObject*) {
  histogramStretchKind = 2;
  stretchGrayscale();
}

void TMainWindow::ColorImage1Click(TObject*) {
  disableOneBandMenus();
  stretchColor();
}

void TMainWindow::stretchGrayscale() {
  openCommand(*this);
  // Declared outside the guarded body so that the closing step can release the band after an early
  // return as well.
  Bands bands;
  guarded(
      [&] {
        const Path path = choosePath(*this, {1}, grayPaths);
        if (path == Path::none) return Refuse(unrecognizedType);
        if (path == Path::tiff) {
          log(*this, fileNameSlots[0]);
          if (!isGrayTiff(*this))
            return Refuse("This does not appear to be an acceptable grayscale image");
          geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
        } else {
          photometric = 1;
        }
        if (!loadBands(*this, path, 1, bands, path != Path::tiff) || !bands.filled(1, false))
          return EndCommandEarly();
        hourglass();
        const int rows = bands.rows[0], columns = bands.columns[0];
        graphicsProcessor processor;
        if (histogramStretchKind == 1) {
          // The factor is read after the dialog closes, whichever way it was closed.
          Form48->ShowModal();
          // The result goes back into bands, which makes releaseBands in the closing step
          // responsible for it.
          bands.bytes[0] = processor.proportionalStretchScaled8(bands.bytes[0], rows, columns,
                                                                Form48->scaleFactor());
        } else {
          bands.bytes[0] = processor.linearStretch8(bands.bytes[0], rows, columns);
        }
        if (showGrayResult(*this, bands.bytes[0], rows, columns)) finishGrayResult(*this, path);
      },
      [&] {
        releaseBands(bands);
        delete geotiffFileController;
        geotiffFileController = nullptr;
        closeCommand(*this);
      });
}

namespace {

// The order is that of the planes in ColorPlanes: index 0 is blue and 2 is red.
const char* const planeNames[3] = {"blue", "green", "red"};

// For example, k = 0 gives blueArrayScratchFile.bin; writing, drawing and deleting all build the
// name here, so they agree.
std::string planeScratchName(int k) { return std::string(planeNames[k]) + "ArrayScratchFile.bin"; }

// A stretched plane of a large picture goes to its scratch file and is released.
void writePlaneToScratch(TMainWindow& w, unsigned char**& plane, int k, int rows, int columns) {
  // The folder has to exist before fopen can create a file in it.
  createScratchFolder();
  std::FILE* file = std::fopen(scratchPath(planeScratchName(k)).c_str(), "wb");
  // Only logged: the loop then skips the writes, and the plane is released as usual.
  if (!file) log(w, std::string("could not open ") + planeNames[k] + " output file");
  showRowProgress(w, rows);
  log(w, std::string("Writing ") + planeNames[k] + "Array to disk");
  for (int r = 0; r < rows; ++r) {
    if (file) std::fwrite(plane[r], 1, size_t(columns), file);
    w.ProgressBar1->StepBy(1);
    w.processMessages();
  }
  w.ProgressBar1->Hide();
  if (file) std::fclose(file);
  freeBytes(plane, rows);
}

}  // namespace

void TMainWindow::stretchColor() {
  disableOneBandMenus();
  openCommand(*this);
  ColorPlanes planes;
  // Lives outside the body because the closing step must know whether there are files to delete.
  bool scratchWritten = false;
  guarded(
      [&] {
        if (readSlot1Picture(*this, planes) == Path::none) return;
        hourglass();
        const int rows = planes.rows, columns = planes.columns;
        // Widened before multiplying, since 50000 x 50000 is 2,500,000,000 and would overflow a
        // 32-bit int.
        const bool large = (long long)rows * columns > scratchColorPixelLimit;
        graphicsProcessor processor;
        // Asked once, so the three planes get the same factor.
        Form48->ShowModal();
        const float factor = Form48->scaleFactor();
        // A large picture is handled one plane at a time: each stretched plane is written out and
        // released before the next is stretched, which keeps memory use down.
        for (int k = 0; k < 3; ++k) {
          planes.plane[k] =
              processor.proportionalStretchScaled8(planes.plane[k], rows, columns, factor);
          if (large) {
            writePlaneToScratch(*this, planes.plane[k], k, rows, columns);
            // Set with the first plane, so that a failure on a later one still leads to the
            // clean-up.
            scratchWritten = true;
          }
        }
        bool drawn;
        if (large) {
          // The planes are no longer in memory here, so the drawer reads the files, given in the
          // order blue, green, red.
          drawn = withDisplayDrawer([&](CREATE_BMP_IMAGE& drawer) {
            return drawer.writeRgb24FromFilesToRGBForm(
                scratchPath(planeScratchName(0)), scratchPath(planeScratchName(1)),
                scratchPath(planeScratchName(2)), rows, columns);
          });
          // This route bypasses showColorResult, so the window has to be marked as shown and
          // opened here.
          if (drawn) {
            setRgbFormShown(true);
            RGBForm->Show();
          } else {
            EndCommandEarly();
          }
        } else {
          drawn = showColorResult(*this, planes.plane[0], planes.plane[1], planes.plane[2], rows,
                                  columns);
        }
        if (!drawn) return;
        finishColorResult(*this);
        showCoordinateReadouts();
      },
      [&] {
        releaseColorPlanes(planes);
        if (scratchWritten) {
          // The files go before the folder that holds them.
          for (int k = 2; k >= 0; --k) deleteScratchFile(planeScratchName(k));
          removeScratchFolder();
        }
        closeCommand(*this);
      });
}
