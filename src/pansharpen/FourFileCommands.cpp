// The four-file pan-sharpening commands: blue, green, red and pan bands in
// slots 1 to 4, sharpened by one of the HSI transforms or by Brovey.
#include <string>
#include <utility>

#include "app/ControlSettings.h"
#include "app/GapForm.h"
#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/DisplayCommandSteps.h"
#include "formats/l1g/L1gReader.h"
#include "pansharpen/BroveyProcessor.h"
#include "pansharpen/DriverSteps.h"
#include "pansharpen/HsiProcessor.h"
#include "pansharpen/PanSharpenForm.h"
#include "pansharpen/PanSharpenCommands.h"
#include "pansharpen/RatioRules.h"
#include "platform/Clock.h"
#include "raster/tiff/GeotiffFileController.h"

using Method = FourFileCommand::Method;

namespace {

const char* const unrecognisedType =
    "You have selected a file type that TESSAVIR does not recognize.  Please make sure you have "
    "selected the correct file type";
const char* const unreadableBand = "A band file could not be read.  Check your input files.";
const char* const ratioMessage =
    "Panchromatic file must be a 2X, 3X, 4X or 6X multiple of the multispectral band files.";
const char* const sizeMessage = "Unexpected row and column sizes.  Check your input files.";
const char* const formatMessage =
    "All three grayscale images are not acceptable TIF format! Check your input files.";

// The reading route for a whole set of four files, chosen once from the slot extensions and then
// used to select the reader, the ratio rule and the transform.
enum class Path { geotiff, bitmap, l1g, unknown };

bool isHsi(Method m) { return m != Method::brovey; }

Path pathOf(const TMainWindow& w, Method method) {
  auto all = [&](std::initializer_list<const char*> accepted) {
    for (int k = 0; k < 4; ++k)
      if (!isOneOf(w.extensionSlots[k], accepted)) return false;
    return true;
  };
  if (all({".tif", ".TIF"})) return Path::geotiff;
  // Only the HSI commands take upper-case JPEG names.
  if (isHsi(method) ? all({".bmp", ".jpg", ".JPG"}) : all({".bmp", ".jpg"})) return Path::bitmap;
  if (all({".L1G"})) return Path::l1g;
  return Path::unknown;
}

// The image-processing presets Brovey results need, and their defaults.
const std::vector<ControlSetting> broveyPresets = {
    {.control = "sharpnessTrackBar", .position = 202},
    {.control = "contrastAdjustTrackBar", .position = 1016},
    {.control = "postRedTrackBar", .position = 40},
    {.control = "postGreenTrackBar", .position = 40},
    {.control = "postBlueTrackBar", .position = 40},
    {.control = "sharpnessCheckBox", .checked = true},
    {.control = "contrastAdjustCheckBox", .checked = true},
    {.control = "enablePostCheckBox", .checked = true},
};

// A run refused after reading: its message, the bands freed.
void refuse(BandSet& bands, const char* message) {
  bands.release();
  Refuse(message);
}

// Both HSI methods let 16-bit files through here. Whether the loaded arrays suit the method is
// settled after reading, by the completeness check in readAndSharpen.
bool tiffValuesAccepted(const TMainWindow& w, bool sixteenAllowed) {
  return w.grayBandProbed(sixteenAllowed ? ProbedDepth::eightOrSixteen : ProbedDepth::eightBit,
                          ProbedPlanes::chunkyOnly);
}

// Copies the sizes held by the frame, so the slot loaders must have run first. Index 3 is the pan
// band and 0 to 2 are the colour bands, an order the rest of the code relies on.
void takeSlotSizes(const TMainWindow& w, BandSet& b) {
  const int rows[4] = {w.bandSlot1Rows, w.bandSlot2Rows, w.bandSlot3Rows, w.bandSlot4Rows};
  const int columns[4] = {w.bandSlot1Columns, w.bandSlot2Columns, w.bandSlot3Columns,
                          w.bandSlot4Columns};
  for (int k = 0; k < 4; ++k) {
    b.rows[k] = rows[k];
    b.columns[k] = columns[k];
  }
}

// The four GeoTIFF slots through the controller; the frame owns the arrays.
bool readGeoTiffBands(TMainWindow& w, BandSet& b) {
  // The && chain stops at the first slot that fails. The arrays are still collected below, so the
  // caller can release the bands loaded before the failure.
  const bool read = w.loadGeoTiffSlot1() && w.loadGeoTiffSlot2() && w.loadGeoTiffSlot3() &&
                    w.loadGeoTiffPanSlot4();
  GEOTIFF_FILE_CONTROLLER& c = *geotiffFileController;
  // Pointers to members let one loop reach the controller's separately named fields, the 8-bit
  // arrays here and the 16-bit ones below.
  unsigned char** GEOTIFF_FILE_CONTROLLER::* const bytes[4] = {
      &GEOTIFF_FILE_CONTROLLER::band1Array, &GEOTIFF_FILE_CONTROLLER::band2Array,
      &GEOTIFF_FILE_CONTROLLER::band3Array, &GEOTIFF_FILE_CONTROLLER::band4Array};
  uint16_t** GEOTIFF_FILE_CONTROLLER::* const words[4] = {
      &GEOTIFF_FILE_CONTROLLER::band1Array16, &GEOTIFF_FILE_CONTROLLER::band2Array16,
      &GEOTIFF_FILE_CONTROLLER::band3Array16, &GEOTIFF_FILE_CONTROLLER::band4Array16};
  takeSlotSizes(w, b);
  for (int k = 0; k < 4; ++k) {
    // The exchange moves ownership: the controller is left with null and the set holds the only
    // pointer taken from it, before the caller deletes the controller.
    b.bytes[k] = std::exchange(c.*bytes[k], nullptr);
    b.words[k] = std::exchange(c.*words[k], nullptr);
  }
  return read;
}

// The four pictures into the session's slots, then over to the frame.
void readBitmapBands(TMainWindow& w, BandSet& b) {
  unsigned char** TMainWindow::* const slots[4] = {&TMainWindow::bandSlot1Bytes,
                                                   &TMainWindow::bandSlot2Bytes,
                                                   &TMainWindow::bandSlot3Bytes,
                                                   &TMainWindow::bandSlot4Bytes};
  // Cleared first because the loaders' results are not looked at below. A slot that its loader
  // leaves untouched stays null, and the completeness check in readAndSharpen then refuses the
  // set.
  for (auto slot : slots) w.*slot = nullptr;
  inputBmpImage = new CREATE_BMP_IMAGE;
  w.loadBitmapSlot1();
  w.loadBitmapSlot2();
  w.loadBitmapSlot3();
  w.loadBitmapPanSlot4();
  delete inputBmpImage;
  inputBmpImage = nullptr;
  takeSlotSizes(w, b);
  // The frame's slots go back to null, so that the arrays are reached through the set alone from
  // here on.
  for (int k = 0; k < 4; ++k) b.bytes[k] = std::exchange(w.*slots[k], nullptr);
}

// The L1G set at the metadata's sizes, the files checked first. False
// (after any message) when nothing is to be sharpened.
bool readL1gBands(TMainWindow& w, BandSet& b) {
  L1gRun l1g(w);
  // The pan size comes from the metadata and is stored before the checks that follow. It also
  // becomes the current image size, which the bitmap route sets only in runHsi or runBrovey.
  w.currentRows = w.bandSlot4Rows = w.l1gPanLines;
  w.currentColumns = w.bandSlot4Columns = w.l1gPanSamples;
  if (!l1g.bandFilesSized({1, 2, 3})) {
    EndCommandEarly();
    return false;
  }
  // Nothing has been read at this point, so a plain Refuse is enough and there are no bands to
  // release.
  if (!l1gReader->checkBandFileSizes3(w.fileNameSlots[0], w.fileNameSlots[1],
                                      w.fileNameSlots[2]) ||
      !l1g.panSizeAccepted(false)) {
    Refuse(sizeMessage);
    return false;
  }
  using W = TMainWindow;
  // Each take fills one array with its row and column counts, and the chain stops at the first
  // failure. If band 3 fails, bands 1 and 2 are already in the set and refuse releases them.
  const bool read =
      l1g.take(&W::loadL1gSlot1, &W::bandSlot1Bytes, false, b.bytes[0], b.rows[0], b.columns[0]) &&
      l1g.take(&W::loadL1gSlot2, &W::bandSlot2Bytes, false, b.bytes[1], b.rows[1], b.columns[1]) &&
      l1g.take(&W::loadL1gSlot3, &W::bandSlot3Bytes, false, b.bytes[2], b.rows[2], b.columns[2]) &&
      l1g.take(&W::loadL1gPanSlot4, &W::bandSlot4Bytes, true, b.bytes[3], b.rows[3], b.columns[3]);
  if (!read) refuse(b, unreadableBand);
  return read;
}

// ---- preparation and endings ------------------------------------------------

// Brovey's preparation; the HSI commands' is prepareHsiDialogs.
void prepareBroveyDialogs(TMainWindow& w, const FourFileCommand& command) {
  if (w.informationMessagesOn) ShowMessage(command.hint);
  w.disableFourBandMenus();
  w.showCoordinateReadouts();
  TimageProcessingInputBox* box = imageProcessingInputBox;
  // A one-time reset: the flag is cleared right after, so later runs keep the channel levels until
  // something sets it again.
  if (w.inputBoxResetPending) box->resetChannelLevels();
  w.inputBoxResetPending = false;
  PanSharpenForm->panImageCheckBox->setChecked(true);
  PanSharpenForm->ShowModal();
  // The defaults have to be restored before the presets are applied, otherwise the reset would
  // wipe out the Brovey settings. With the check box ticked, the user's other settings survive and
  // only the preset controls are overwritten.
  if (!w.imageProcessingCheck->Checked()) box->resetAllDefaults();
  applyControlSettings(box, broveyPresets);
}

// Runs after a refusal as well as after a success, since readAndSharpen simply returns in both
// cases. This is also where the hourglass cursor set for GeoTIFF runs is taken back.
void endOfPath(TMainWindow& w, Method method) {
  w.fileCounter = 0;
  Application->setCursor(crDefault);
  enableMenuItems(w, {"fourFiles", "BroveyTransform"}, false);
  if (isHsi(method))
    w.imageProcessingCheck->Hide();
  else
    showReadoutLabels(w);
}

// The last step of every run, including one cancelled in the dialog, so it can't assume that any
// band was read.
void finalRestore(TMainWindow& w, Method method, int64_t start) {
  TimageProcessingInputBox* box = imageProcessingInputBox;
  if (isHsi(method)) {
    PanSharpenForm->LandsatEnhancementCheckBox->setChecked(false);
    box->HistogramStretchCheckBox->setChecked(false);
  }
  applyControlSettings(box, processingDefaults);
  if (isHsi(method)) PanSharpenForm->LandsatEnhancementCheckBox->setVisible(false);
  // A cancel leaves this flag false. Setting it back keeps that cancel from carrying over into the
  // next command, which tests the same flag.
  PanSharpenForm->setProceedFlag(true);
  enableMenuItems(w, {"Open1", isHsi(method) ? "fourFiles" : "BroveyTransform"}, false);
  w.resamplingCheckBox->Hide();
  logElapsedTime(w, start);
  if (!isHsi(method)) return;
  PanSharpenForm->localOptimizationCheckBox->setEnabled(false);
  w.resetGapDataForm();
}

// ---- the transforms ---------------------------------------------------------------

// Ratio 3, 4 and 6: the form again, then the standard transform on Laplacian.
void prepareWideRatio(Path path, int ratio) {
  PanSharpenForm->LandsatEnhancementCheckBox->setEnabled(false);
  PanSharpenForm->localOptimizationCheckBox->setEnabled(false);
  PanSharpenForm->ComboBox1->setEnabled(false);
  // GeoTIFF sets at ratio 3 or 6 go on with the choices from the first dialog, while bitmap sets
  // see the form again at every wide ratio. L1G sets never get here because their ratio is fixed
  // at 2.
  if (path == Path::bitmap || ratio == 4) PanSharpenForm->ShowModal();
}

// Returns true only if the transform wrote a result. A cancel in the second dialog and a transform
// without a result both give false, and the caller treats them alike.
bool runHsi(TMainWindow& w, Method method, Path path, int ratio, BandSet& b) {
  if (ratio != 2) prepareWideRatio(path, ratio);
  // Tested again because prepareWideRatio may have shown the form a second time since
  // runFourFileCommand looked at the flag.
  if (!PanSharpenForm->getProceedFlag()) return false;
  if (path == Path::bitmap) {
    // Only bitmap sets need this here: L1G sets got their size in readL1gBands, and GeoTIFF sets
    // get theirs in readAndSharpen after the transform.
    w.currentRows = b.rows[3];
    w.currentColumns = b.columns[3];
  }
  // The stretch and the step after it work on byte bands, so a set without all four byte arrays
  // skips both. The stretch comes first, so runElin sees the stretched colours.
  if (b.complete8()) stretchColourBands(b);
  if (ratio == 2 && b.complete8()) runElin(b, path == Path::geotiff);
  if (ratio != 2) useLaplacianForNearest();
  TimageProcessingInputBox* box = imageProcessingInputBox;
  hsiProcessor = new HSI_PROCESSOR;
  const int R = b.rows[3], C = b.columns[3];
  // The 16-bit call takes no ratio because readAndSharpen lets only ratio 2 through for it. The
  // fast transform needs a GeoTIFF set at ratio 2, so a fast command on bitmaps, or on a GeoTIFF
  // set at ratio 3, falls through to the standard transform, as does the 16-bit command on bitmap
  // or L1G sets.
  if (method == Method::hsi16 && path == Path::geotiff)
    hsiProcessor->hsiTransform16(R, C, b.words[0], b.words[1], b.words[2], b.words[3], b.rows[0],
                                 b.columns[0]);
  else if (method == Method::fastHsi && path == Path::geotiff && ratio == 2)
    hsiProcessor->fastHsiTransform(R, C, w.inMemoryPixelLimit, b.bytes[0], b.bytes[1], b.bytes[2],
                                   b.bytes[3], b.rows[0], b.columns[0], ratio, box->rowOffset,
                                   box->columnOffset);
  else
    hsiProcessor->standardHsiTransform(R, C, w.inMemoryPixelLimit, b.bytes[0], b.bytes[1],
                                       b.bytes[2], b.bytes[3], b.rows[0], b.columns[0], ratio,
                                       box->rowOffset, box->columnOffset);
  // Copied out before the processor is deleted, because the flag lives inside it.
  const bool written = hsiProcessor->resultWritten;
  delete hsiProcessor;
  hsiProcessor = nullptr;
  b = BandSet{};  // consumed by the transform
  // A 16-bit command run on bitmap or L1G files produced its result from byte bands, so it gets
  // neither the extra save entry nor the message.
  if (written && method == Method::hsi16 && path == Path::geotiff) {
    w.ownsSlot1Words = false;
    w.pan16BitResultHeld = true;
    enableMenuItems(w, {"GeoTiff3"});
    ShowMessage(
        "You can save the RGB image using the standard methods.  You may also save the grayscale "
        "bands in 16-bit format by selecting 'File | 'Save Subset Images' | 'GeoTiff'");
  }
  return written;
}

// Takes no ratio, since readAndSharpen accepts nothing but ratio 2 for Brovey. The current size
// set here is replaced for GeoTIFF sets by the frame's pan size once the result is written.
bool runBrovey(TMainWindow& w, BandSet& b) {
  w.currentRows = b.rows[3];
  w.currentColumns = b.columns[3];
  broveyProcessor = new BROVEY_PROCESSOR;
  broveyProcessor->broveyTransform(imageProcessingInputBox->getLaplacianIterations(), b.rows[3],
                                   b.columns[3], w.inMemoryPixelLimit, b.bytes[0], b.bytes[1],
                                   b.bytes[2], b.bytes[3], b.rows[0], b.columns[0]);
  const bool written = broveyProcessor->resultWritten;
  delete broveyProcessor;
  broveyProcessor = nullptr;
  // As in runHsi, the caller's set is emptied because the transform has taken the arrays.
  b = BandSet{};
  return written;
}

// Reads the set by its path, checks it and runs the transform.
void readAndSharpen(TMainWindow& w, const FourFileCommand& command, Path path) {
  const Method method = command.method;
  BandSet bands;
  if (path == Path::geotiff) {
    w.Memo1->Lines->Add(w.fileNameSlots[0]);
    w.grayscaleCheck->setChecked(false);
    geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
    w.verifyFileSizes3(w.fileNameSlots[0], w.fileNameSlots[1], w.fileNameSlots[2]);
    const bool accepted = tiffValuesAccepted(w, isHsi(method));
    // Loading is skipped when the format was not accepted, so the refusal for that case has no
    // bands to release.
    const bool read = accepted && readGeoTiffBands(w, bands);
    // The controller is deleted before any of the returns below, so no exit leaves the global
    // pointing at it.
    delete geotiffFileController;
    geotiffFileController = nullptr;
    if (!accepted) return Refuse(formatMessage);
    if (!read) {
      refuse(bands, unreadableBand);
      return;
    }
  } else if (path == Path::l1g) {
    if (!readL1gBands(w, bands)) return;
  } else {
    readBitmapBands(w, bands);
  }
  // The 16-bit command uses word arrays only for GeoTIFF input; on the other routes it works on
  // bytes like the rest.
  const bool sixteen = method == Method::hsi16 && path == Path::geotiff;
  if (sixteen ? !bands.complete16() : !bands.complete8()) {
    // An 8-bit method on GeoTIFF input can reach this with 16-bit files, which the earlier probe
    // accepts for HSI, hence the message about the format rather than about reading.
    refuse(bands, path == Path::geotiff && !sixteen ? formatMessage : unreadableBand);
    return;
  }
  // L1G sets know only ratio 2, their sizes checked before reading.
  const RatioRule rule = path == Path::bitmap ? RatioRule::bitmap : RatioRule::geotiff;
  // Zero means no usable ratio. Brovey and the 16-bit transform accept only 2, while the 8-bit HSI
  // methods may also get 3, 4 or 6. A pan band three times the colour size therefore suits fast
  // HSI but is refused for Brovey, with the size message.
  const int ratio = path == Path::l1g ? 2
                    : !isHsi(method) ? (ratioMatches(sizesOf(bands), 2, RatioRule::bitmap) ? 2 : 0)
                    : sixteen      ? (ratioMatches(sizesOf(bands), 2, rule) ? 2 : 0)
                                   : pickRatio(sizesOf(bands), rule);
  if (ratio == 0) return refuse(bands, isHsi(method) ? ratioMessage : sizeMessage);
  if (path == Path::geotiff) Application->setCursor(crHourGlass);
  const bool written = isHsi(method) ? runHsi(w, method, path, ratio, bands) : runBrovey(w, bands);
  // The transform said why (the batch runs go on after it), or the form was cancelled.
  if (!written) return EndCommandEarly();
  enableMenuItems(w, {"Close1"});
  if (path == Path::geotiff) {
    w.fileCounter = 0;
    w.grayscaleCheck->setChecked(false);
    w.currentRows = w.panRows;
    w.currentColumns = w.panColumns;
  }
  showReadoutLabels(w);
  recordPanRatio(w, ratio);
  // Brovey shows the thumbnail whatever the check box says; the HSI methods follow it.
  if (PanSharpenForm->panImageCheckBox->Checked() || !isHsi(method)) w.showRgbThumbnail();
}

}  // namespace

// Runs one command from dialog to clean-up. The preparation must come first, because its form sets
// the proceed flag tested below, and finalRestore closes every outcome, whether sharpened, refused
// or cancelled.
void runFourFileCommand(TMainWindow& w, const FourFileCommand& command) {
  const Method method = command.method;
  // Taken before the dialogs open, so the logged time starts with the preparation and not with the
  // reading.
  const int64_t start = processorClock();
  if (isHsi(method))
    prepareHsiDialogs(w, command.hint, method == Method::hsi16);
  else
    prepareBroveyDialogs(w, command);
  if (PanSharpenForm->getProceedFlag()) {
    const Path path = pathOf(w, method);
    if (path == Path::unknown)
      Refuse(unrecognisedType);
    else
      readAndSharpen(w, command, path);
    w.imageProcessingCheck->Hide();
    endOfPath(w, method);
  } else {
    EndCommandEarly();
  }
  finalRestore(w, method, start);
}
