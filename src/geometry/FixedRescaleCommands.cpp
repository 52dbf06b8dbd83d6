// Resize Images without a size dialog: the Landsat 28.5 m and 14.25 m grids
// rescaled to 30 m and 15 m, a band doubled with interpolated samples, and
// a band shifted by whole pixels.
#include <limits>

#include "app/CommandRun.h"
#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/DisplayCommandSteps.h"
#include "display/ImageForm.h"
#include "imageops/GraphicsProcessor.h"
#include "pansharpen/PanSharpen.h"
#include "pansharpen/PanSharpenForm.h"
#include "platform/TextConversions.h"
#include "raster/tiff/GeotiffFileController.h"
#include "session/AllocationManager.h"

namespace {

// Slot 1 holds a TIFF file; else the user is told this command reads only those.
bool isTif(const TMainWindow& w) {
  if (isOneOf(w.extensionSlots[0], {".tif", ".TIF"})) return true;
  Refuse(onlyTiffInput);
  return false;
}

// Separate planes are accepted only for one sample per pixel, where they hold the same bytes in
// the same order as interleaved data. The caller decides on photometric 3, the TIFF palette type:
// doubleBandSize allows it, the rescaling and shifting commands do not.
bool grayBand(const TMainWindow& w, bool photometric3) {
  return (w.photometric == 1 || (photometric3 && w.photometric == 3)) && w.compression == 1 &&
         (w.bitsPerSample == 8 || w.bitsPerSample == 16) && w.bitsPerSampleCount == 1 &&
         (w.planarConfiguration == 1 || (w.planarConfiguration == 2 && w.samplesPerPixel == 1));
}

// The band stays the caller's: each command frees it itself after this returns, with the row count
// of the band shown.
void showInBandWindow(unsigned char** band, int rows, int columns) {
  CREATE_BMP_IMAGE drawer;
  drawer.writeGray24ToImageForm(band, rows, columns);
  ImageForm->Show();
}

void showControls(std::initializer_list<TControl*> controls) {
  for (TControl* c : controls) c->setVisible(true);
}

// The options dialog with its Array Offsets alone among the processing
// controls, shown for the row and column offsets.
void askOffsets(TMainWindow& w, TimageProcessingInputBox& b) {
  // Labels of the main window are hidden along with the dialog's controls, so a command that wants
  // them afterwards has to show them again.
  for (TControl* c : std::initializer_list<TControl*>{
           b.xiongTrackBar, b.xiongScaleFactorLabel, b.xiongScaleFactorValue,
           b.blockOceanPixelsCheckBox, b.enableOceanAdjustCheckBox,
           b.nonlinearHistogramAdjustButton, b.linearHistogramAdjustButton,
           b.noHistogramAdjustButton, b.ClipTailCheckBox, b.showHistogramFormCheckBox,
           b.removeHighlightsCheckBox, b.lowerCutoffTrackBar, b.upperCutoffTrackBar,
           b.ndviTrackBar, b.lowerCutoffLabel, b.upperCutoffLabel, b.ndviScaleFactorCaption,
           b.enablePostCheckBox, b.panChannelTrackBar, b.panChannelLabel, b.panChannelCheckBox,
           b.mergeIntensityCheckBox, b.interpolateIntensityCheckBox, b.intensityArrayComboBox,
           b.panChannelTextBox, w.latitudeCaption, w.longitudeCaption, w.latitudeDataLabel,
           w.longitudeDataLabel, w.coordinateLabel})
    c->setVisible(false);
  // Close hides the groups; the offsets' group must be there to type them.
  b.GroupBox6->setVisible(true);
  b.ArrayOffsetsCheckBox->setVisible(true);
  b.ArrayOffsetsCheckBox->setEnabled(true);
  b.ArrayOffsetsCheckBox->setChecked(true);
  b.rowOffsetComboBox->setEnabled(true);
  b.columnOffsetComboBox->setEnabled(true);
  // Modal, so the call returns once the dialog is closed. The offsets are not returned;
  // pixelShiftClick reads them from the two combo boxes.
  b.ShowModal();
}

// Slot 1's gray band rescaled by 19/20 to the target pixel size (30 or 15 m).
void rescaleLandsat(TMainWindow& w, double target) {
  w.disableOneBandMenus();
  enableMenuItems(w, {"DisplayOneFile"}, false);
  w.imageProcessingCheck->setEnabled(false);
  w.imageProcessingCheck->setChecked(false);
  // Comparing doubles for equality holds here because the callers pass the literals 30.0 and 15.0,
  // which are both represented exactly.
  if (target == 30.0) {
    w.showCoordinateReadouts();
  } else {
    showControls({w.xPositionCaption, w.yPositionCaption, w.xPositionLabel, w.yPositionLabel,
                w.latitudeCaption, w.longitudeCaption, w.latitudeDataLabel, w.longitudeDataLabel,
                w.coordinateLabel});
    w.resamplingCheckBox->setEnabled(false);
  }
  // isTif has told the user already, and no controller exists yet, so there is nothing to release.
  if (!isTif(w)) return;
  geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
  w.grayscaleCheck->setChecked(false);
  // Both tests are needed: the load must report success and must also have left an 8-bit band
  // behind, since the scaling below reads band1Array directly.
  const bool loaded = w.loadGeoTiffSlot1() && geotiffFileController->band1Array != nullptr;
  ImageForm->BringToFront();
  if (loaded && grayBand(w, false)) {
    // 28.5 / 30 and 14.25 / 15 are both 19 / 20: the exact floor in integers.
    const int newRows = int(int64_t(w.bandSlot1Rows) * 19 / 20);
    // For example, 7001 columns give 7001 * 19 = 133019, and 133019 / 20 = 6650. The product is
    // formed in 64 bits so that it cannot overflow an int before the division.
    const int newColumns = int(int64_t(w.bandSlot1Columns) * 19 / 20);
    w.Memo1->Lines->Add("newRows is: " + std::to_string(newRows));
    w.Memo1->Lines->Add("newColumns is: " + std::to_string(newColumns));
    graphicsProcessor processor;
    unsigned char** band = processor.scaleNearest8(geotiffFileController->band1Array,
                                                   w.bandSlot1Rows, w.bandSlot1Columns, newRows,
                                                   newColumns);
    // The controller lets go of the array handed to scaleNearest8, so its deletion at the end does
    // not touch it; from here on band is this function's to free.
    geotiffFileController->band1Array = nullptr;
    showInBandWindow(band, newRows, newColumns);
    // Needs the new row count. The slot still holds the old one at this point, because its size is
    // replaced further down.
    AllocationManager().freeByteRows(band, newRows);
    w.bandSlot1Bytes = nullptr;
    // The scale is set to the target itself and not multiplied by 20/19, so the result carries
    // exactly 30 or 15 without a rounding remainder.
    w.pixelScaleX = w.pixelScaleY = target;
    w.bandSlot1Rows = newRows;
    w.bandSlot1Columns = newColumns;
    enableMenuItems(w, {"Close1", "jpg1", "bmp3", "png2", "GeoTiff1"});
    w.fileCounter = 0;
  } else {
    // A layout of another kind is refused without a word.
    EndCommandEarly();
  }
  delete geotiffFileController;
  geotiffFileController = nullptr;
}

}  // namespace

