// One group of a batch pan-sharpening run, for all three runners: the rows
// say where they differ.
#include "batch/PanSharpenBatchCommand.h"

#include <utility>

#include "app/GapForm.h"
#include "app/ImageProcessingInputBox.h"
#include "app/LandsatEnhancementPreset.h"
#include "app/MainWindow.h"
#include "display/DisplayCommandSteps.h"
#include "display/RGBForm.h"
#include "enhance/HistogramForm.h"
#include "gapfill/GapProcessor.h"
#include "imageops/GraphicsProcessor.h"
#include "pansharpen/HsiProcessor.h"
#include "pansharpen/PanSharpen.h"
#include "pansharpen/PanSharpenCommands.h"
#include "pansharpen/PanSharpenForm.h"
#include "pansharpen/XiongCorrection.h"
#include "platform/Clock.h"
#include "platform/MemoryStatus.h"
#include "platform/TextConversions.h"
#include "session/AllocationManager.h"
#include "session/Feedback.h"

// Pan-sharpens one group of band files per call and writes the result; the tables below choose the
// steps in which the runners differ. Slots 1 to 5 are blue, green, red, pan and near infrared
// throughout. runPanSharpenBatchGroup builds a Group that owns the bands, shows the dialogs for
// the first group, then takes the GeoTIFF or the L1G path. Both paths check sizes, load bands and
// end in sharpenAndWrite, which stretches, transforms and writes. Settings live in the shared
// forms, so later groups reuse the first group's answers. A failing step logs its reason and the
// group returns false.
const PanSharpenRunner fourFileHsiRunner{
    .groupSize = 4,
    .landsatEnhancement = true,
    .xiongControlsShown = false,
    .checksMainProcessing = false,
    .sizeCheckSlots = {1, 2, 3},
    .ratioTest = BatchRatioTest::colourBands,
    .ratios = {2, 4},
    .ratioMessage = "Unexpected row and column sizes.  Check your input files.",
    .firstLoads = {1, 2, 3, 4},
    .laterLoads = {},
    .stretch = &graphicsProcessor::linearStretch8,
    .stretchSlots = {1, 2, 3},
    .panStep = BatchPanStep::localOptimization,
    .transform = BatchTransform::standardHsi,
    .ratiosEndingBatch = {},
    .histogramCleanUp = true,
    .windowCleanUp = true,
    .l1gElapsedInBatchLog = false,
    .l1gElapsedLines = 1,
};

// Pan and near infrared load first because the subtraction runs between the two rounds of loading:
// it uses up slot 5 and replaces slot 4 before a colour band is in memory. With no stretch
// function, stretchBands returns at once and the stretch slots stay empty.
const PanSharpenRunner xiongFiveFileRunner{
    .groupSize = 5,
    .landsatEnhancement = false,
    .xiongControlsShown = true,
    .checksMainProcessing = false,
    .sizeCheckSlots = {1, 2, 3, 5},
    .ratioTest = BatchRatioTest::nearInfrared,
    .ratios = {2, 4},
    .ratioMessage = "Panchromatic file must be a 2X or 4X multiple of the multispectral band files.",
    .firstLoads = {4, 5},
    .laterLoads = {1, 2, 3},
    .stretch = nullptr,
    .stretchSlots = {},
    .panStep = BatchPanStep::nearInfraredSubtraction,
    .transform = BatchTransform::standardHsi,
    .ratiosEndingBatch = {},
    .histogramCleanUp = true,
    .windowCleanUp = false,
    .l1gElapsedInBatchLog = true,
    .l1gElapsedLines = 1,
};

