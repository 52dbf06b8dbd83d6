// SPECTRAL single-band sharpening: one multispectral band spread to twice its
// size, its new cells filled by the gap-fill scan from band samples whose pan
// values are close to the cell's own pan value.
#include <string>
#include <utility>
#include <vector>

#include "app/ControlSettings.h"
#include "app/GapForm.h"
#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/DisplayCommandSteps.h"
#include "display/ImageForm.h"
#include "display/ImageForm4.h"
#include "formats/l1g/L1gBandDigit.h"
#include "formats/l1g/L1gReader.h"
#include "gapfill/GapProcessor.h"
#include "imageops/GraphicsProcessor.h"
#include "pansharpen/PanSharpen.h"
#include "pansharpen/PanSharpenCommands.h"
#include "pansharpen/RatioRules.h"
#include "platform/Clock.h"
#include "raster/tiff/GeotiffFileController.h"
#include "session/AllocationManager.h"

namespace {

// Given by sharpenAndShow for any refused set, and by l1gPath before it loads anything.
const char* const sizeMessage = "Unexpected row and column sizes.  Check your input files.";

const std::vector<ControlSetting> spectralLayout = {
    {.control = "", .caption = "SPECTRAL Pan Sharpening Data Form"},
    {.control = "Label1", .caption = "Threshold", .visible = true},
    {.control = "gapThresholdTrackBar", .min = 1, .max = 255, .position = 1, .visible = true},
    {.control = "thresholdLabel", .visible = true},
    {.control = "gapSearchExtentsTrackBar", .min = 0, .max = 90, .position = 8},
    {.control = "comparisonRadiusTrackBar", .visible = true},
    // Checking the render box shows the scale bar: it comes before the bar is hidden.
    {.control = "RenderImageCheckBox", .checked = true, .visible = false},
    {.control = "ScaleFactorTrackBar", .visible = false},
    {.control = "ScaleFactorLabel", .visible = false},
    {.control = "Label4", .visible = false},
    {.control = "OutputFloatToFileCheckBox", .visible = false},
    {.control = "LandsatGroupBox", .visible = false},
    {.control = "colorImageCheckBox", .visible = false},
};

// The band and pan arrays a path read (8-bit, or 16-bit for deep GeoTIFFs),
// owned here until the sharpening consumes them.
struct SpectralInput {
  // At most one pair reaches the sharpening. The paths move pointers in with std::exchange, so the
  // window or controller they came from no longer holds them and a set has one owner.
  unsigned char** band = nullptr;
  unsigned char** pan = nullptr;
  uint16_t** band16 = nullptr;
  uint16_t** pan16 = nullptr;
  int rows = 0, columns = 0, panRows = 0, panColumns = 0;

