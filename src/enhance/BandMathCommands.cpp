// Pre Process | Band Math: Band Ratio, Subtract Two Bands and Boolean AND Two
// Bands on band slots 1 and 2, shown as a gray image.
#include <utility>

#include "app/ControlSettings.h"
#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "display/DisplayCommandSteps.h"
#include "enhance/BandRatioForm.h"
#include "enhance/DataEntryForm.h"
#include "enhance/EnhanceCommandFrame.h"
#include "imageops/GraphicsProcessor.h"
#include "pansharpen/PanSharpenForm.h"
#include "platform/Clock.h"
#include "raster/tiff/GeotiffFileController.h"

using namespace enhance;

namespace {

const char* const notAcceptableTiffs =
    "All three grayscale images are not acceptable TIF format! Check your input files.";

// Can run when no controller was opened, as on the bitmap path, since deleting null does nothing.
// Nulling the pointer lets it run again.
void endController() {
  delete geotiffFileController;
  geotiffFileController = nullptr;
}

// Loads slots 1 and 2 for a two-band operation at the file's depth; false,
// after the size message, when a band is missing or the sizes differ.
bool loadPair(TMainWindow& w, Path path, Bands& bands, bool sixteenBit) {
  // The tests go from loaded to filled to equal size, and a failure of any gives the same message.
  // On false the bands may be partly filled, so the caller still has to release them; it need not
  // show another message.
  const bool loaded = loadBands(w, path, 2, bands, true);
  if (loaded && bands.filled(2, sixteenBit) && bands.sameSize(2)) return true;
  Refuse(unexpectedSizes);
  return false;
}

// The float result drawn as 8 bits (and kept as 16 bits for a 16-bit input).
bool showFloatResult(TMainWindow& w, float**& result, int rows, int columns, bool sixteenBit) {
  graphicsProcessor processor;
  unsigned char** shown = processor.convertFloatTo8(result, rows, columns);
  // The 16-bit words are made from the float result, not from the 8-bit picture, so they must be
  // computed before result is freed below. They are handed to slot 1 and therefore not freed here.
  if (sixteenBit) keepSlot1Words(w, processor.convertFloatTo16(result, rows, columns));
  const bool drawn = showGrayResult(w, shown, rows, columns);
  // Both arrays go whether or not the picture was drawn, so callers must not use result after this
  // call.
  freeBytes(shown, rows);
  freeFloats(result, rows);
  return drawn;
}

// Opens the TIFF pair's controller after the header test; the depth of the
// file decides the arrays the loaders fill.
bool openTiffPair(TMainWindow& w, const char* refusal) {
  // The header test comes before the controller is created, so a refused file leaves nothing to
  // delete.
  if (!isGrayTiff(w)) {
    Refuse(refusal);
    return false;
  }
  log(w, w.fileNameSlots[0]);
  geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
  // Set before loadPair runs; files of another depth leave dataBitDepth as it was.
  if (w.bitsPerSample == 16) w.dataBitDepth = 12;
  return true;
}

// Loads the pair, asks for the factor, then divides. Early returns leave the controller and the
// form to the cleanup in BandRatioClick, but the bands are local and have to be released here on
// each way out after loading.
void ratio(TMainWindow& w) {
  const Path path = choosePath(w, {1, 2}, grayPaths);
  if (path == Path::none) return Refuse(unrecognizedType);
  if (path == Path::tiff && !openTiffPair(w, incorrectTiff)) return;
  // No TIFF header test runs on the bitmap path, so the value is set by hand.
  if (path == Path::bitmap) w.photometric = 1;
  const bool sixteenBit = path == Path::tiff && w.bitsPerSample == 16;
  Bands bands;
  if (!loadPair(w, path, bands, sixteenBit)) {
    enableMenuItems(w, {"Open1"}, false);
    return releaseBands(bands);
  }
  hourglass();
  // Must come before the division, which works with the factor and clipping percent stored in the
  // form. The dialog has no Cancel: closing it without OK goes on with the values stored last.
  bandRatioForm->ShowModal();
  // Copied out because the sizes are still needed after releaseBands.
  const int rows = bands.rows[0], columns = bands.columns[0];
  graphicsProcessor processor;
  // The depth that loadPair checked decides which arrays are filled: words for 16-bit input, bytes
  // otherwise. Choosing the wrong pair would hand the processor unfilled pointers.
  float** result = sixteenBit ? processor.bandRatio16(bands.words[0], bands.words[1], rows, columns)
                              : processor.bandRatio8(bands.bytes[0], bands.bytes[1], rows, columns);
  releaseBands(bands);
  if (!showFloatResult(w, result, rows, columns, sixteenBit)) return;
  enableMenuItems(w, {"jpg1", "bmp3", "GeoTiff1", "Close1"});
  w.fileCounter = 0;
  w.grayscaleCheck->setChecked(false);
  w.showCoordinateReadouts();
}

// The options dialog as Subtract Two Bands shows it, and as it is put back.
const std::vector<ControlSetting> subtractionSetUp = [] {
  std::vector<ControlSetting> rows = {
      {.control = "xiongScaleFactorLabel", .caption = "Subtraction Scale Factor", .visible = true},
      {.control = "xiongTrackBar", .visible = true},
      {.control = "xiongScaleFactorValue", .visible = true}};
  for (const char* hidden : {"blockOceanPixelsCheckBox",
                             "enableOceanAdjustCheckBox",
                             "nonlinearHistogramAdjustButton",
                             "linearHistogramAdjustButton",
                             "noHistogramAdjustButton",
                             "ClipTailCheckBox",
                             "showHistogramFormCheckBox",
                             "removeHighlightsCheckBox",
                             "lowerCutoffTrackBar",
                             "upperCutoffTrackBar",
                             "ndviTrackBar",
                             "lowerCutoffLabel",
                             "upperCutoffLabel",
                             "ndviScaleFactorCaption",
                             "enablePostCheckBox",
                             "panChannelTrackBar",
                             "panChannelLabel",
                             "panChannelCheckBox",
                             "mergeIntensityCheckBox",
                             "interpolateIntensityCheckBox",
                             "ArrayOffsetsCheckBox",
                             "intensityArrayComboBox"})
    rows.push_back({.control = hidden, .visible = false});
  return rows;
}();
// The track bar and its labels are shared with another use, so the caption goes back along with
// the visibility.
const std::vector<ControlSetting> subtractionRestore = {
    {.control = "xiongTrackBar", .visible = false},
    {.control = "xiongScaleFactorLabel", .caption = "XIONG Scale Factor", .visible = false},
    {.control = "xiongScaleFactorValue", .visible = false},
    {.control = "ArrayOffsetsCheckBox", .visible = true},
    {.control = "intensityArrayComboBox", .visible = true}};

// Channel levels reset when a reset is pending; every default back when the
// processing chain is off.
void prepareOptionsDialog(TMainWindow& w) {
  if (w.inputBoxResetPending) {
    imageProcessingInputBox->resetChannelLevels();
    w.inputBoxResetPending = false;
  }
  if (!w.imageProcessingCheck->Checked()) imageProcessingInputBox->resetAllDefaults();
}

// The end of the subtraction and the mask, whatever came of them.
void finishPair(TMainWindow& w) {
  // Also reached after a failed load, so these settings do not show that a picture was drawn. An
  // unrecognized file type returns before it, in the subtraction and the mask alike.
  w.fileCounter = 0;
  enableMenuItems(w, {"Close1", "jpg1", "bmp3", "GeoTiff1"});
  showReadoutLabels(w);
  w.imageProcessingCheck->Hide();
}

// Subtracts slot 2 from slot 1 through a float result, which showFloatResult draws and frees.
// Unlike ratio, a failed load does not return early but goes on to finishPair.
void subtract(TMainWindow& w) {
  const Path path = choosePath(w, {1, 2}, grayPaths);
  if (path == Path::none) return Refuse(unrecognizedType);
  if (path == Path::tiff && !openTiffPair(w, notAcceptableTiffs)) return;
  const bool sixteenBit = path == Path::tiff && w.bitsPerSample == 16;
  Bands bands;
  if (loadPair(w, path, bands, sixteenBit)) {
    const int rows = bands.rows[0], columns = bands.columns[0];
    graphicsProcessor processor;
    float** result = sixteenBit
                         ? processor.subtractBands16(bands.words[0], bands.words[1], rows, columns)
                         : processor.subtractBands8(bands.bytes[0], bands.bytes[1], rows, columns);
    // The inputs are freed as soon as the float result exists, before the display arrays are made.
    // The release near the end then meets the same bands again, so releaseBands must leave them
    // fit for a second call.
    releaseBands(bands);
    showFloatResult(w, result, rows, columns, sixteenBit);
    // Only a TIFF clears the check box; on the other paths it is set to the value it already has.
    w.grayscaleCheck->setChecked(path == Path::tiff ? false : w.grayscaleCheck->Checked());
  } else if (path == Path::tiff) {
    enableMenuItems(w, {"Open1"}, false);
  }
  releaseBands(bands);
  finishPair(w);
}

// Combines the slot 1 picture with the mask in slot 2, for TIFF files only. The result takes over
// the first band's storage, so the steps below pass ownership on with care.
void mask(TMainWindow& w) {
  // Left cleared by a pan-sharpening command's Cancel: nothing is read.
  if (!PanSharpenForm->getProceedFlag()) return EndCommandEarly();
  if (choosePath(w, {1, 2}, tiffOnly) != Path::tiff) return Refuse(unrecognizedType);
  if (openTiffPair(w, notAcceptableTiffs)) {
    const bool sixteenBit = w.bitsPerSample == 16;
    Bands bands;
    if (loadPair(w, Path::tiff, bands, sixteenBit)) {
      const int rows = bands.rows[0], columns = bands.columns[0];
      graphicsProcessor processor;
      unsigned char** shown;
      if (sixteenBit) {
        processor.booleanAnd16(bands.words[0], bands.words[1], rows, columns);
        // Slot 1 takes over the rows, and the exchange leaves null in bands so that releaseBands
        // does not free words the window still uses. The stretch on the next line reads
        // bandSlot1Words, so it has to follow this call.
        keepSlot1Words(w, std::exchange(bands.words[0], nullptr));
        shown = processor.stretch16To8(w.bandSlot1Words, rows, columns);
      } else {
        shown = processor.booleanAnd8(bands.bytes[0], bands.bytes[1], rows, columns);
        // Taken out of bands so that releaseBands leaves these rows alone; the picture is freed
        // through shown instead.
        bands.bytes[0] = nullptr;
      }
      showGrayResult(w, shown, rows, columns);
      freeBytes(shown, rows);
      w.grayscaleCheck->setChecked(false);
    } else {
      enableMenuItems(w, {"Open1"}, false);
    }
    releaseBands(bands);
  }
  finishPair(w);
}

}  // namespace

