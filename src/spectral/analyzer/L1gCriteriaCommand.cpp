// The multi-band analyzer on six headerless Landsat 7 L1G bands (1, 2, 3, 4,
// 5 and 7), whatever the mode: each band's TOA reflectance tested against
// its criteria group, and the pixels passing every test shown in red over
// band 1 in the RGB window.
#include <string>
#include <vector>

#include "app/GapForm.h"
#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/RGBForm.h"
#include "formats/l1g/L1gReader.h"
#include "imageops/GraphicsProcessor.h"
#include "platform/TextConversions.h"
#include "session/AllocationManager.h"
#include "session/Feedback.h"
#include "spectral/analyzer/AnalyzerLoading.h"
#include "spectral/analyzer/AnalyzerRun.h"
#include "spectral/analyzer/CriteriaRule.h"

namespace analyzer {

namespace {

using W = TMainWindow;

// Input file k: its Landsat band, loader, session array and criteria group.
struct L1gInputBand {
  int landsatBand;
  bool (W::*load)();
  unsigned char** W::*bytes;
  int slot;
  int group;
};

const L1gInputBand kInputBands[6] = {
    {1, &W::loadL1gSlot1, &W::bandSlot1Bytes, 1, 1},
    {2, &W::loadL1gSlot2, &W::bandSlot2Bytes, 2, 2},
    {3, &W::loadL1gSlot3, &W::bandSlot3Bytes, 3, 3},
    {4, &W::loadL1gSlot5, &W::bandSlot5Bytes, 5, 4},
    {5, &W::loadL1gSlot6, &W::bandSlot6Bytes, 6, 5},
    {7, &W::loadL1gSlot7, &W::bandSlot7Bytes, 7, 6},
};

// The sizes by the band digit of slot 1's name ('6' in B61.L1G): a thermal
// file first takes the thermal size (the band size when the metadata gave
// none).
void sizeL1gSlots(TMainWindow& w) {
  const std::string& path = w.fileNameSlots[0];
  const char digit = path.size() >= 6 ? path[path.size() - 6] : '\0';
  if (digit == '6') {
    w.currentRows = w.l1gPanLines = w.l1gBandLines;
    w.currentColumns = w.l1gPanSamples = w.l1gBandSamples;
    if (w.metaThermalLines > 0 && w.metaThermalSamples > 0) {
      w.l1gBandLines = w.bandSlot1Rows = w.metaThermalLines;
      w.l1gBandSamples = w.bandSlot1Columns = w.metaThermalSamples;
    }
  } else if (std::string("123457").find(digit) != std::string::npos) {
    w.currentRows = w.l1gPanLines;
    w.currentColumns = w.l1gPanSamples;
    for (int slot : {1, 2, 3, 5, 7}) {
      slotRows(w, slot) = w.l1gBandLines;
      slotColumns(w, slot) = w.l1gBandSamples;
    }
  }
}

// The six files at the metadata's size, all of one byte size.
bool sizedL1gFiles(TMainWindow& w) {
  const std::string* files = w.fileNameSlots;
  bool sized = w.l1gMetadataOk;
  for (int k = 0; k < 6 && sized; ++k)
    sized = l1gReader->hasBandSize(files[k], w.l1gBandLines, w.l1gBandSamples);
  return sized &&
         l1gReader->checkBandFileSizes6(files[0], files[1], files[2], files[3], files[4], files[5]);
}

// Slots 1 to 3, then, past the pan slot, slots 5 to 7; each file's path logged.
bool loadL1gBands(TMainWindow& w, RunData& run) {
  // Reflectance needs every pixel: the bands are read at full size.
  const bool resampling = w.resamplingCheckBox->Checked();
  w.resamplingCheckBox->setChecked(false);
  bool loaded = true;
  for (int k = 0; k < 6 && loaded; ++k) {
    if (k == 3) {
      std::string* slots = w.fileNameSlots;
      slots[6] = slots[5];
      slots[5] = slots[4];
      slots[4] = slots[3];
    }
    const L1gInputBand& band = kInputBands[k];
    loaded = (w.*band.load)();
    run.runBandBytes[k + 1] = w.*band.bytes;  // freed with the run, read or not
    w.Memo1->Lines->Add(w.fileNameSlots[band.slot - 1]);
  }
  w.resamplingCheckBox->setChecked(resampling);
  return loaded;
}

// Each band's pass mask (band 1's in mask, the others over their own
// digital numbers once converted); the number of pixels passing all six.
long long passingPixels(RunData& run, unsigned char** mask, int rows, int columns) {
  // The kernel reads the band number from the dialog's band track bar.
  TTrackBar* bandBar = gapForm->comparisonRadiusTrackBar;
  const int oldMin = bandBar->Min(), oldMax = bandBar->Max(), oldPosition = bandBar->Position();
  bandBar->setMin(1);
  bandBar->setMax(8);
  AllocationManager manager;
  unsigned char** band1 = run.runBandBytes[1];
  std::vector<unsigned char**> masks{mask};
  for (int k = 0; k < 6; ++k) {
    const L1gInputBand& band = kInputBands[k];
    unsigned char** digitalNumbers = run.runBandBytes[k + 1];
    bandBar->setPosition(band.landsatBand);
    graphicsProcessor processor;
    float** reflectance = processor.toaReflectance8(digitalNumbers, rows, columns, "", 1);
    const std::string name = "Band" + std::to_string(band.landsatBand);
    feedback().logLines({name + " Max Reflectane Value is: " +
                             FloatToStr(processor.shownMaxValueFloat(reflectance, rows, columns)),
                         name + " Min Reflectane Value is: " +
                             FloatToStr(processor.shownMinValueFloat(reflectance, rows, columns)),
                         " "});
    unsigned char** pass = k == 0 ? mask : digitalNumbers;
    applyCriterion(reflectance, band1, pass, rows, columns, criterionOfGroup(band.group));
    if (k > 0) masks.push_back(pass);
    manager.freeFloatRows(reflectance, rows);
  }
  bandBar->setMin(oldMin);
  bandBar->setMax(oldMax);
  bandBar->setPosition(oldPosition);
  return combinePassMasks(masks, rows, columns);
}

}  // namespace

void analyseL1gBands(TMainWindow& w, RunData& run) {
  for (int slot = 0; slot < 6; ++slot)
    if (w.extensionSlots[slot] != ".L1G") {
      Refuse(
          "Input files are not acceptable TIFF or L1G format.  You may "
          "have input the wrong format "
          "or the file bit count may be incompatible with your menu "
          "selection.");
      if (TMenuItem* open = w.findMenuItem("Open1")) open->setEnabled(false);
      return;
    }
  l1gReader = new L1G_READER;
  // A thermal size from an earlier scene must not size this one.
  w.metaThermalLines = w.metaThermalSamples = 0;
  w.l1gMetadataOk = w.loadL1gMetadata();
  w.photometric = 1;
  w.bandSlot1Rows = w.l1gBandLines;
  w.bandSlot1Columns = w.l1gBandSamples;
  sizeL1gSlots(w);
  const int rows = w.l1gBandLines, columns = w.l1gBandSamples;
  if (sizedL1gFiles(w) && loadL1gBands(w, run)) {
    AllocationManager manager;
    unsigned char** mask = manager.allocateByteRows(nullptr, rows, columns);
    const long long passing = passingPixels(run, mask, rows, columns);
    logCriteriaCoverage(passing, run.runBandBytes[1], rows, columns);
    {
      CREATE_BMP_IMAGE drawer;
      drawer.writeGrayWithRedMaskToRGBForm(run.runBandBytes[1], mask, rows, columns);
    }
    RGBForm->Show();
    RGBForm->BringToFront();
    manager.freeByteRows(mask, rows);
    if (TMenuItem* jpg = w.findMenuItem("jpg2")) jpg->setEnabled(true);
  } else {
    EndCommandEarly();
  }
  delete l1gReader;
  l1gReader = nullptr;
}

}  // namespace analyzer
