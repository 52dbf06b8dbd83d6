// Pre Process | Gamma Correction: one grey band or one colour picture
// corrected with the gammas tried on the "Gamma Adjust" dialog's preview.
#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/DisplayCommandSteps.h"
#include "display/ThumbnailForm.h"
#include "enhance/EnhanceCommandFrame.h"
#include "enhance/GammaForm.h"
#include "imageops/GraphicsProcessor.h"
#include "raster/tiff/GeotiffFileController.h"
#include "session/AllocationManager.h"

using namespace enhance;

namespace {

// The preview planes the dialog draws into, freed once it has closed,
// whether by OK or by its close box (which applies the positions as OK does).
struct Preview {
  unsigned char** plane[3] = {};
  int rows = 0;
  // The form writes corrected previews into these planes, so it has to let go of them before they
  // are freed; hence releasePreview comes first.
  ~Preview() {
    gammaForm->releasePreview();
    for (auto& p : plane) freeBytes(p, rows);
  }
};

// Hands the running command's Preview to prepareGammaPreview, whose parameters do not carry it;
// null outside a gamma run.
Preview* currentPreview = nullptr;

// Position 220 gives a gamma of 2.2. The form's recompute uses the same expression, so the full
// picture gets the gamma seen in the preview.
float gammaOf(const TTrackBar* bar) { return float(bar->Position() * 0.01L); }

}  // namespace

// Shows the picture as a thumbnail, copies the thumbnail's pixels into the Preview planes and
// hands those to the form. Grayscale passes one band three times and still gets three separate
// planes.
void TMainWindow::prepareGammaPreview(unsigned char** blue, unsigned char** green,
                                      unsigned char** red, int rows, int columns) {
  if (!currentPreview) return;
  showBandsThumbnail(blue, green, red, rows, columns);
  const TBitmap* thumbnail = thumbnailForm->Image1->Picture()->Bitmap();
  const int width = thumbnail->Width(), height = thumbnail->Height();
  // The size has to reach the form before setPreviewPlanes, which allocates and copies its sources
  // by it.
  gammaForm->setPreviewColumns(width);
  gammaForm->setPreviewRows(height);
  AllocationManager manager;
  Preview& preview = *currentPreview;
  // Recorded with the allocation, because the destructor frees the planes by this height.
  preview.rows = height;
  for (auto& plane : preview.plane) plane = manager.allocateByteRows(nullptr, height, width);
  CREATE_BMP_IMAGE drawer;
  drawer.copyChannelsFromThumbnail(preview.plane[0], preview.plane[1], preview.plane[2], height,
                                   width);
  gammaForm->setPreviewPlanes(preview.plane[0], preview.plane[1], preview.plane[2]);
}

void TMainWindow::gammaCorrectGrayscale() {
  openCommand(*this);
  Bands bands;
  // Declared outside guarded, so it lives through both functions and is destroyed when the method
  // returns, after the closing steps.
  Preview preview;
  currentPreview = &preview;
  guarded(
      [&] {
        const Path path = choosePath(*this, {1}, grayPaths);
        if (path == Path::none) return Refuse(unrecognizedType);
        if (path == Path::tiff) {
          log(*this, fileNameSlots[0]);
          geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
          if (!isGrayTiff(*this))
            return Refuse("This does not appear to be an acceptable grayscale image");
        } else {
          photometric = 1;
        }
        if (!loadBands(*this, path, 1, bands, path != Path::tiff) || !bands.filled(1, false))
          return EndCommandEarly();
        hourglass();
        unsigned char** band = bands.bytes[0];
        const int rows = bands.rows[0], columns = bands.columns[0];
        // The layout comes first: prepareGammaPreview ends in setPreviewPlanes, whose first
        // drawing picks its bars by the layout.
        gammaForm->setGrayscaleLayout();
        prepareGammaPreview(band, band, band, rows, columns);
        gammaForm->ShowModal();
        graphicsProcessor processor;
        // Corrects the full-size band in place. The bar keeps its position after the dialog has
        // closed, so it can still be read here.
        processor.gammaCorrect8(band, band, rows, columns, gammaOf(gammaForm->blueChannelTrackBar),
                                1);
        if (showGrayResult(*this, band, rows, columns)) finishGrayResult(*this, path);
      },
      [&] {
        // Cleared while preview still exists, so the pointer does not outlive what it points to.
        currentPreview = nullptr;
        releaseBands(bands);
        delete geotiffFileController;
        geotiffFileController = nullptr;
        closeCommand(*this);
      });
}

void TMainWindow::gammaCorrectColor() {
  disableOneBandMenus();
  openCommand(*this);
  ColorPlanes planes;
  Preview preview;
  currentPreview = &preview;
  guarded(
      [&] {
        if (readSlot1Picture(*this, planes) == Path::none) return;
        const int rows = planes.rows, columns = planes.columns;
        // A close-box closing of a grey run leaves the grey layout behind.
        gammaForm->setColorLayout();
        prepareGammaPreview(planes.plane[0], planes.plane[1], planes.plane[2], rows, columns);
        hourglass();
        gammaForm->ShowModal();
        // Same order as planes.plane (blue, green, red), so index k pairs a plane with its own
        // bar.
        const TTrackBar* bars[3] = {gammaForm->blueChannelTrackBar, gammaForm->greenChannelTrackBar,
                                    gammaForm->redChannelTrackBar};
        graphicsProcessor processor;
        for (int k = 0; k < 3; ++k)
          processor.gammaCorrect8(planes.plane[k], planes.plane[k], rows, columns, gammaOf(bars[k]),
                                  1);
        // A result that was not shown skips the finishing steps and the coordinate readouts.
        if (!showColorResult(*this, planes.plane[0], planes.plane[1], planes.plane[2], rows,
                             columns))
          return;
        finishColorResult(*this);
        showCoordinateReadouts();
      },
      [&] {
        currentPreview = nullptr;
        releaseColorPlanes(planes);
        closeCommand(*this);
      });
}

void TMainWindow::GrayscaleImage2Click(TObject*) { gammaCorrectGrayscale(); }
void TMainWindow::ColorImage2Click(TObject*) { gammaCorrectColor(); }
