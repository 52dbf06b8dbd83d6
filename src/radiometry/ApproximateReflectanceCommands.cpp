// Pre Process | Compute Radiometric Corrections | ... Approximate Surface
// Reflectance: dark-object subtraction (the threshold found on the band's
// histogram), then TOA reflectance, shown grey and optionally written.
#include <cmath>
#include <string>

#include "app/CommandRun.h"
#include "app/ControlSettings.h"
#include "app/GapForm.h"
#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/ImageForm.h"
#include "enhance/BandRatioForm.h"
#include "imageops/GraphicsProcessor.h"
#include "platform/TextConversions.h"
#include "radiometry/RadiometricCorrectionCommands.h"
#include "radiometry/RadiometricModes.h"
#include "raster/tiff/GeotiffFileController.h"
#include "session/AllocationManager.h"

namespace {

// The threshold of the dark area on the 8-bit band, as the dialog asks.
int darkAreaThreshold(TMainWindow& w, unsigned char** band, int rows, int columns) {
  // The form is shared with other uses. Its slider and check box are read after it closes, so the
  // caller resets it only once this function has returned.
  applyControlSettings(bandRatioForm, radiometry::darkAreaDialogSetUp());
  bandRatioForm->ShowModal();
  const int cutoff = bandRatioForm->TrackBar1->Position();
  w.Memo1->Lines->Add("Computing threshold");
  w.Memo1->Lines->Add(" ");
  const int threshold = graphicsProcessor().findDarkAreaThreshold8(
      band, rows, columns, cutoff, bandRatioForm->CheckBox1->Checked() ? 1 : 0);
  w.Memo1->Lines->Add("  ");
  w.Memo1->Lines->Add("Threshold 1 is:  " + IntToStr(threshold));
  w.Memo1->Lines->Add("  ");
  w.Memo1->Lines->Add("Computing haze reduction");
  w.Memo1->Lines->Add(" ");
  return threshold;
}

// sample - threshold, never below 0, one progress step and pump a row.
template <class Sample, class Target>
void subtractDarkArea(Sample** band, Target** target, int rows, int columns, int threshold) {
  // Serves two cases: 8-bit samples reduced in place, which works because each cell is read before
  // it is written, and 16-bit samples written to separate float rows.
  feedback().startProgress(rows);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      // The subtraction is done in int so that an unsigned sample cannot wrap: 10 less a threshold
      // of 25 is -15, stored as 0.
      const int level = int(band[r][c]) - threshold;
      target[r][c] = Target(level < 0 ? 0 : level);
    }
    feedback().stepProgress();
    feedback().pump();
  }
  feedback().endProgress();
}

void setUpReflectanceDialog(int mode) {
  gapForm->setThresholdDivisor(1);
  gapForm->setSearchExtentsDivisor(1);
  applyControlSettings(gapForm, radiometry::commonRadiometricSetUp());
  // Applied after the common settings, so that the mode's own values come last.
  applyControlSettings(gapForm, radiometry::approximateReflectanceSetUp(mode));
  gapForm->setScaleFactorDivisor(1);
  // The labels are refreshed last, once the divisors and the control settings are in place.
  gapForm->refreshScaleFactorLabel();
  gapForm->refreshExtentsAndThresholdLabels();
}

// Reflectance of the haze-reduced band; null when the dialog was cancelled.
float** reflectanceOf(TMainWindow& w, GEOTIFF_FILE_CONTROLLER& controller, int mode, int threshold,
                      const std::string& floatName) {
  const int rows = w.bandSlot1Rows, columns = w.bandSlot1Columns;
  graphicsProcessor processor;
  // For these modes the caller has already subtracted the threshold from the bytes in place, so it
  // is not used again here.
  if (mode != 9) return processor.toaReflectance8(w.bandSlot1Bytes, rows, columns, floatName, mode);
  // ALI: the file's own 16-bit samples, the threshold taken to their range.
  float** samples = AllocationManager().allocateFloatRowsWithProgress(nullptr, rows, columns);
  subtractDarkArea(controller.band1Array16, samples, rows, columns, threshold);
  float** reflectance = processor.toaReflectanceAliFloat(
      samples, rows, columns, gapForm->comparisonRadiusTrackBar->Position(), 1);
  // Only the intermediate samples are freed here; the returned rows belong to the caller, which
  // frees them after showing them.
  AllocationManager().freeFloatRows(samples, rows);
  return reflectance;
}