// There is no pan step, so the near infrared is still held when the transform takes all five
// bands. A mismatch of the colour bands at ratio 2 or 4 ends the batch after the group; at 3 or 6
// it fails the group alone.
const PanSharpenRunner ajisaneFiveFileRunner{
    .groupSize = 5,
    .landsatEnhancement = true,
    .xiongControlsShown = true,
    .checksMainProcessing = true,
    .sizeCheckSlots = {1, 2, 3, 5},
    .ratioTest = BatchRatioTest::nearInfraredExact,
    .ratios = {2, 4, 3, 6},
    .ratioMessage =
        "Panchromatic file must be a 2X, 3X, 4X or 6X multiple of the multispectral band files.",
    .firstLoads = {4, 5},
    .laterLoads = {1, 2, 3},
    .stretch = &graphicsProcessor::proportionalStretch8,
    .stretchSlots = {1, 2, 3, 5},
    .panStep = BatchPanStep::none,
    .transform = BatchTransform::ajisane,
    .ratiosEndingBatch = {2, 4},
    .histogramCleanUp = false,
    .windowCleanUp = false,
    .l1gElapsedInBatchLog = true,
    .l1gElapsedLines = 2,
};

// ---- sizes --------------------------------------------------------------------

namespace {

using Wide = long long;

bool contains(std::initializer_list<int> values, int value) {
  for (int v : values)
    if (v == value) return true;
  return false;
}

// Blue, green and red of one positive size.
bool equalColourBands(const BatchBandSizes& s) {
  // At k = 1 blue is compared with itself, so that pass only tests that its size is positive.
  for (int k = 1; k <= 3; ++k)
    if (s.rows[k] <= 0 || s.columns[k] <= 0 || s.rows[k] != s.rows[1] ||
        s.columns[k] != s.columns[1])
      return false;
  return true;
}

// The pan band within ratio x (rows, columns) of a band, both dimensions.
bool panWithin(const BatchBandSizes& s, int rows, int columns, int ratio) {
  // The sizes are widened to 64 bits so that ratio times size cannot overflow an int.
  const Wide R = s.rows[4], C = s.columns[4];
  // This is an upper bound only: for a band of 7500 rows at ratio 2, a pan band of 15000 rows
  // passes and one of 15001 fails. A smaller pan band passes too, so callers add their own test of
  // the multiple.
  return rows > 0 && columns > 0 && R > 0 && C > 0 && R <= Wide(ratio) * rows &&
         C <= Wide(ratio) * columns;
}

// One row or column short of the multiple, or the multiple itself.
bool nearMultiple(Wide pan, Wide band, int ratio) {
  // A band of 7501 at ratio 2 accepts a pan size of 15002 or 15001.
  return pan == ratio * band || pan == ratio * band - 1;
}

// Tests a single candidate ratio f. The enum picks the reference band: blue, with all three colour
// bands equal, or the near infrared, which is loaded before the colour bands in the five-file
// runs.
bool ratioHolds(const PanSharpenRunner& runner, const BatchBandSizes& s, int f) {
  const Wide R = s.rows[4], C = s.columns[4];
  switch (runner.ratioTest) {
    case BatchRatioTest::colourBands: {
      const Wide r = s.rows[1], c = s.columns[1];
      // One matching dimension is enough: columns one short of the multiple, or rows exactly on
      // it. With 7811 columns at ratio 2, a pan width of 15621 matches. panWithin then keeps the
      // other dimension from exceeding the ratio.
      return equalColourBands(s) && (f * c - 1 == C || f * r == R) &&
             panWithin(s, s.rows[1], s.columns[1], f);
    }
    case BatchRatioTest::nearInfrared: {
      const Wide r = s.rows[5], c = s.columns[5];
      return (f * c - 1 == C || f * r == R) && panWithin(s, s.rows[5], s.columns[5], f);
    }
    case BatchRatioTest::nearInfraredExact: {
      const Wide r = s.rows[5], c = s.columns[5];
      if (!panWithin(s, s.rows[5], s.columns[5], f)) return false;
      // At ratio 2 each dimension may be one short independently of the other; at 3, 4 and 6 both
      // must be exact multiples.
      if (f == 2) return nearMultiple(C, c, 2) && nearMultiple(R, r, 2);
      return f * c == C && f * r == R;
    }
  }
  return false;
}

}  // namespace