void TMainWindow::Scale285to30Click(TObject*) { rescaleLandsat(*this, 30.0); }

void TMainWindow::ScaleLandsat1425mto15mClick(TObject*) { rescaleLandsat(*this, 15.0); }

void TMainWindow::ScaleLandsatThermalImageClick(TObject*) { doubleBandSize(); }

// Doubles slot 1's band in both directions: zero samples are raised to 1, the expansion spreads
// the samples over the larger grid, and the interpolation fills the cells between them. The local
// rows and columns keep the original size throughout, while the slot's size is changed only after
// the band has been shown and freed.
void TMainWindow::doubleBandSize() {
  disableOneBandMenus();
  panResultDoubled = true;
  use8BitDisplayBitmaps = false;
  if (informationMessagesOn)
    ShowMessage("This utility wants a single GeoTiff grayscale band as input and will double its size.");
  if (!isTif(*this)) return;
  // Judged from the probed fields before anything is loaded, unlike rescaleLandsat, which loads
  // first.
  if (!grayBand(*this, true)) {
    Refuse("The grayscale images are not acceptable TIF format! Check your input files.");
  } else {
    Memo1->Lines->Add(fileNameSlots[0]);
    geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
    if (loadGeoTiffSlot1() && geotiffFileController->band1Array != nullptr) {
      // The band as its loader left it (reduced when "Resample Grayscale
      // Image" is ticked), not the file's size.
      const int rows = bandSlot1Rows, columns = bandSlot1Columns;
      Memo1->Lines->Add(fileNameSlots[0]);
      imageProcessingCheck->setChecked(true);
      unsigned char** band = geotiffFileController->band1Array;
      geotiffFileController->band1Array = nullptr;
      // 0 stays free for the cells the expansion leaves empty.
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
          if (band[r][c] == 0) band[r][c] = 1;
      bandSlot2Rows = 2 * rows;
      bandSlot2Columns = 2 * columns;
      // Twice as many pixels cover the same ground, so each is half as wide and high: a 60 m band
      // becomes a 30 m one.
      pixelScaleX *= 0.5;
      pixelScaleY *= 0.5;
      // A file placed by a transformation matrix gets its two diagonal terms halved in step with
      // the pixel scale. The flag alone is not enough, since the pointer is dereferenced.
      if (modelTransformationHeld && modelTransformation != nullptr) {
        modelTransformation[0] *= 0.5;
        modelTransformation[5] *= 0.5;
      }
      PAN_SHARPEN engine;
      // This must come before the interpolation, which works on the doubled grid. Each call's
      // result replaces band, so the earlier pointer is not used again: a band of 100 x 200 is 200
      // x 400 from here on.
      band = engine.expandClientArray(band, rows, columns, 2 * rows, 2 * columns);
      band = engine.interpolateClientArray(band, 2 * rows, 2 * columns, 16);
      showInBandWindow(band, 2 * rows, 2 * columns);
      AllocationManager().freeByteRows(band, 2 * rows);
      bandSlot1Bytes = nullptr;
      bandSlot1Rows = 2 * rows;
      bandSlot1Columns = 2 * columns;
      enableMenuItems(*this, {"jpg1", "bmp3", "png2", "GeoTiff1", "Close1"});
      grayscaleCheck->setChecked(false);
      showControls({xPositionCaption, yPositionCaption, xPositionLabel, yPositionLabel,
                  redPixelValueLabel, greenPixelValueLabel, bluePixelValueLabel, redPixelValue,
                  greenPixelValue, bluePixelValue, latitudeCaption, longitudeCaption,
                  latitudeDataLabel, longitudeDataLabel, coordinateLabel});
    } else {
      EndCommandEarly();
    }
  }
  // Success, a refused layout and a failed load all come through here; only the wrong file
  // extension returned earlier.
  enableMenuItems(*this, {"Open1"}, false);
  fileCounter = 0;
  enableMenuItems(*this, {"Close1"});
  // After a refused layout this call created no controller; deleting a null pointer does nothing.
  delete geotiffFileController;
  geotiffFileController = nullptr;
}