  // Both arrays must have the same depth: an 8-bit band beside a 16-bit pan counts as not read.
  bool read() const { return (band && pan) || (band16 && pan16); }
  // The pan band twice the band's size, or one short, both ways.
  bool sized() const {
    // Only the four sizes are looked at, so this can be asked before any array is loaded, as
    // l1gPath does.
    return ratioMatches(equalBands(rows, columns, panRows, panColumns), 2, RatioRule::geotiff);
  }
  // The row counts must still match the arrays here, since each array is freed by its own count.
  // The reset at the end clears pointers and sizes together, so a second call frees nothing and
  // read() turns false.
  void release() {
    if (band) releaseRows(band, rows);
    if (pan) releaseRows(pan, panRows);
    if (band16) releaseRows(band16, rows);
    if (pan16) releaseRows(pan16, panRows);
    *this = SpectralInput{};
  }
};

// In the spread array 0 means an empty cell, so a measured 0 would be taken for a gap and filled
// over. Raising it to 1 keeps it a sample, at the cost of one count; the caller's array is changed
// in place.
template <typename Sample>
void raiseZeros(Sample** band, int rows, int columns) {
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      if (band[r][c] == 0) band[r][c] = 1;
}

// The empty cells within the search extents of an edge, which the gap scan
// never reaches.
template <typename Sample>
std::vector<Sample*> unscannedCells(Sample** spread, int rows, int columns) {
  // With extents of 8 and 200 rows, rows 0 to 7 and 192 to 199 are edge rows, and columns go the
  // same way. Extents of 0 give an empty list. The pointers lead into the spread rows themselves,
  // so they are good only while those rows live.
  const int extents = gapForm->gapSearchExtentsTrackBar->Position();
  std::vector<Sample*> cells;
  for (int r = 0; r < rows; ++r) {
    const bool edgeRow = r < extents || r >= rows - extents;
    for (int c = 0; c < columns; ++c)
      if (spread[r][c] == 0 && (edgeRow || c < extents || c >= columns - extents))
        cells.push_back(&spread[r][c]);
  }
  return cells;
}

// The band spread and filled at the pan size; both arrays consumed. Cells
// the scan does not reach stay empty rather than taking the pan band's value.
template <typename Sample, typename Expand, typename Fill>
Sample** sharpenBand(Sample** band, Sample** pan, const SpectralInput& in, Expand expand,
                     Fill fill) {
  // Must come before the expansion: afterwards a measured 0 and a new empty cell look the same.
  raiseZeros(band, in.rows, in.columns);
  auto* engine = new PAN_SHARPEN;
  // The expansion is a member pointer so that one body serves both sample depths. The engine is
  // needed for this call alone and is deleted before the fill begins.
  Sample** spread = (engine->*expand)(band, in.rows, in.columns, in.panRows, in.panColumns);
  delete engine;
  // Listed before the fill, while an empty cell can still be told by its 0.
  const std::vector<Sample*> unscanned = unscannedCells(spread, in.panRows, in.panColumns);
  // The global is set for the length of the fill and nulled again below, so no later code finds a
  // deleted processor in it.
  gapProcessor = new GAP_PROCESSOR;
  Sample** filled = (gapProcessor->*fill)(spread, pan, in.panRows, in.panColumns);
  // Sets the listed edge cells back to 0, whatever the fill call left in them.
  for (Sample* cell : unscanned) *cell = 0;
  delete gapProcessor;
  gapProcessor = nullptr;
  releaseRows(pan, in.panRows);
  return filled;
}

void enableGraySaves(TMainWindow& w) {
  enableMenuItems(w, {"jpg1", "bmp3", "png2", "GeoTiff1", "Close1"});
  w.fileCounter = 0;
  w.grayscaleCheck->setChecked(false);
  w.showCoordinateReadouts();
}

// Sharpens what a path read and shows it; a refused set is freed after the
// message. Whether a result was shown.
bool sharpenAndShow(TMainWindow& w, SpectralInput& in) {
  // The sizes are tested only once both arrays are there; a missing array therefore gets the
  // message about reading, not the one about sizes.
  if (!in.read() || !in.sized()) {
    // Kept before the release, which resets the set: read() would be false afterwards and the size
    // message could never be chosen.
    const bool read = in.read();
    in.release();
    Refuse(read ? sizeMessage : "A band file could not be read.  Check your input files.");
    return false;
  }
  w.bandSlot4Rows = in.panRows;
  w.bandSlot4Columns = in.panColumns;
  // The 8-bit band array alone decides the way taken, so a deep pair has to arrive with it null.
  if (in.band) {
    // The exchange gives the arrays up to sharpenBand but leaves the sizes in the set, which
    // sharpenBand and the display still read.
    unsigned char** result = sharpenBand(std::exchange(in.band, nullptr),
                                         std::exchange(in.pan, nullptr), in,
                                         &PAN_SHARPEN::expandClientArray,
                                         &GAP_PROCESSOR::scanAndFillGaps8);
    GAP_PROCESSOR().displayInImageForm4(result, in.panRows, in.panColumns);
    // The result is freed as soon as it has been handed to the display, so the 8-bit way leaves no
    // array in the band slots.
    releaseRows(result, in.panRows);
    ImageForm4->Show();
    w.grayscaleResultWindow = 4;
  } else {
    uint16_t** result = sharpenBand(std::exchange(in.band16, nullptr),
                                    std::exchange(in.pan16, nullptr), in,
                                    &PAN_SHARPEN::expandClientArray16,
                                    &GAP_PROCESSOR::scanAndFillGaps16);
    w.grayscaleResultWindow = 1;
    // Earlier slot 1 arrays go before the new ones take their place; the words are freed only if
    // the window owns them.
    if (w.bandSlot1Bytes) releaseRows(w.bandSlot1Bytes, w.bandSlot1Rows);
    if (w.bandSlot1Words && w.ownsSlot1Words) releaseRows(w.bandSlot1Words, w.bandSlot1Rows);
    w.bandSlot1Bytes = graphicsProcessor().stretch16To8(result, in.panRows, in.panColumns);
    w.bandSlot1Words = result;
    // The 16-bit result stays in the slot beside its 8-bit stretch, and this flag lets the next
    // run free it.
    w.ownsSlot1Words = true;
    w.bandSlot1Rows = in.panRows;
    w.bandSlot1Columns = in.panColumns;
    withDisplayDrawer([&](CREATE_BMP_IMAGE& drawer) {
      return drawer.writeGray24ToImageForm(w.bandSlot1Bytes, in.panRows, in.panColumns);
    });
    ImageForm->Show();
  }
  recordPanRatio(w, 2);
  enableGraySaves(w);
  return true;
}

void geoTiffPath(TMainWindow& w) {
  if (!w.grayBandProbed(ProbedDepth::eightOrSixteen))
    return Refuse("The grayscale images are not acceptable TIF format! Check your input files.");
  const bool sixteen = w.bitsPerSample == 16;
  w.use8BitDisplayBitmaps = true;
  w.Memo1->Lines->Add(w.fileNameSlots[0]);
  geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
  if (sixteen) w.dataBitDepth = 12;
  SpectralInput in;
  // The pan file is tried only after the band file has loaded. A failure is not reported here:
  // sharpenAndShow judges by the arrays that arrive.
  const bool read = w.loadGeoTiffSlot1();
  in.rows = w.bandSlot1Rows;
  in.columns = w.bandSlot1Columns;
  w.Memo1->Lines->Add(w.fileNameSlots[0]);
  if (read && w.loadGeoTiffSlot2()) w.Memo1->Lines->Add(w.fileNameSlots[1]);
  in.panRows = w.bandSlot2Rows;
  in.panColumns = w.bandSlot2Columns;
  GEOTIFF_FILE_CONTROLLER& c = *geotiffFileController;
  // The arrays are taken out before the controller is deleted, leaving it with null pointers.
  in.band = std::exchange(c.band1Array, nullptr);
  in.pan = std::exchange(c.band2Array, nullptr);
  in.band16 = std::exchange(c.band1Array16, nullptr);
  in.pan16 = std::exchange(c.band2Array16, nullptr);
  delete geotiffFileController;
  geotiffFileController = nullptr;
  // One depth only: the loaders fill the 8-bit arrays of deep files as well when asked.
  if (sixteen) {
    if (in.band) releaseRows(in.band, in.rows);
    if (in.pan) releaseRows(in.pan, in.panRows);
  }
  w.currentRows = in.panRows;
  w.currentColumns = in.panColumns;
  Application->setCursor(crHourGlass);
  sharpenAndShow(w, in);
}

// With image processing on, only the pan band goes through the dialog's chain.
template <typename LoadBand, typename LoadPan>
void loadPair(TMainWindow& w, LoadBand loadBand, LoadPan loadPan, const std::string& panPath) {
  // The box is unchecked while the band loads and checked again before the dialog and the pan
  // load, so it ends as it began. With it unchecked from the start no dialog appears and both
  // loads run plain.
  TCheckBox* processing = w.imageProcessingCheck;
  const bool processed = processing->Checked();
  if (processed) processing->setChecked(false);
  (w.*loadBand)();
  w.Memo1->Lines->Add(w.fileNameSlots[0]);
  if (processed) {
    processing->setChecked(true);
    imageProcessingInputBox->ShowModal();
  }
  (w.*loadPan)();
  w.Memo1->Lines->Add(panPath);
}

void bitmapPath(TMainWindow& w) {
  // Cleared first, so that arrays of an earlier run cannot pass for ones read now.
  w.bandSlot1Bytes = w.bandSlot2Bytes = nullptr;
  inputBmpImage = new CREATE_BMP_IMAGE;
  loadPair(w, &TMainWindow::loadBitmapSlot1, &TMainWindow::loadBitmapSlot2, w.fileNameSlots[1]);
  delete inputBmpImage;
  inputBmpImage = nullptr;
  SpectralInput in{.band = std::exchange(w.bandSlot1Bytes, nullptr),
                   .pan = std::exchange(w.bandSlot2Bytes, nullptr),
                   .rows = w.bandSlot1Rows,
                   .columns = w.bandSlot1Columns,
                   .panRows = w.bandSlot2Rows,
                   .panColumns = w.bandSlot2Columns};
  w.currentRows = in.panRows;
  w.currentColumns = in.panColumns;
  // A refused pair leaves the shown flags of the image forms as they were.
  if (!sharpenAndShow(w, in)) return;
  w.imageFormShown[TMainWindow::imageFormIndex] = true;
  w.imageFormShown[TMainWindow::imageForm2Index] = true;
}

void l1gPath(TMainWindow& w) {
  // Held to the end of the function, though not named again.
  L1gRun l1g(w);
  applyL1gBandDigit(w);
  SpectralInput in{.rows = w.l1gBandLines,
                   .columns = w.l1gBandSamples,
                   .panRows = w.l1gPanLines,
                   .panColumns = w.l1gPanSamples};
  // Both files are measured against the expected sizes before either is loaded, so an unsuitable
  // pair costs no loading. If the first falls short the second is not looked at.
  if (l1gReader->hasBandSize(w.fileNameSlots[0], in.rows, in.columns) &&
      l1gReader->hasBandSize(w.fileNameSlots[1], in.panRows, in.panColumns)) {
    if (!in.sized()) {
      Refuse(sizeMessage);
    } else {
      // The pan band of this path arrives in slot 4, not in slot 2 as with bitmaps, so slots 1 and
      // 4 are cleared before and emptied after the loads.
      w.bandSlot1Bytes = w.bandSlot4Bytes = nullptr;
      withL1gResamplingOff(w, [&] {
        loadPair(w, &TMainWindow::loadL1gSlot1, &TMainWindow::loadL1gPanSlot2,
                 w.fileNameSlots[1]);
      });
      in.band = std::exchange(w.bandSlot1Bytes, nullptr);
      in.pan = std::exchange(w.bandSlot4Bytes, nullptr);
      w.use8BitDisplayBitmaps = true;
      sharpenAndShow(w, in);
    }
  } else {
    // The reader logs which file falls short.
    EndCommandEarly();
  }
  // Reached after a result, a refusal or a short file alike, undoing the mode that
  // spectralSingleBandPanSharpen turned on.
  imageProcessingInputBox->setGapFillChannelMode(false);
}

// Runs the whole command: it lays out the form, waits for the user's settings, picks a path by the
// two file extensions and then puts menus and forms back. The form settings must be in place
// before any path runs, since the edge test reads the search extents from it.
void spectralSingleBandPanSharpen(TMainWindow& w) {
  w.disableTwoBandMenus();
  w.resetGapDataForm();
  applyControlSettings(gapForm, spectralLayout);
  if (w.informationMessagesOn)
    ShowMessage("This utility wants bands input in this order: multispectral band; panchromatic "
                "band");
  const int64_t start = processorClock();
  w.disableTwoBandMenus();
  TimageProcessingInputBox* box = imageProcessingInputBox;
  box->setGapFillChannelMode(true);
  box->lowerCutoffTrackBar->setPosition(20);
  if (w.bitsPerSample == 16) {
    // The maximum is raised first, so that 1200 lies within the range when the position is set.
    gapForm->comparisonRadiusTrackBar->setMax(6000);
    gapForm->comparisonRadiusTrackBar->setPosition(1200);
  }
  gapForm->ShowModal();
  if (gapForm->getAccepted()) {
    w.inputBoxResetPending = false;
    // The two extensions must come from the same list but need not be equal: a .bmp band with a
    // .jpg pan passes, a .tif band with a .bmp pan is refused.
    auto both = [&](std::initializer_list<const char*> accepted) {
      return isOneOf(w.extensionSlots[0], accepted) && isOneOf(w.extensionSlots[1], accepted);
    };
    if (both({".tif", ".TIF"}))
      geoTiffPath(w);
    else if (both({".bmp", ".jpg"}))
      bitmapPath(w);
    else if (both({".L1G"}))
      l1gPath(w);
    else
      Refuse("You have selected a file type that TESSAVIR does not recognize.  Please make "
             "sure you have selected the correct file type");
    // Done after every path, refused ones too, so that the window can be closed and the hourglass
    // goes away.
    w.fileCounter = 0;
    enableMenuItems(w, {"Close1"});
    Application->setCursor(crDefault);
    if (!box->saveSettingsCheckbox->Checked()) box->resetAllDefaults();
  } else {
    EndCommandEarly();
  }
  // Left true whatever the user chose, so a cancelled form does not carry its answer into later
  // use.
  gapForm->setAccepted(true);
  enableMenuItems(w, {"ComputeRunningAverage1"});
  enableMenuItems(w, {"Open1"}, false);
  w.imageProcessingCheck->Hide();
  w.resamplingCheckBox->Hide();
  logElapsedTime(w, start);
  w.resetGapDataForm();
}

void showSpectralGroups() {
  TimageProcessingInputBox* box = imageProcessingInputBox;
  for (TGroupBox* group :
       {box->GroupBox1, box->GroupBox2, box->GroupBox3, box->GroupBox4, box->GroupBox6})
    group->setVisible(true);
}

}  // namespace

// Landsat and SPOT bands are sharpened alike.
void TMainWindow::LandsatClick(TObject*) {
  showSpectralGroups();
  spectralSingleBandPanSharpen(*this);
}

void TMainWindow::SingleSPOTMultispectralBand1Click(TObject* sender) { LandsatClick(sender); }