// Returns the first ratio of the runner's list that holds, or 0 when none does, which geoTiffPath
// turns into a failed group.
int batchRatio(const PanSharpenRunner& runner, const BatchBandSizes& sizes) {
  for (int f : runner.ratios)
    if (ratioHolds(runner, sizes, f)) return f;
  return 0;
}

// The second size check, made once the colour bands are loaded. The four-file runner had them all
// when its ratio was found, so the same test is repeated; the five-file runners derived the ratio
// from the near infrared and only now compare the colour bands with the pan band.
bool batchBandsFit(const PanSharpenRunner& runner, const BatchBandSizes& s, int f) {
  if (runner.ratioTest == BatchRatioTest::colourBands) return ratioHolds(runner, s, f);
  if (!equalColourBands(s) || !panWithin(s, s.rows[1], s.columns[1], f)) return false;
  const Wide r = s.rows[1], c = s.columns[1], R = s.rows[4], C = s.columns[4];
  // Columns are compared with blue and rows with red, which amounts to one size because
  // equalColourBands has already passed.
  const bool nirAlike = s.columns[5] == s.columns[1] && s.rows[5] == s.rows[3];
  // The near infrared's size matters only in the columns case. By this time its share has been
  // taken from the pan band, and the standard transform is not given slot 5.
  if (runner.ratioTest == BatchRatioTest::nearInfrared)
    return (nirAlike && f * c - 1 == C) || f * r == R;
  // The hyperspherical transform reads the near infrared at the colour bands' size.
  if (!nirAlike) return false;
  // One dimension is enough here because ratioHolds has already tested both against the near
  // infrared, which nirAlike has just shown to be of the colour bands' size.
  if (f == 2) return 2 * c - 1 == C || 2 * r == R;
  return f * c == C && f * r == R;
}

// ---- the group ------------------------------------------------------------------

namespace {

const char* const sizeMessage = "Unexpected row and column sizes.  Check your input files.";
const char* const illegalMessage = "Illegal L1G file.  Check your input files.";
const char* const formatMessage =
    "All three grayscale images are not acceptable TIF format! Check your input files.";
const char* const headerMessage =
    "Incorrect .tiff file type.  Possibly incompatible bit depth or did you mean to select "
    "'Display One Color Composite Image?'";
const char* const unreadableBand = "A band file could not be read.  Check your input files.";

// A single text outside the accepted list makes this false; an empty list of texts gives true.
bool allOf(const std::vector<std::string>& texts, std::initializer_list<const char*> accepted) {
  for (const std::string& t : texts)
    if (!isOneOf(t, accepted)) return false;
  return true;
}

// What one group holds while it runs; whatever is left is freed at its end.
struct Group {
  const PanSharpenRunner& runner;
  PanSharpenBatchHost& host;
  TMainWindow& window;
  // Slot k is at index k - 1 here, unlike in bands.
  std::vector<std::string> paths;
  // Indexed by slot number directly, so element 0 stays unused.
  BatchBand bands[6];
  // Stays 0 until batchRatio finds it, or until l1gPath sets it to 2.
  int ratio = 0;
  // Selects the loader in load() and the log used by logElapsed, so it must be set before the
  // first load.
  bool l1g = false;
  int64_t start = 0;

  Group(const PanSharpenRunner& r, PanSharpenBatchHost& h, TMainWindow& w)
      : runner(r), host(h), window(w), paths(h.groupPaths()) {}
  // Runs on each way out of a group, early failures included. A step that gives a band's rows away
  // must null the pointer first, or they would be released twice. closeGroupFiles may already have
  // been called by sharpenAndWrite, so it has to tolerate a second call.
  ~Group() {
    for (BatchBand& band : bands)
      if (band.bytes) releaseRows(band.bytes, band.rows);
    host.closeGroupFiles();
  }
  // A copy would release the same rows a second time, hence no copying.
  Group(const Group&) = delete;
  Group& operator=(const Group&) = delete;

