// The five-file pan-sharpening commands: blue, green, red, pan and near
// infrared in slots 1 to 5. XIONG first corrects the pan band with the near
// infrared, then runs the standard HSI transform; AJISANE hands all five
// bands to the hyperspherical transform.
#include <utility>

#include "app/BandLoaderSteps.h"
#include "app/ControlSettings.h"
#include "app/ImageProcessingInputBox.h"
#include "app/LandsatEnhancementPreset.h"
#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/DisplayCommandSteps.h"
#include "enhance/VegetationIndexInputForm.h"
#include "formats/l1g/L1gReader.h"
#include "imageops/GraphicsProcessor.h"
#include "pansharpen/DriverSteps.h"
#include "pansharpen/HsiProcessor.h"
#include "pansharpen/PanSharpenForm.h"
#include "pansharpen/PanSharpenCommands.h"
#include "pansharpen/RatioRules.h"
#include "pansharpen/XiongCorrection.h"
#include "platform/Clock.h"
#include "platform/TextConversions.h"
#include "raster/tiff/GeotiffFileController.h"
#include "session/AllocationManager.h"

namespace {

// Runs a five-file command from its menu click to the finished result. A handler gathers the
// options in a FiveFileRun, and runFiveFilePaths picks the GeoTIFF, bitmap or L1G route by the
// file extensions. Each route ends in sharpen, where readFiveBands loads and checks the bands
// before an HSI_PROCESSOR gets them. The loaders leave arrays and sizes in the main window or in
// the GeoTIFF controller; std::exchange moves the pointers out, so that an array has one holder at
// a time. A refused set is released in sharpen, an accepted one goes to the transform.
const char* const sizeMessage = "Unexpected row and column sizes.  Check your input files.";
const char* const unreadableBand = "A band file could not be read.  Check your input files.";

// The route decides which loaders run, which ratios are accepted and where the fill settings come
// from.
enum class Path { geotiff, bitmap, l1g };

// ajisane has a transform of its own; xiong and enhg change the bands while reading and then share
// the standard one.
enum class Method { xiong, ajisane, enhg };

// What the dialogs said before any file was read.
struct FiveFileRun {
  // Each method reads its own factor from this struct; the other factor stays 0.
  Method method = Method::xiong;
  float xiongFactor = 0;
  float enhgFactor = 0;
  // Used for the Laplacian fill of bitmap and L1G sets whose ratio is not 2; GeoTIFF sets read
  // their pass count from the input box.
  int interpolationIterations = 0;
};

// The ratio of pan to near infrared: GeoTIFF sets take 2 with a row or column
// short, the wider ratios exactly; bitmap sets by the bitmap rule.
int ratioOf(Method method, Path path, const BandSetSizes& s) {
  // L1G sets know only twice the size.
  if (path == Path::l1g) return ratioMatches(s, 2, RatioRule::bitmap) ? 2 : 0;
  // ENHG takes twice the size, and four times for GeoTIFF sets.
  if (method == Method::enhg && path == Path::bitmap)
    return ratioMatches(s, 2, RatioRule::bitmap) ? 2 : 0;
  // Tries 2 before 4. A result of 0 means that no ratio fits, and readFiveBands refuses the set on
  // it.
  if (method == Method::enhg)
    return ratioMatches(s, 2, RatioRule::geotiff) ? 2 : ratioMatches(s, 4, RatioRule::exact) ? 4 : 0;
  if (path == Path::bitmap) return pickRatio(s, RatioRule::bitmap, {2, 3, 4, 6});
  // Only GeoTIFF sets with XIONG or AJISANE get this far, as the cases above have returned.
  if (ratioMatches(s, 2, RatioRule::geotiff)) return 2;
  return pickRatio(s, RatioRule::exact, {4, 3, 6});
}

// The colour bands, once read, against the near infrared and the pan band.
bool colourSizesAccepted(Path path, int ratio, const BandSet& b, int nirRows, int nirColumns) {
  // The ratio was worked out from the near infrared alone, so the colour bands must have exactly
  // its size for that ratio to hold for them.
  for (int k = 0; k < 3; ++k)
    if (b.rows[k] != nirRows || b.columns[k] != nirColumns) return false;
  // The exact rule applies to GeoTIFF sets with a ratio other than 2; the rest are compared by the
  // bitmap rule.
  const RatioRule rule = path != Path::geotiff || ratio == 2 ? RatioRule::bitmap : RatioRule::exact;
  return ratioMatches(sizesOf(b), ratio, rule);
}

// The near infrared spread and filled as the ratio and path ask, subtracted
// from the pan band; the corrected band becomes the set's pan band.
void correctPanWithNir(Path path, int ratio, BandSet& b, unsigned char** nir, int nirRows,
                       int nirColumns, const FiveFileRun& run) {
  // The defaults, replication with no passes, remain for bitmap and L1G sets at ratio 2, which
  // none of the branches below matches.
  TimageProcessingInputBox* box = imageProcessingInputBox;
  XiongFill fill = XiongFill::replicate;
  int passes = 0;
  if (path == Path::geotiff && ratio == 2) {
    fill = box->Offset->Checked() ? XiongFill::replicate : XiongFill::interpolate;
    // Text that is not a number counts as 0 passes.
    passes = StrToIntDef(box->laplacianComboBox->Text(), 0);
  } else if (path == Path::geotiff) {
    useLaplacianForNearest();
    fill = XiongFill::laplacian;
    passes = StrToIntDef(box->laplacianComboBox->Text(), 0);
  } else if (ratio != 2) {
    fill = XiongFill::laplacian;
    passes = run.interpolationIterations;
  }
  // The returned array takes the place of the pan band in b. The sizes in b.rows[3] and
  // b.columns[3] stay as they were.
  b.bytes[3] = xiongCorrectedPan(nir, nirRows, nirColumns, b.bytes[3], b.rows[3], b.columns[3],
                                 ratio, fill, passes, run.xiongFactor);
}

// The preset without the processing switch, which only the GeoTIFF loaders read here.
void applyEnhancementPresetOnly(TMainWindow& w) {
  // The switch is saved and put back around the preset, so the user's own choice decides whether
  // the input box opens.
  const bool processing = w.imageProcessingCheck->Checked();
  applyLandsatEnhancementPreset(w);
  w.imageProcessingCheck->setChecked(processing);
}

// Pan and near infrared first, then the colour bands; false (after the
// message) when the set is refused. The frame owns what it read.
bool readFiveBands(TMainWindow& w, Path path, BandSet& b, unsigned char**& nir, int& ratio,
                   const FiveFileRun& run, L1gRun* l1g) {
  if (path == Path::geotiff) {
    // Slot 5 is tried only after the pan band has loaded. If either load fails, its pointer is
    // null and the test further down refuses the set.
    if (w.loadGeoTiffPanSlot4()) {
      w.grayscaleCheck->setChecked(false);
      w.loadGeoTiffSlot5();
    }
    // Taking the pointer and leaving null behind means that deleting the controller later finds no
    // reference to an array that has moved on.
    b.bytes[3] = std::exchange(geotiffFileController->band4Array, nullptr);
    nir = std::exchange(geotiffFileController->band5Array, nullptr);
  } else if (path == Path::l1g) {
    using W = TMainWindow;
    l1g->take(&W::loadL1gPanSlot4, &W::bandSlot4Bytes, true, b.bytes[3], w.bandSlot4Rows,
              w.bandSlot4Columns);
    l1g->take(&W::loadL1gSlot5, &W::bandSlot5Bytes, false, nir, w.bandSlot5Rows,
              w.bandSlot5Columns);
  } else {
    // Cleared first, so that a failed load shows as null and not as a band left from an earlier
    // command.
    w.bandSlot4Bytes = w.bandSlot5Bytes = nullptr;
    // Used while the bitmap loaders run; sharpen deletes it whether the set is accepted or not.
    inputBmpImage = new CREATE_BMP_IMAGE;
    w.loadBitmapPanSlot4();
    w.loadBitmapSlot5();
    b.bytes[3] = std::exchange(w.bandSlot4Bytes, nullptr);
    nir = std::exchange(w.bandSlot5Bytes, nullptr);
  }
  // Read after the loaders have run, so that the sizes belong to the arrays just taken.
  b.rows[3] = w.bandSlot4Rows;
  b.columns[3] = w.bandSlot4Columns;
  const int nirRows = w.bandSlot5Rows, nirColumns = w.bandSlot5Columns;
  if (!b.bytes[3] || !nir) {
    // Returning false is enough here: sharpen releases whatever b and nir still hold.
    Refuse(unreadableBand);
    return false;
  }
  // The colour bands are not read yet, so they are taken to have the near infrared's size. A near
  // infrared of 1000 x 1000 and a pan band of 2000 x 2000 give ratio 2.
  ratio = ratioOf(run.method, path, equalBands(nirRows, nirColumns, b.rows[3], b.columns[3]));
  if (ratio == 0) {
    if (run.method == Method::enhg)
      Refuse(path == Path::bitmap ? "Unexpected row and column sizes.  Check your band4 input file."
                                  : sizeMessage);
    else if (path == Path::geotiff)
      Refuse("Panchromatic file must be a 2X, 3X, 4X or 6X multiple of the multispectral band files.");
    else
      Refuse(sizeMessage);
    return false;
  }
  // The limit is handed to both transforms. At 1, any plane of more than one pixel is over it.
  if (ratio != 2) w.inMemoryPixelLimit = 1;
  // nir becomes null in this frame before the correction gets the array, so a refusal further on
  // cannot release it from here a second time. The other methods keep nir past this point.
  if (run.method == Method::xiong)
    correctPanWithNir(path, ratio, b, std::exchange(nir, nullptr), nirRows, nirColumns, run);

  if (path == Path::geotiff) {
    // Each load depends on the one before, so the first failure leaves the remaining bands null
    // for the completeness check.
    if (w.loadGeoTiffSlot1ForFiveFile() && w.loadGeoTiffSlot2()) w.loadGeoTiffSlot3();
    b.bytes[0] = std::exchange(geotiffFileController->band1Array, nullptr);
    b.bytes[1] = std::exchange(geotiffFileController->band2Array, nullptr);
    b.bytes[2] = std::exchange(geotiffFileController->band3Array, nullptr);
  } else if (path == Path::l1g) {
    using W = TMainWindow;
    // The && chain stops at the first band that fails; its result is not needed, because the check
    // below finds the gap.
    l1g->take(&W::loadL1gSlot1ForFiveFile, &W::bandSlot1Bytes, false, b.bytes[0], w.bandSlot1Rows,
              w.bandSlot1Columns) &&
        l1g->take(&W::loadL1gSlot2, &W::bandSlot2Bytes, false, b.bytes[1], w.bandSlot2Rows,
                  w.bandSlot2Columns) &&
        l1g->take(&W::loadL1gSlot3, &W::bandSlot3Bytes, false, b.bytes[2], w.bandSlot3Rows,
                  w.bandSlot3Columns);
  } else {
    // Cleared for the same reason as slots 4 and 5.
    w.bandSlot1Bytes = w.bandSlot2Bytes = w.bandSlot3Bytes = nullptr;
    w.loadBitmapSlot1ForFiveFile();
    w.loadBitmapSlot2();
    w.loadBitmapSlot3();
    b.bytes[0] = std::exchange(w.bandSlot1Bytes, nullptr);
    b.bytes[1] = std::exchange(w.bandSlot2Bytes, nullptr);
    b.bytes[2] = std::exchange(w.bandSlot3Bytes, nullptr);
  }
  // Copied from the slots only now, since the loaders may have changed them.
  const int rows[3] = {w.bandSlot1Rows, w.bandSlot2Rows, w.bandSlot3Rows};
  const int columns[3] = {w.bandSlot1Columns, w.bandSlot2Columns, w.bandSlot3Columns};
  for (int k = 0; k < 3; ++k) {
    b.rows[k] = rows[k];
    b.columns[k] = columns[k];
  }
  if (!b.complete8()) {
    Refuse(unreadableBand);
    return false;
  }
  // Has to come before the ENHG step, which uses blue's row and column counts for the near
  // infrared too.
  if (!colourSizesAccepted(path, ratio, b, nirRows, nirColumns)) {
    Refuse(sizeMessage);
    return false;
  }
  if (run.method == Method::enhg) {
    // Green boosted where the near infrared exceeds the red, into blue as well.
    auto* processor = new graphicsProcessor;
    processor->enhanceWithEnhgFiveBand(b.bytes[1], b.bytes[2], nir, b.bytes[0], b.rows[0],
                                       b.columns[0], run.enhgFactor);
    delete processor;
    // The standard transform takes no near infrared, so the band ends here. nir still holds the
    // old address, and sharpen must not use it for this method.
    releaseRows(nir, nirRows);
    if (path == Path::geotiff && ratio == 4) useLaplacianForNearest();
  }
  return true;
}

// The AJISANE "Histogram Stretch": the colour bands and the near infrared,
// each in place; the pan band is left as it is.
void stretchAjisaneBands(BandSet& b, unsigned char** nir, int nirRows) {
  if (!imageProcessingInputBox->HistogramStretchCheckBox->Checked()) return;
  auto* processor = new graphicsProcessor;
  for (int k = 0; k < 3; ++k) processor->proportionalStretch8(b.bytes[k], b.rows[k], b.columns[k]);
  // Uses the first colour band's column count, which is valid because colourSizesAccepted has
  // found it equal to the near infrared's.
  processor->proportionalStretch8(nir, nirRows, b.columns[0]);
  delete processor;
}

void sharpen(TMainWindow& w, Path path, const FiveFileRun& run, L1gRun* l1g = nullptr) {
  BandSet bands;
  unsigned char** nir = nullptr;
  int ratio = 0;
  const bool accepted = readFiveBands(w, path, bands, nir, ratio, run, l1g);
  // Deleted before the result is looked at, so that both outcomes clear it. The other routes leave
  // it null.
  if (inputBmpImage) {
    delete inputBmpImage;
    inputBmpImage = nullptr;
  }
  if (!accepted) {
    bands.release();
    // nir may be null if its load failed or the XIONG correction has already taken it.
    if (nir) releaseRows(nir, w.bandSlot5Rows);
    return;
  }
  // The window needs the pan size from here on: it becomes the current image size once the
  // transform has succeeded.
  w.panRows = bands.rows[3];
  w.panColumns = bands.columns[3];
  hsiProcessor = new HSI_PROCESSOR;
  if (run.method == Method::ajisane) {
    const int nirRows = w.bandSlot5Rows;
    // The stretch works in place and must run before the transform, which takes the arrays over.
    stretchAjisaneBands(bands, nir, nirRows);
    if (path == Path::geotiff && ratio != 2) useLaplacianForNearest();
    // The transform receives the near infrared as a fifth band, and this frame gives up its
    // pointer in the same call.
    hsiProcessor->ajisaneTransform(bands.rows[3], bands.columns[3], w.inMemoryPixelLimit,
                                   bands.bytes[0], bands.bytes[1], bands.bytes[2], bands.bytes[3],
                                   std::exchange(nir, nullptr), bands.rows[0], bands.columns[0],
                                   ratio);
  } else {
    // Both XIONG and ENHG end here, with four bands: their near infrared has already done its work
    // on the pan or on the green and blue bands.
    hsiProcessor->standardHsiTransform(
        bands.rows[3], bands.columns[3], w.inMemoryPixelLimit, bands.bytes[0], bands.bytes[1],
        bands.bytes[2], bands.bytes[3], bands.rows[0], bands.columns[0], ratio,
        imageProcessingInputBox->rowOffset, imageProcessingInputBox->columnOffset);
  }
  bands = BandSet{};  // consumed by the transform
  // Read before the processor is deleted, as the flag is lost with it.
  const bool written = hsiProcessor->resultWritten;
  delete hsiProcessor;
  hsiProcessor = nullptr;
  // The transform said why; the batch runs go on after it, this command not.
  if (!written) return EndCommandEarly();
  enableMenuItems(w, {"Close1"});
  if (run.method == Method::ajisane) enableMenuItems(w, {"jpg2", "bmp1", "GeoTiff2"});
  // The result has the size of the pan band, so the readouts work with that from now on.
  w.currentRows = w.panRows;
  w.currentColumns = w.panColumns;
  showReadoutLabels(w);
  w.fileCounter = 0;
  recordPanRatio(w, ratio);
  if (PanSharpenForm->panImageCheckBox->Checked()) w.showRgbThumbnail();
}

void readAndSharpenGeoTiffs(TMainWindow& w, const FiveFileRun& run) {
  // Slot 4, index 3, is left out: the pan band is larger by the ratio and could not match the
  // others.
  if (!w.verifyLandsatFileSizes4(w.fileNameSlots[0], w.fileNameSlots[1], w.fileNameSlots[2],
                                 w.fileNameSlots[4])) {
    // The size check logs why.
    EndCommandEarly();
  } else if (!w.grayBandProbed(ProbedDepth::eightOrSixteen, ProbedPlanes::chunkyOnly)) {
    Refuse("All three grayscale images are not acceptable TIF format! Check your input files.");
  } else {
    // The preset may change the processing switch, and the next line reads it, so on this route
    // the preset can bring up the input box. The bitmap and L1G routes keep the switch as the user
    // set it.
    if (run.method == Method::ajisane && PanSharpenForm->LandsatEnhancementCheckBox->Checked())
      applyLandsatEnhancementPreset(w);
    if (w.imageProcessingCheck->Checked()) imageProcessingInputBox->ShowModal();
    sharpen(w, Path::geotiff, run);
  }
}

void geoTiffPath(TMainWindow& w, const FiveFileRun& run) {
  // The loaders leave their arrays in this controller, so it has to exist before the first read
  // and is deleted when the run ends.
  geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
  releasingBandsOnFailure(true, [&] { readAndSharpenGeoTiffs(w, run); });
  delete geotiffFileController;
  geotiffFileController = nullptr;
}

// Sizes from the scene's metadata; the files checked before any is read.
void l1gPath(TMainWindow& w, const FiveFileRun& run) {
  L1gRun l1g(w);
  // Four slots take the multispectral size and slot 4 the pan size. They must be set before the
  // size checks and the reads that follow.
  w.bandSlot1Rows = w.bandSlot2Rows = w.bandSlot3Rows = w.bandSlot5Rows = w.l1gBandLines;
  w.bandSlot1Columns = w.bandSlot2Columns = w.bandSlot3Columns = w.bandSlot5Columns =
      w.l1gBandSamples;
  w.bandSlot4Rows = w.l1gPanLines;
  w.bandSlot4Columns = w.l1gPanSamples;
  // Both checks come before any dialog, so the user does not fill in settings for a set that is
  // then refused.
  if (!l1g.bandFilesSized({1, 2, 5, 3})) return EndCommandEarly();
  if (!l1gReader->checkBandFileSizes4(w.fileNameSlots[0], w.fileNameSlots[1], w.fileNameSlots[2],
                                      w.fileNameSlots[4]))
    return Refuse(sizeMessage);
  if (run.method == Method::ajisane && PanSharpenForm->LandsatEnhancementCheckBox->Checked())
    applyEnhancementPresetOnly(w);
  if (w.imageProcessingCheck->Checked()) imageProcessingInputBox->ShowModal();
  sharpen(w, Path::l1g, run, &l1g);
}

}  // namespace