void showReflectance(TMainWindow& w, int mode, float** reflectance, float scale) {
  const int rows = w.bandSlot1Rows, columns = w.bandSlot1Columns;
  const bool render = gapForm->RenderImageCheckBox->Checked();
  if (mode == 9) {
    // The scaled values replace the reflectance itself, so whatever needs the true values (the
    // extremes, the GeoTIFF) must come before this call.
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) {
        const float v = reflectance[r][c] * scale;
        // Written as !(v > 0) so that NaN becomes 0 along with negative values. With a scale of
        // 200, 0.4 becomes 80 and 1.5 becomes 300, held to 255.
        reflectance[r][c] = !(v > 0) ? 0.0f : v > 255 ? 255.0f : v;
      }
    if (render) {
      CREATE_BMP_IMAGE drawer;
      drawer.writeFloatGray24ToImageForm(reflectance, rows, columns);
    }
  } else {
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) {
        // The fraction is dropped, not rounded: 0.4567 at scale 200 is 91.34 and is stored as 91.
        // The result overwrites the band's bytes, whether or not the image is rendered.
        const float v = std::trunc(reflectance[r][c] * scale);
        // The limits are applied before the cast, since converting NaN or an out-of-range float to
        // a byte is undefined.
        w.bandSlot1Bytes[r][c] = static_cast<unsigned char>(!(v > 0) ? 0 : v > 255 ? 255 : v);
      }
    if (render) {
      CREATE_BMP_IMAGE drawer;
      drawer.writeGray24ToImageForm(w.bandSlot1Bytes, rows, columns);
    }
  }
  // The save items are enabled only when an image has been drawn for them to save.
  if (render) {
    ImageForm->Show();
    ImageForm->BringToFront();
    for (const char* item : {"jpg1", "bmp3", "png2", "GeoTiff1"}) w.findMenuItem(item)->setEnabled(true);
  }
}