// The offsets are the options dialog's "Array Offsets" as they stand.
void TMainWindow::pixelShiftClick(TObject*) {
  if (informationMessagesOn)
    ShowMessage(
        "This utility will shift a single input file North, South, East and/or West by the "
        "specified pixel shift constants.  The result will be displayed as a grayscale image.  "
        "Enter offsets in the 'Array Offsets' Row and Column boxes.  ");
  disableOneBandMenus();
  TimageProcessingInputBox* box = imageProcessingInputBox;
  askOffsets(*this, *box);
  // The smallest int serves as the mark for unreadable text, so that 0 and negative offsets remain
  // valid entries. With "-5" and an empty box, one value is -5 and the other is this mark, and the
  // command is refused.
  constexpr int notWhole = std::numeric_limits<int>::min();
  const int columnOffset = StrToIntDef(box->columnOffsetComboBox->Text(), notWhole);
  const int rowOffset = StrToIntDef(box->rowOffsetComboBox->Text(), notWhole);
  const bool offsets = columnOffset != notWhole && rowOffset != notWhole;
  if (!offsets) {
    Refuse("The Array Offsets must be whole numbers.");
  } else if (!PanSharpenForm->getProceedFlag()) {
    // Left cleared by a pan-sharpening command's Cancel: nothing is shifted.
    EndCommandEarly();
  } else if (isTif(*this)) {
    if (!grayBand(*this, false)) {
      Refuse("All three grayscale images are not acceptable TIF format! Check your input files.");
    } else {
      Memo1->Lines->Add(fileNameSlots[0]);
      geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
      if (loadGeoTiffSlot1() && geotiffFileController->band1Array != nullptr) {
        graphicsProcessor processor;
        // The column offset comes before the row offset here, while the sizes after them are given
        // as rows, then columns.
        unsigned char** band = processor.shiftPixels8(geotiffFileController->band1Array,
                                                      columnOffset, rowOffset, bandSlot1Rows,
                                                      bandSlot1Columns);
        geotiffFileController->band1Array = nullptr;
        Memo1->Lines->Add("Shifting the input array");
        // A shift keeps the band's size, so slot 1's rows, columns and pixel scale are left as
        // loaded.
        showInBandWindow(band, bandSlot1Rows, bandSlot1Columns);
        // Freed through the controller, so this has to happen before the controller is deleted
        // below.
        geotiffFileController->releaseBandArray8(band, bandSlot1Rows);
        bandSlot1Bytes = nullptr;
        grayscaleCheck->setChecked(false);
      } else {
        EndCommandEarly();
      }
      delete geotiffFileController;
      geotiffFileController = nullptr;
    }
    fileCounter = 0;
    enableMenuItems(*this, {"Close1", "jpg1", "bmp3", "GeoTiff1"});
    showControls({xPositionCaption, yPositionCaption, xPositionLabel, yPositionLabel,
                redPixelValueLabel, greenPixelValueLabel, bluePixelValueLabel, redPixelValue,
                greenPixelValue, bluePixelValue});
    imageProcessingCheck->setVisible(false);
  }
  // No path above returns early, so the dialog is reset after refusals too. The offsets were
  // copied into locals before this, and a new shift starts from the defaults.
  box->resetAllDefaults();
  box->resetChannelLevels();
  inputBoxResetPending = false;
}
