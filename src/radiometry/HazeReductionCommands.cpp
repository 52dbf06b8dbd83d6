// Pre Process | Haze Reduction: the dark image technique and the haze
// optimized transform. The drivers check their input, raise the session's
// request flag and run the composite engine, whose haze passes do the work.
#include <string>

#include "app/MainWindow.h"
#include "composite/CompositeCommandSteps.h"
#include "display/DisplayCommandSteps.h"
#include "enhance/BandRatioForm.h"

namespace {

using W = TMainWindow;

bool isTif(const std::string& extension) { return isOneOf(extension, {".tif", ".TIF"}); }

// Blue, green and red into the engine of their file type, one request flag raised.
void threeBandHaze(TMainWindow& w, bool W::*request, bool darkImage) {
  if (w.informationMessagesOn)
    ShowMessage("This utility wants bands input in this order: blue, green, red");
  w.disableThreeBandMenus();
  w.*request = true;
  w.rgbCheck->setChecked(false);
  enableMenuItems(w,
                  {"computeNDVI", "SPOTBandCombination", "ASTERBandCombination",
                   "NAPPBandCombination", "SubsetThreeBands1", "ResizeThreeImages1"},
                  false);
  w.showCoordinateReadouts();
  if (darkImage) bandRatioForm->CheckBox1->setChecked(true);
  enableMenuItems(w, {"Close1"}, false);
  resetInputBoxIfPending(w);
  // The ".tif" transform shows its own thumbnail.
  if (dispatchCompositeByFileType(w, 1) && (darkImage || !isTif(w.extensionSlots[0])))
    w.showRgbThumbnail();
  w.*request = false;
  w.rgbCheck->setChecked(true);
  if (darkImage) bandRatioForm->CheckBox1->setChecked(false);
  // Whatever the engine made of the bands, the session can be closed.
  enableMenuItems(w, {"Close1"});
}

struct MultiBandHaze {
  const char* item;  // disabled with its group (the eight-band group lacks it)
  int bands;
  const char* hint;
  void (W::*disableMenus)();
  ProbedDepth depth;
  const char* refusal;
  bool W::*request;
};

const MultiBandHaze kSixBands = {"sixBand",
                                 6,
                                 "This utility wants six bands input in this "
                                 "order: blue, green, red, NIR, band5, band7",
                                 &W::disableSixBandMenus,
                                 ProbedDepth::eightOrSixteen,
                                 "Possible file configuraton error",
                                 &W::hotSixBandShown};
const MultiBandHaze kSevenBands = {
    "sevenBand",
    7,
    "This utility wants bands input in this order: blue, green, red, NIR, "
    "band5, band6 and band7",
    &W::disableSevenBandMenus,
    ProbedDepth::eightOrSixteen,
    "Possible file configuration error",
    &W::hotSevenBandShown};
const MultiBandHaze kEightBands = {"EightBand1",
                                   8,
                                   "This utility wants Landsat 8 bands 1, 2, 3, 4, 5, 6, 7 and 9",
                                   &W::disableEightBandMenus,
                                   ProbedDepth::sixteenBit,
                                   "Input files must be 16-bit",
                                   &W::hotSevenBandShown};

// Whether every band file, each probed itself, is an uncompressed gray GeoTIFF of the depth.
bool acceptedBandFiles(TMainWindow& w, const MultiBandHaze& m) {
  for (int slot = 0; slot < m.bands; ++slot)
    if (!isTif(w.extensionSlots[slot]) || !w.probeTiffHeader(w.fileNameSlots[slot]) ||
        !w.grayBandProbed(m.depth))
      return false;
  return true;
}

void multiBandHaze(TMainWindow& w, const MultiBandHaze& m) {
  if (w.informationMessagesOn) ShowMessage(m.hint);
  (w.*m.disableMenus)();
  enableMenuItems(w, {m.item}, false);
  w.rgbCheck->setChecked(false);
  showCoordinateLabels(w);
  enableMenuItems(w, {"Close1"}, false);
  resetInputBoxIfPending(w);
  if (acceptedBandFiles(w, m)) {
    w.*m.request = true;
    w.generateRgbCompositeTif(5);
  } else {
    Refuse(m.refusal);
  }
  enableMenuItems(w, {"Close1"});
}

}  // namespace

void TMainWindow::DarkAreaTechnique2Click(TObject*) {
  threeBandHaze(*this, &W::darkImageMode, true);
}

void TMainWindow::threeBandClick(TObject*) {
  hotThreeBandShown = true;
  hazeOptimizedTransformThreeBand();
}

void TMainWindow::sixBandClick(TObject*) { hazeOptimizedTransformSixBand(); }
void TMainWindow::sevenBandClick(TObject*) { hazeOptimizedTransformSevenBand(); }

void TMainWindow::EightBand1Click(TObject*) {
  hotEightBandShown = true;
  hazeOptimizedTransformEightBand();
}

void TMainWindow::hazeOptimizedTransformThreeBand() {
  threeBandHaze(*this, &W::hotThreeBandMode, false);
}
void TMainWindow::hazeOptimizedTransformSixBand() { multiBandHaze(*this, kSixBands); }
void TMainWindow::hazeOptimizedTransformSevenBand() { multiBandHaze(*this, kSevenBands); }
void TMainWindow::hazeOptimizedTransformEightBand() { multiBandHaze(*this, kEightBands); }