namespace {

void showFiveFileGroups(TMainWindow& w) {
  enableMenuItems(w, {"ZoomOut"});
  TimageProcessingInputBox* box = imageProcessingInputBox;
  for (TGroupBox* group :
       {box->GroupBox1, box->GroupBox2, box->GroupBox3, box->GroupBox4, box->GroupBox6})
    group->setVisible(true);
  // The order matters because nothing here detects which band a file holds: the slots are used by
  // position.
  if (w.informationMessagesOn)
    ShowMessage("This utility wants bands input in this order: blue, green, red, panchromatic, NIR");
}

// The options the five-file commands share, before the pan-sharpen form.
void prepareFiveFileDialogs(TMainWindow& w) {
  // These three controls belong to the vegetation index and have no part in these commands.
  TimageProcessingInputBox* box = imageProcessingInputBox;
  for (TControl* control : {static_cast<TControl*>(box->ndviValue),
                            static_cast<TControl*>(box->ndviScaleFactorCaption),
                            static_cast<TControl*>(box->ndviTrackBar)})
    control->setVisible(false);
  enableMenuItems(w, {"fourFiles", "BroveyTransform"}, false);
  w.showCoordinateReadouts();
  w.inputBoxResetPending = false;
}

// The path by the five extensions, and its run.
void runFiveFilePaths(TMainWindow& w, const FiveFileRun& run) {
  auto all = [&](std::initializer_list<const char*> accepted) {
    // All five files must fit one list. A mix within a list passes, such as four .bmp files and
    // one .jpg, but a .tif beside a .bmp fails each list.
    for (int k = 0; k < 5; ++k)
      if (!isOneOf(w.extensionSlots[k], accepted)) return false;
    return true;
  };
  if (all({".tif", ".TIF"})) {
    geoTiffPath(w, run);
  } else if (all({".bmp", ".jpg"})) {
    if (run.method == Method::ajisane && PanSharpenForm->LandsatEnhancementCheckBox->Checked())
      applyEnhancementPresetOnly(w);
    if (w.imageProcessingCheck->Checked()) imageProcessingInputBox->ShowModal();
    // Unticked before the bitmap loaders run, as it is between the pan and near-infrared reads of
    // the GeoTIFF route.
    w.grayscaleCheck->setChecked(false);
    sharpen(w, Path::bitmap, run);
  } else if (all({".L1G"})) {
    l1gPath(w, run);
  } else if (run.method == Method::enhg) {
    Refuse("You have selected a file type that TESSAVIR does not recognize.  Please make "
           "sure you have selected the correct file type");
  } else {
    Refuse("Illegal L1G file.  Check your input files.");
  }
  // Reached after success and refusal alike, so the controls end in the same state whichever route
  // ran.
  w.grayscaleCheck->setChecked(false);
  w.imageProcessingCheck->Hide();
  w.resamplingCheckBox->Hide();
  enableMenuItems(w, {"SubsetFourBands1"}, false);
}

void ajisanePanSharpen(TMainWindow& w) {
  w.disableFiveBandMenus();
  // Disabled for the length of the command and enabled again at the end, also when the form was
  // cancelled.
  imageProcessingInputBox->intensityArrayComboBox->setEnabled(false);
  prepareFiveFileDialogs(w);
  PanSharpenForm->LandsatEnhancementCheckBox->setVisible(true);
  PanSharpenForm->ShowModal();
  // With processing switched off, the settings of an earlier run must not reach the transform, so
  // they go back to their defaults before any file is read.
  if (!w.imageProcessingCheck->Checked()) imageProcessingInputBox->resetAllDefaults();
  if (PanSharpenForm->getProceedFlag())
    runFiveFilePaths(w, {.method = Method::ajisane});
  else
    EndCommandEarly();
  // A cancelled form leaves the flag false; it is set back so that the next command does not start
  // out as cancelled.
  PanSharpenForm->setProceedFlag(true);
  Application->setCursor(crDefault);
  // Put back whether or not the preset was used.
  applyControlSettings(imageProcessingInputBox, processingDefaults);
  imageProcessingInputBox->HistogramStretchCheckBox->setChecked(false);
  imageProcessingInputBox->intensityArrayComboBox->setEnabled(true);
  PanSharpenForm->LandsatEnhancementCheckBox->setChecked(false);
  PanSharpenForm->LandsatEnhancementCheckBox->setVisible(false);
}

}  // namespace

