// The four- and five-band spectral analyzer's run: SPOT and NAIP 8-bit band
// files, Parrot Sequoia and RedEdge 16-bit camera bands.
#include <optional>
#include <string>
#include <vector>

#include "app/CommandRun.h"
#include "app/GapForm.h"
#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "raster/tiff/GeotiffFileController.h"
#include "spectral/analyzer/AnalyzerModes.h"
#include "spectral/analyzer/AnalyzerRun.h"
#include "spectral/analyzer/SpectralCriteriaForm.h"

using analyzer::FourBandMode;
using analyzer::RunData;

namespace {

const std::vector<int> fourLabels = {1, 2, 3, 4};

void setUpForms(const FourBandMode& m) {
  if (m.spotParameters) applyControlSettings(gapForm, analyzer::spotParameterSettings(m.analysisType != 8));
  if (m.sixteenBit && spectralCriteriaForm->CheckBox6->Checked()) return;
  analyzer::refreshCriteriaLabels(fourLabels);
  applyControlSettings(spectralCriteriaForm, analyzer::fourBandCriteriaSettings(m));
}

bool formStage(const FourBandMode& m) {
  if (spectralCriteriaForm->ShowModal() != mrOk) return false;
  if (spectralCriteriaForm->TwoSpectraCheckBox->Checked()) spectralCriteriaForm->TwoSpectraCheckBox->setEnabled(false);
  if (m.analysisType == 9) applyControlSettings(gapForm, analyzer::hiddenDateControls());
  return gapForm->getAccepted() && spectralCriteriaForm->getAccepted();
}

bool checkInput(TMainWindow& w, const FourBandMode& m, RunData& run) {
  for (int slot = 0; slot < 4; ++slot)
    if (w.extensionSlots[slot] != ".tif" && w.extensionSlots[slot] != ".TIF") {
      Refuse(
          "Your input file type is incompatible with your menu selection (i.e. you input a 16-bit data file).  "
          "Please check your data");
      return false;
    }
  std::vector<std::string> files(w.fileNameSlots, w.fileNameSlots + 4);
  if (!analyzer::probeInputFiles(w, files, false, 1)) {
    Refuse("Incompatible file type");
    return false;
  }
  run.controller = geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
  if (m.sixteenBit) w.fileVerificationOff = true;
  if (!w.verifyFileSizes4(w.fileNameSlots[0], w.fileNameSlots[1], w.fileNameSlots[2], w.fileNameSlots[3]) &&
      !w.fileVerificationOff) {
    Refuse("One or more of your files appears to be inconsistent");
    return false;
  }
  w.turnFileVerificationOn();
  w.Memo1->Lines->Add(w.fileNameSlots[0]);
  return true;
}

// Band 1, logged and drawn as the window's band image.
bool loadBand1(TMainWindow& w, const FourBandMode& m, RunData& run) {
  if (!(m.sixteenBit ? analyzer::loadSlot1With8BitView(w) : analyzer::loadSlot(w, 1))) return false;
  w.Memo1->Lines->Add(w.fileNameSlots[0]);
  run.runBandBytes[1] = w.bandSlot1Bytes = analyzer::controllerBand(1);
  if (!run.runBandBytes[1]) return false;
  CREATE_BMP_IMAGE drawer;
  drawer.writeGray8ToForm44Image3(run.runBandBytes[1], w.bandSlot1Rows, w.bandSlot1Columns);
  return true;
}

bool loadBandsOf(TMainWindow& w, const FourBandMode& m, RunData& run) {
  if (m.sixteenBit) {
    // The fifth RedEdge file's size goes to slot 6.
    const int files = m.fiveBands ? 5 : 4;
    for (int file = 2; file <= files; ++file) {
      w.probeTiffSize(w.fileNameSlots[file - 1]);
      analyzer::slotRows(w, analyzer::slotOfFile(file)) = w.currentRows;
      analyzer::slotColumns(w, analyzer::slotOfFile(file)) = w.currentColumns;
    }
    return loadBand1(w, m, run);
  }
  if (!loadBand1(w, m, run)) return false;
  for (int slot : {2, 3}) {
    if (!analyzer::loadSlot(w, slot)) return false;
    w.Memo1->Lines->Add(w.fileNameSlots[slot - 1]);
    run.runBandBytes[slot] = analyzer::controllerBand(slot);
  }
  w.fileNameSlots[4] = w.fileNameSlots[3];
  if (!analyzer::loadSlot(w, 5)) return false;
  run.runBandBytes[4] = analyzer::controllerBand(5);
  return true;
}

// The bands, or a word on why not when the readers said none.
bool loadBands(TMainWindow& w, const FourBandMode& m, RunData& run) {
  return readOrSay([&] { return loadBandsOf(w, m, run); }, m.sixteenBit ? notSixteenBitInput : notTiffOrL1gInput);
}

void restoreForms() {
  const bool retainCriteria = spectralCriteriaForm->CheckBox6->Checked();
  if (!retainCriteria) analyzer::refreshCriteriaLabels(fourLabels);
  restoreStartControls(spectralCriteriaForm, analyzer::fourBandCriteriaRestoreControls(), !retainCriteria);
  restoreStartControls(gapForm, analyzer::fourBandParameterRestoreControls(), !gapForm->retainsSettings());
  gapForm->Button2->Show();
}

}  // namespace

void TMainWindow::fourBandSpectralAnalyzer(int analysisType) {
  spectralResultShown = true;
  const FourBandMode* mode = analyzer::findFourBandMode(analysisType);
  disableFourBandMenus();
  disableSixBandMenus();
  analyzer::showReadouts(*this);
  gapForm->Button2->Hide();
  // This engine shows no Cancel on the parameter form: a flag an earlier
  // command left must not decide this run.
  gapForm->setAccepted(true);
  spectralCriteriaForm->setAccepted(true);
  if (mode) setUpForms(*mode);

  // The camera bands' point spectra leave the names moved for their form,
  // which reads them so again after this run.
  std::optional<analyzer::SlotNamesKept> movedNames;
  if (namesPastPanSlot) {
    movedNames.emplace(*this);
    analyzer::namesInOpenOrder(*this);
  }
  RunData run;
  run.analysisType = analysisType;
  if (mode && formStage(*mode) && checkInput(*this, *mode, run) && loadBands(*this, *mode, run)) {
    run.rows = bandSlot1Rows;
    run.columns = bandSlot1Columns;
    // Every input band's size, the fifth RedEdge band's included.
    std::vector<int> slots = {1, 2, 3, 5};
    if (mode->fiveBands) slots.push_back(6);
    if (analyzer::equalSizes(*this, slots)) {
      grayscaleCheck->setChecked(false);
      analyzer::runFourBandStage(*this, *mode, run);
    } else {
      Refuse("Row and column counts for all input files must be equal");
    }
  }
  // A form cancelled anywhere in the run (a calibration's window closed too)
  // stopped it there.
  if (!gapForm->getAccepted() || !spectralCriteriaForm->getAccepted()) EndCommandEarly();
  analyzer::releaseRun(*this, run);
  restoreForms();
}