void approximateFromGeoTiff(TMainWindow& w, int mode) {
  w.probeTiffHeader(w.fileNameSlots[0]);
  // Mode 9 is refused unless the samples have 16 bits, and every other mode is refused when they
  // do. Nothing has been allocated yet, so a plain return is enough.
  if (!w.grayBandProbed(ProbedDepth::eightOrSixteen) || (mode == 9) != (w.bitsPerSample == 16)) {
    Refuse(onlyTiffInput);
    return;
  }
  // The controller is held in a global pointer and owned by this run, which deletes it and clears
  // the pointer at the end.
  geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
  GEOTIFF_FILE_CONTROLLER& controller = *geotiffFileController;
  w.grayscaleCheck->setChecked(false);
  // The threshold is found on the 8-bit band of every file, ALI's too.
  if (mode == 9) w.keepBoth8And16Bit = true;
  // Resampling is switched off just for the load, and the user's choice is put back whether or not
  // the load worked.
  const bool resampling = w.resamplingCheckBox->Checked();
  w.resamplingCheckBox->setChecked(false);
  const bool loaded = w.loadGeoTiffSlot1();
  w.resamplingCheckBox->setChecked(resampling);
  w.bandSlot1Rows = controller.getRows();
  w.bandSlot1Columns = controller.getColumns();
  w.bandSlot1Bytes = controller.band1Array;
  // The 8-bit band now belongs to the slot alone; clearing the controller's pointer keeps it from
  // having two owners. The 16-bit band stays with the controller.
  controller.band1Array = nullptr;
  if (loaded && w.bandSlot1Bytes && (mode != 9 || controller.band1Array16)) {
    const int rows = w.bandSlot1Rows, columns = w.bandSlot1Columns;
    int threshold = darkAreaThreshold(w, w.bandSlot1Bytes, rows, columns);
    // The threshold was found on the 0 to 255 scale and is stretched to the file's range: 20 with
    // a maximum of 2550 becomes 200. The 16-bit samples are reduced later, in reflectanceOf, while
    // the 8-bit ones are reduced at once.
    if (mode == 9)
      threshold = int(std::trunc(threshold * double(controller.getMaxSampleValue()) / 255));
    else
      subtractDarkArea(w.bandSlot1Bytes, w.bandSlot1Bytes, rows, columns, threshold);
    w.histogramOutputShown = true;
    bandRatioForm->restoreDefaultState();
    w.darkImageMode = false;

    setUpReflectanceDialog(mode);
    // A Cancel ends the run there: no file names are asked.
    if (gapForm->ShowModal() == mrOk && gapForm->getAccepted()) {
      const float scale = float(gapForm->ScaleFactorTrackBar->Position());
      // Empty only when the box is (or was left) unchecked: then nothing is written.
      const std::string floatName =
          radiometry::askOutputName(w, gapForm->OutputFloatToFileCheckBox, "BIN|*.bin");
      const std::string geoTiffName =
          radiometry::askOutputName(w, gapForm->writeBand3CheckBox, "TIFF|*.tif");
      float** reflectance = reflectanceOf(w, controller, mode, threshold, floatName);
      graphicsProcessor extremes;
      // The extremes are taken from the unscaled reflectance, before showReflectance can overwrite
      // it.
      w.Memo1->Lines->Add("Band1 Max Reflectane Value is: " +
                          FloatToStr(extremes.shownMaxValueFloat(reflectance, rows, columns)));
      w.Memo1->Lines->Add("Band1 Min Reflectane Value is: " +
                          FloatToStr(extremes.shownMinValueFloat(reflectance, rows, columns)));
      // Must stay ahead of showReflectance, which in mode 9 replaces these rows with display
      // values from 0 to 255.
      if (!geoTiffName.empty()) w.saveFloatGeoTiff16(reflectance, geoTiffName, true);
      showReflectance(w, mode, reflectance, scale);
      AllocationManager().freeFloatRows(reflectance, rows);
    } else {
      EndCommandEarly();
    }
  } else {
    EndCommandEarly();  // the loader's reader said why
  }
  // After a failed load either band may be null, so each is tested. The controller does the
  // releasing and is therefore deleted last.
  if (w.bandSlot1Bytes) controller.releaseBandArray8(w.bandSlot1Bytes, w.bandSlot1Rows);
  w.bandSlot1Bytes = nullptr;
  if (controller.band1Array16) {
    controller.releaseBandArray16(controller.band1Array16, w.bandSlot1Rows);
    controller.band1Array16 = nullptr;
  }
  delete geotiffFileController;
  geotiffFileController = nullptr;
}

}  // namespace

void TMainWindow::approximateSurfaceReflectance(int mode) {
  disableOneBandMenus();
  findMenuItem("DisplayOneFile")->setEnabled(false);
  imageProcessingCheck->setChecked(false);
  imageProcessingCheck->setEnabled(false);
  showCoordinateReadouts();
  // The comparison is exact, so ".tiff" or ".Tif" counts as another file.
  const std::string& extension = extensionSlots[0];
  // Only a GeoTIFF band is taken; another file leaves nothing to do.
  if (extension == ".tif" || extension == ".TIF")
    approximateFromGeoTiff(*this, mode);
  else
    EndCommandEarly();
  // Both shared forms are put back here for every outcome, including a refused file that never
  // reached the dialogs.
  bandRatioForm->restoreDefaultState();
  restoreStartControls(gapForm, radiometry::radiometricRestore());
  // The dialog's result counts only when this flag is true as well, so it is left true for the
  // next run.
  gapForm->setAccepted(true);
  gapForm->refreshExtentsAndThresholdLabels();
}

// The four handlers differ only in the mode, which goes on to the dialog settings and the
// reflectance computation. Mode 9 alone takes the 16-bit path; 1, 4 and 6 work on the 8-bit band.
void TMainWindow::LandsatApproximateSurfaceReflectanceClick(TObject*) {
  approximateSurfaceReflectance(1);
}
void TMainWindow::SPOTApproximateSurfaceReflectanceClick(TObject*) {
  approximateSurfaceReflectance(4);
}
void TMainWindow::ASTERApproximateSurfaceReflectanceClick(TObject*) {
  approximateSurfaceReflectance(6);
}
void TMainWindow::EO1ALIApproximateSurfaceReflectanceClick(TObject*) {
  approximateSurfaceReflectance(9);
}