  // There is no range check: slot must lie between 1 and the group size.
  const std::string& path(int slot) const { return paths[size_t(slot - 1)]; }
  // Slot 5 is included for the four-file runner too, which does not load it; the tests that runner
  // uses do not look at it.
  BatchBandSizes sizes() const {
    BatchBandSizes s;
    for (int k = 1; k <= 5; ++k) {
      s.rows[k] = bands[k].rows;
      s.columns[k] = bands[k].columns;
    }
    return s;
  }
  // The group's message (if any) and its line in the batch log.
  void fail(const std::string& reason, bool withMessage = true) {
    // Without the message box, the reason goes to the batch log only.
    if (withMessage) ShowMessage(reason);
    host.logGroupFailed("(" + reason + ")");
  }
  // Stops at the first slot that cannot be read. Bands read before it stay in the group and are
  // released by the destructor.
  bool load(std::initializer_list<int> slots) {
    for (int slot : slots) {
      BatchBand& band = bands[slot];
      const bool read = l1g ? host.loadL1g(slot, path(slot), band)
                            : host.loadTiff(slot, path(slot), band);
      // A loader that reports success but leaves no rows counts as a failure too, since later
      // steps use the rows without testing them.
      if (!read || !band.bytes) {
        fail(unreadableBand + std::string(" (") + path(slot) + ")");
        return false;
      }
      // The host gets the size actually read, which on the L1G path replaces the size set from the
      // metadata.
      host.setSlotSize(slot, band.rows, band.columns);
    }
    return true;
  }
  std::vector<std::string> slotPaths(std::initializer_list<int> slots) const {
    std::vector<std::string> out;
    for (int slot : slots) out.push_back(path(slot));
    return out;
  }
};

void startGroup(const Group& g) {
  // The whole count: its low 32 bits alone say nothing on a machine of more than 4 GB.
  feedback().logLines({"Free memory is: " + std::to_string(readMemoryStatus().availPhys), " "});
  // This cursor moves before the group's metadata is read, whereas the extension cursor moves at
  // the end of runPanSharpenBatchGroup. Both move for a group that fails as well.
  g.host.advanceMetadataCursor(g.runner.groupSize);
  g.host.usePanSizeForOutput();
  g.window.setInMemoryPixelLimit(1);
  if (g.runner.landsatEnhancement) {
    g.window.showCoordinateReadouts();
    PanSharpenForm->LandsatEnhancementCheckBox->setVisible(true);
  }
  if (g.runner.transform == BatchTransform::ajisane) g.window.ajisaneSimpleMode = true;
}

void firstGroupDialogs(const Group& g) {
  // This showing's answer counts, not a Cancel left from an earlier batch.
  PanSharpenForm->setProceedFlag(true);
  PanSharpenForm->ShowModal();
  // Cancelled, no group runs: nothing more is asked or preset for them.
  if (!PanSharpenForm->getProceedFlag()) return;
  TMainWindow& w = g.window;
  if (g.runner.landsatEnhancement && PanSharpenForm->LandsatEnhancementCheckBox->Checked()) {
    // The preset can change the main window's box, so its state is kept here and put back for
    // runners that do not want it checked.
    const bool processing = w.imageProcessingCheck->Checked();
    applyLandsatEnhancementPreset(w);
    if (!g.runner.checksMainProcessing) w.imageProcessingCheck->setChecked(processing);
    g.host.checkImageProcessing();
  }
  if (!g.host.imageProcessingChecked()) return;
  TimageProcessingInputBox* box = imageProcessingInputBox;
  showXiongControls(g.runner.xiongControlsShown);
  for (TControl* control : {static_cast<TControl*>(box->ndviValue),
                            static_cast<TControl*>(box->ndviScaleFactorCaption),
                            static_cast<TControl*>(box->ndviTrackBar)})
    control->setVisible(false);
  if (g.runner.checksMainProcessing) w.imageProcessingCheck->setChecked(true);
  // Shown for the first group only; stretching, the near-infrared share and the transform's
  // offsets read these controls in later groups too.
  box->ShowModal();
}

// The pan band predicted from the colour bands' intensity on the pan grid.
void optimizeLocally(Group& g) {
  BatchBand &blue = g.bands[1], &green = g.bands[2], &red = g.bands[3], &pan = g.bands[4];
  // The allocator is needed only for this one call. The rows outlive it and pass through the steps
  // below, each returning the pointer to use from then on.
  allocationManager = new AllocationManager;
  unsigned char** work = allocationManager->allocateByteRows(nullptr, blue.rows, blue.columns);
  delete allocationManager;
  allocationManager = nullptr;
  auto* engine = new PAN_SHARPEN;
  work = engine->computeClientIntensityArray(work, red.bytes, green.bytes, blue.bytes, blue.rows,
                                             blue.columns);
  work = engine->expandClientArray(work, blue.rows, blue.columns, pan.rows, pan.columns);
  delete engine;
  // The track bars are set before performLocalOptimization, which receives none of these values as
  // arguments. A radius of 255 fits because runPanSharpenBatchGroup raised that bar's maximum
  // beforehand.
  gapForm->comparisonRadiusTrackBar->setPosition(255);
  gapForm->gapSearchExtentsTrackBar->setPosition(4);
  gapForm->gapSearchExtentsTrackBar->setMax(63);
  gapForm->gapThresholdTrackBar->setPosition(1);
  auto* processor = new GAP_PROCESSOR;
  work = processor->performLocalOptimization(work, pan.bytes, pan.rows, pan.columns);
  delete processor;
  // The old pan rows can go only now, as the optimization still read them. The new rows have the
  // pan band's size, so rows and columns stay valid.
  releaseRows(pan.bytes, pan.rows);
  pan.bytes = work;
  imageProcessingInputBox->nonlinearHistogramAdjustButton->setChecked(false);
}

// The near infrared on the pan grid, a share of it taken from the pan band.
bool subtractNearInfrared(Group& g) {
  int iterations = 0;
  // Only ratio 4 uses the Laplacian fill and its iteration count. Text that is no number becomes
  // -1 and is refused together with negative numbers; 0 is accepted. Ratio 2 replicates and passes
  // 0.
  if (g.ratio == 4) {
    iterations = StrToIntDef(PanSharpenForm->ComboBox1->Text(), -1);
    if (iterations < 0) {
      g.fail("The number of interpolation iterations must be a whole number.");
      return false;
    }
  }
  // The track bar counts in hundredths: position 45 gives a factor of 0.45.
  const float factor = float(imageProcessingInputBox->xiongTrackBar->Position()) * 0.01f;
  BatchBand &nir = g.bands[5], &pan = g.bands[4];
  // The near-infrared rows are handed over and nulled so that the destructor does not release
  // them. Their size stays in the band, because batchBandsFit still compares it later.
  pan.bytes = xiongCorrectedPan(std::exchange(nir.bytes, nullptr), nir.rows, nir.columns,
                                pan.bytes, pan.rows, pan.columns, g.ratio,
                                g.ratio == 2 ? XiongFill::replicate : XiongFill::laplacian,
                                iterations, factor);
  return true;
}

void stretchBands(Group& g) {
  if (!g.runner.stretch || !imageProcessingInputBox->HistogramStretchCheckBox->Checked()) return;
  auto* processor = new graphicsProcessor;
  for (int slot : g.runner.stretchSlots) {
    BatchBand& band = g.bands[slot];
    // The returned rows replace the band's pointer, so the destructor releases whichever rows are
    // current.
    band.bytes = (processor->*g.runner.stretch)(band.bytes, band.rows, band.columns);
  }
  delete processor;
}

// True when the transform left its result planes; the bands are consumed.
bool transform(Group& g) {
  unsigned char** b[6];
  // The transform takes over the rows, and nulling them here keeps the destructor away. The
  // standard transform is not passed b[5], which is null by then: the four-file runner does not
  // load it and the Xiong runner has already given it to xiongCorrectedPan.
  for (int k = 1; k <= 5; ++k) b[k] = std::exchange(g.bands[k].bytes, nullptr);
  const int R = g.bands[4].rows, C = g.bands[4].columns;
  const int rows = g.bands[3].rows, columns = g.bands[3].columns;
  hsiProcessor = new HSI_PROCESSOR;
  if (g.runner.transform == BatchTransform::ajisane)
    hsiProcessor->ajisaneTransform(R, C, 0, b[1], b[2], b[3], b[4], b[5], rows, columns, g.ratio);
  else
    hsiProcessor->standardHsiTransform(R, C, 0, b[1], b[2], b[3], b[4], rows, columns, g.ratio,
                                       imageProcessingInputBox->rowOffset,
                                       imageProcessingInputBox->columnOffset);
  // Read before the processor is deleted, as the flag is lost with it.
  const bool written = hsiProcessor->resultWritten;
  delete hsiProcessor;
  hsiProcessor = nullptr;
  enableMenuItems(g.window, {"Close1"});
  return written;
}

void cleanUpHistograms(const Group& g) {
  if (!g.runner.histogramCleanUp) return;
  if (!imageProcessingInputBox->noHistogramAdjustButton->Checked() || !g.window.histogramOutputShown)
    return;
  histogramForm->eraseReferenceHistogram();
  histogramForm->eraseInputHistogram();
  histogramForm->eraseOutputHistogram();
  g.window.setHistogramFormUsed(false);
}

void logElapsed(const Group& g) {
  // Clock ticks become seconds: a difference of 2500 is logged as 2.5.
  const float seconds = float(processorClock() - g.start) * 0.001f;
  const std::string line = "Elapsed processing time: " + FloatToStr(seconds);
  // A GeoTIFF group gets one line in the batch log. An L1G group follows its runner: two lines for
  // Ajisane, and for the four-file runner one line in the feedback log instead.
  const int times = g.l1g ? g.runner.l1gElapsedLines : 1;
  for (int k = 0; k < times; ++k) {
    if (g.l1g && !g.runner.l1gElapsedInBatchLog)
      feedback().log(line);
    else
      g.host.logBatch(line);
  }
}

// The result written by the output name's extension; a GeoTIFF takes the pan
// size and exactly the group's ratio flag.
bool writeOutput(Group& g, int rows, int columns, int panRows, int panColumns) {
  TMainWindow& w = g.window;
  const std::string suffix = g.host.outputSuffix();
  bool written = false;
  // Suffixes are matched by exact spelling, so ".tiff" or ".JPG" ends in the failure below. The
  // writers log their own failures, which is why a false result from them adds no second entry.
  if (suffix == ".tif" || suffix == ".TIF") {
    // The GeoTIFF writer takes no sizes as arguments, so the window's slots and ratio flag are set
    // before it is called.
    w.setSlot1Rows(rows);
    w.setSlot4Rows(panRows);
    w.setSlot1Columns(columns);
    w.setSlot4Columns(panColumns);
    recordPanRatio(w, g.ratio);
    written = g.host.saveRgbGeoTiffRun();
  } else if (suffix == ".jpg") {
    written = g.host.saveRgbJpegFromScratch();
  } else if (suffix == ".png") {
    written = g.host.saveRgbPngFromScratch();
  } else {
    g.fail("Unexpected file suffix");
  }
  return written;
}

bool sharpenAndWrite(Group& g) {
  // Stretching comes first so that the local optimization builds its intensity from the stretched
  // colour bands.
  stretchBands(g);
  if (g.runner.panStep == BatchPanStep::localOptimization && g.ratio == 2 &&
      PanSharpenForm->localOptimizationCheckBox->Checked())
    optimizeLocally(g);
  const int rows = g.bands[1].rows, columns = g.bands[1].columns;
  const int panRows = g.bands[4].rows, panColumns = g.bands[4].columns;
  const bool written = transform(g);
  // The four-file runner's L1G groups show the pixel read-outs.
  if (g.l1g && g.runner.windowCleanUp) showReadoutLabels(g.window);
  // The time covers loading and the transform but not the writing of the output, and it is logged
  // even when the transform left no result.
  logElapsed(g);
  // The input files are closed before the output is written, and the histograms are cleared
  // whether or not there is a result.
  g.host.closeGroupFiles();
  cleanUpHistograms(g);
  if (!written) {
    g.fail("the pan-sharpening transform left no result", false);
    return false;
  }
  return writeOutput(g, rows, columns, panRows, panColumns);
}

void refuseSizes(Group& g, const char* message) {
  g.fail(message);
  enableMenuItems(g.window, {"Open1"}, false);
  enableMenuItems(g.window, {"Close1"});
}

bool geoTiffPath(Group& g) {
  const PanSharpenRunner& runner = g.runner;
  g.host.openGroupFiles(false);
  // Headers and sizes are compared before a band is loaded, so an unsuitable group fails early.
  if (!g.host.tiffSizesAgree(g.slotPaths(runner.sizeCheckSlots))) {
    g.fail(formatMessage);
    enableMenuItems(g.window, {"Open1"}, false);
    return false;
  }
  if (!g.host.tiffHeaderAccepted(g.path(1))) {
    g.fail(headerMessage);
    return false;
  }
  // The first loads bring in the bands that the runner's ratio test reads: slots 1 to 4 for the
  // colour test, slots 4 and 5 for the near-infrared tests.
  if (!g.load(runner.firstLoads)) return false;
  g.window.grayscaleCheck->setChecked(false);
  g.ratio = batchRatio(runner, g.sizes());
  if (g.ratio == 0) {
    if (runner.ratioTest == BatchRatioTest::colourBands)
      refuseSizes(g, runner.ratioMessage);
    else
      g.fail(runner.ratioMessage);
    return false;
  }
  // Needs the ratio just found and must come before the later loads, which bring in the colour
  // bands.
  if (runner.panStep == BatchPanStep::nearInfraredSubtraction && !subtractNearInfrared(g)) return false;
  if (!g.load(runner.laterLoads)) return false;
  if (!batchBandsFit(runner, g.sizes(), g.ratio)) {
    refuseSizes(g, sizeMessage);
    if (contains(runner.ratiosEndingBatch, g.ratio)) g.host.endBatchAfterThisGroup();
    return false;
  }
  return sharpenAndWrite(g);
}

// L1G bands are taken at ratio 2: the multispectral bands loaded so far of
// one size, the pan band within twice it.
bool l1gBandsFit(const Group& g) {
  int rows = 0, columns = 0;
  for (int slot : {1, 2, 3, 5}) {
    const BatchBand& band = g.bands[slot];
    // Skips bands not loaded yet and a near infrared already used up by the subtraction, so the
    // same check serves before and after the later loads.
    if (!band.bytes) continue;
    // Zero rows mean no reference size yet; the first band held supplies it. If none is held,
    // panWithin rejects the zero size.
    if (rows == 0) {
      rows = band.rows;
      columns = band.columns;
    } else if (band.rows != rows || band.columns != columns) {
      return false;
    }
  }
  return panWithin(g.sizes(), rows, columns, 2);
}

bool l1gPath(Group& g) {
  const PanSharpenRunner& runner = g.runner;
  g.l1g = true;
  g.ratio = 2;
  g.host.openGroupFiles(true);
  int rows = 0, columns = 0, panRows = 0, panColumns = 0;
  if (!g.host.readL1gMetadata(rows, columns, panRows, panColumns)) {
    g.fail("the scene's L1G metadata could not be read", false);
    return false;
  }
  // Until load() reports the real sizes, the host works with those from the metadata.
  for (int slot : runner.sizeCheckSlots) g.host.setSlotSize(slot, rows, columns);
  g.host.setSlotSize(4, panRows, panColumns);
  // Blue, green, then the near infrared before red, as the files are listed.
  for (int slot : {1, 2, 5, 3}) {
    if (!contains(runner.sizeCheckSlots, slot)) continue;
    if (!g.host.l1gHasBandSize(g.path(slot), rows, columns)) {
      g.fail("band file smaller than the metadata's band size (" + g.path(slot) + ")", false);
      return false;
    }
  }
  if (!g.host.l1gSizesAgree(g.slotPaths(runner.sizeCheckSlots))) {
    g.fail(sizeMessage);
    return false;
  }
  // Restarts the clock, so an L1G group's time leaves out the metadata and file-size checks above.
  g.start = processorClock();
  if (!g.load(runner.firstLoads)) return false;
  if (!l1gBandsFit(g)) {
    g.fail(sizeMessage);
    return false;
  }
  if (runner.panStep == BatchPanStep::nearInfraredSubtraction && !subtractNearInfrared(g)) return false;
  if (!g.load(runner.laterLoads)) return false;
  // Covers the colour bands just loaded in the five-file runs. The four-file runner has no later
  // loads, so for it this repeats the first check.
  if (!l1gBandsFit(g)) {
    g.fail(sizeMessage);
    return false;
  }
  return sharpenAndWrite(g);
}

void cleanUpWindows(TMainWindow& w) {
  RGBForm->Close();
  RGBForm->Image1->Picture()->Bitmap()->setWidth(0);
  RGBForm->Image1->Picture()->Bitmap()->setHeight(0);
  Application->setCursor(crDefault);
  w.closeBandWindows();
}

}  // namespace