void TMainWindow::FiveFiles1Click(TObject*) {
  showFiveFileGroups(*this);
  disableFiveBandMenus();
  const int64_t start = processorClock();
  FiveFileRun run;
  // The form's track bar runs 0 to 200 for factors 0 to 1.
  run.xiongFactor = askXiongFactor(0.005f, 200.0f);
  showXiongControls(true);
  prepareFiveFileDialogs(*this);
  PanSharpenForm->ShowModal();
  // Read after the form has closed, so that it is the user's final choice. Text that is not a
  // number gives 0.
  run.interpolationIterations = StrToIntDef(PanSharpenForm->ComboBox1->Text(), 0);
  if (!imageProcessingCheck->Checked()) imageProcessingInputBox->resetAllDefaults();
  if (PanSharpenForm->getProceedFlag())
    runFiveFilePaths(*this, run);
  else
    EndCommandEarly();
  PanSharpenForm->setProceedFlag(true);
  logElapsedTime(*this, start);
}

void TMainWindow::ENHG1Click(TObject*) {
  showFiveFileGroups(*this);
  disableFiveBandMenus();
  const int64_t start = processorClock();
  prepareFiveFileDialogs(*this);
  PanSharpenForm->ShowModal();
  if (!imageProcessingCheck->Checked()) imageProcessingInputBox->resetAllDefaults();
  // Closed without OK, the form ends the command: no scale factor is asked.
  if (PanSharpenForm->getProceedFlag()) {
    FiveFileRun run{.method = Method::enhg};
    // The form's track bar runs 0 to 200 for factors 0 to 2; 0 leaves green as it is.
    Form43->askFactor("VI Scale Factor", 100.0f);
    // Position 100 gives 1.0 and the end position 200 gives 2.0. It is read once askFactor has
    // returned.
    run.enhgFactor = float(Form43->VITrackBar->Position()) * 0.01f;
    runFiveFilePaths(*this, run);
  } else {
    EndCommandEarly();
  }
  PanSharpenForm->setProceedFlag(true);
  logElapsedTime(*this, start);
}

void TMainWindow::AJISANESimpleClick(TObject*) {
  showFiveFileGroups(*this);
  // The mode flag is the only difference between the two AJISANE commands. It keeps its value
  // between commands, so each handler sets it before the run.
  ajisaneSimpleMode = true;
  ajisanePanSharpen(*this);
}

void TMainWindow::AJISANEEnhancedClick(TObject*) {
  showFiveFileGroups(*this);
  ajisaneSimpleMode = false;
  ajisanePanSharpen(*this);
}