void TMainWindow::BandRatioClick(TObject*) {
  if (informationMessagesOn)
    ShowMessage(
        "This utility will divide the first input band by the second input band and will "
        "multiply the ratio by the user-supplied scale factor.");
  // The form is laid out before guarded runs, because ratio opens it as a modal dialog. The
  // cleanup puts the layout back after success and early return alike.
  bandRatioForm->setUpForBandRatio();
  disableTwoBandMenus();
  guarded([&] { ratio(*this); },
          [&] {
            endController();
            closeTwoFileCommand(*this);
            bandRatioForm->restoreDefaultState();
          });
}

// Rearranges the shared options dialog for the subtraction, runs it, and puts the dialog back in
// the cleanup.
void TMainWindow::SubtractTwoBandsClick(TObject*) {
  imageProcessingInputBox->GroupBox6->setVisible(true);
  if (informationMessagesOn)
    ShowMessage(
        "This utility will subtract the second band file input from the first band file input "
        "and display the result as a grayscale image.");
  // Started after the information message, so the time the user spends reading it is not logged.
  const int64_t start = processorClock();
  disableTwoBandMenus();
  applyControlSettings(imageProcessingInputBox, subtractionSetUp);
  for (TLabel* label :
       {latitudeCaption, longitudeCaption, latitudeDataLabel, longitudeDataLabel, coordinateLabel})
    label->Show();
  prepareOptionsDialog(*this);
  guarded(
      [&] {
        // The flag is tested here, inside guarded, so that a cancelled run still goes through the
        // cleanup and gets its dialog layout restored.
        if (PanSharpenForm->getProceedFlag())
          subtract(*this);
        else
          EndCommandEarly();
      },
      [&] {
        endController();
        defaultCursor();
        // Raised again so that a flag left cleared stops one subtraction, not the following ones
        // as well.
        PanSharpenForm->setProceedFlag(true);
        enableMenuItems(*this, {"Open1"}, false);
        resamplingCheckBox->Hide();
        applyControlSettings(imageProcessingInputBox, subtractionRestore);
        DataEntryForm->linearRegressionCheckBox->setChecked(false);
        logElapsedTime(*this, start);
      });
}

void TMainWindow::BooleanANDTwoBandsClick(TObject*) {
  if (informationMessagesOn)
    ShowMessage(
        "This utility will compare the first input file to the second input (mask) file and "
        "zero out all pixels behind the mask.  The result will be displayed as a grayscale "
        "image");
  disableTwoBandMenus();
  prepareOptionsDialog(*this);
  // The cleanup only ends the controller, since mask releases its own bands and leaves the proceed
  // flag as it found it.
  guarded([&] { mask(*this); }, [&] { endController(); });
}