bool runPanSharpenBatchGroup(const PanSharpenRunner& runner, PanSharpenBatchHost& host) {
  TMainWindow& w = *MainWindow;
  bool written = false;
  {
    // The inner block ends the group's life before the extension cursor moves and the gap form is
    // reset, so the bands are released and the files closed by then.
    Group g(runner, host, w);
    startGroup(g);
    if (host.firstGroup()) firstGroupDialogs(g);
    // The flag outlasts the first group: after a cancel, each later group fails here too without
    // being asked again.
    if (!PanSharpenForm->getProceedFlag()) {
      g.fail("not run, the Pan Sharpen Form was cancelled", false);
    } else {
      g.start = processorClock();
      if (runner.windowCleanUp) {
        // The maximum is raised before the position, since a track bar limits its position to its
        // maximum.
        gapForm->comparisonRadiusTrackBar->setMax(255);
        gapForm->comparisonRadiusTrackBar->setPosition(255);
      }
      const std::vector<std::string> extensions = host.groupExtensions();
      // The two spellings of the TIFF extension may be mixed within a group, but a group mixing
      // TIFF and L1G files matches neither test and fails.
      if (allOf(extensions, {".tif", ".TIF"}))
        written = geoTiffPath(g);
      else if (allOf(extensions, {".L1G"}))
        written = l1gPath(g);
      else
        g.fail(illegalMessage);
      if (runner.windowCleanUp) cleanUpWindows(w);
    }
  }
  // Moves on after a failure or a cancel as well, so that the next group starts at its own files:
  // with five files to a group, five entries further.
  host.advanceExtensionCursor(runner.groupSize);
  if (runner.windowCleanUp) w.resetGapDataForm();
  return written;
}
