// File | Close: the session reset. The scratch files go, the arrays
// commands left in the session are freed, and the session and every window
// go back to what a fresh start shows, but for what is kept on purpose, so
// that File | Open starts a new session as the program started one.
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "app/GapForm.h"
#include "app/ImageProcessingInputBox.h"
#include "app/ImageWindows.h"
#include "app/MainWindow.h"
#include "app/MenuNames.h"
#include "app/ScratchFiles.h"
#include "batch/BatchForm.h"
#include "classify/ClassificationInputForm.h"
#include "display/ImageForm.h"
#include "display/ImageForm10.h"
#include "display/ImageForm2.h"
#include "display/ImageForm3.h"
#include "display/ImageForm4.h"
#include "display/ImageForm5.h"
#include "display/ImageForm6.h"
#include "display/PictureTurns.h"
#include "display/RGBComparisonForm.h"
#include "display/RGBForm.h"
#include "display/ThumbnailForm.h"
#include "enhance/BandRatioForm.h"
#include "enhance/ColorBalanceForm.h"
#include "enhance/GammaForm.h"
#include "enhance/HistogramForm.h"
#include "enhance/HistogramScaleFactorForm.h"
#include "fourier/FftScaleFactorForm.h"
#include "fourier/PsfParametersForm.h"
#include "geometry/RegistrationForm.h"
#include "geometry/SubsetDataEntryForm.h"
#include "platform/MemoryStatus.h"
#include "raster/tiff/GeotiffFileController.h"
#include "session/AllocationManager.h"
#include "spectral/analyzer/SpectralAnalyzerForm.h"
#include "spectral/analyzer/SequoiaInputForm.h"
#include "spectral/analyzer/SpectralCriteriaForm.h"
#include "spectral/points/BandDisplaySelectionForm.h"
#include "spectral/points/SpectralForm.h"
#include "spectral/points/SpectralUnmixingForm.h"

namespace {

// Frees an array the session holds, once: the pointer is cleared with the
// free, so a flag that names an array already freed frees nothing.
template <class Element>
void freeHeld(Element**& rows, int rowCount) {
  if (rows) releaseRows(rows, rowCount);
}

// What Close resets inside the forms beyond what they show, once they show
// it again as at start (TForm::restoreStart): picks, modes, accepted flags
// and stored choices, and the arrays some of them hold.
struct FormReset {
  const char* form;
  void (*reset)();
};

const FormReset formResets[] = {
    {"imageProcessingInputBox", [] { imageProcessingInputBox->resetModes(); }},
    {"ImageForm2", [] { ImageForm2->resetToStartValues(); }},
    {"ImageForm5", [] { ImageForm5->resetToStartValues(); }},
    {"RGBForm", [] { RGBForm->resetToStartValues(); }},
    {"Form10", [] { Form10->resetToStartValues(); }},
    {"Form11", [] { Form11->resetForNewSession(); }},
    {"ColorBalanceForm", [] { ColorBalanceForm->resetForNewSession(); }},
    {"histogramForm", [] { histogramForm->forgetHistograms(); }},
    {"Form26", [] { Form26->resetForNewSession(); }},
    {"gapForm", [] { gapForm->startNewSession(); }},
    {"spectralCriteriaForm", [] { spectralCriteriaForm->setAccepted(true); }},
    {"spectralForm", [] { spectralForm->resetForNewSession(); }},
    {"Form37", [] { Form37->resetForNewSession(); }},
    {"Form44", [] { Form44->resetToStartValues(); }},
    {"bandRatioForm", [] { bandRatioForm->resetForNewSession(); }},
    {"gammaForm", [] { gammaForm->resetForNewSession(); }},
};

// The image windows Close empties.
std::vector<TForm*> imageWindows() {
  return {ImageForm,  ImageForm2,  ImageForm3, ImageForm5,    ImageForm6,
          ImageForm4, ImageForm10, RGBForm,    thumbnailForm, Form44};
}

// The controls whose values Close keeps on purpose: the log and the System
// switches' labels; the options dialog's settings while "Save Settings
// Between Runs" is ticked, but for the lower cutoff, the highlight removal
// and the intensity array, which go back regardless; the gap data form's
// values while it retains them (TgapForm::retainsSettings) and the spectral
// criteria's while their "Retain settings" is ticked; the Fourier
// parameters and the histogram scale factor, which hold for the whole run;
// the end members typed for unmixing; the subset corners a subset command
// asked to keep for one Close.
std::set<const TControl*> keptValues(const TForm* form, const TMainWindow& w) {
  std::set<const TControl*> kept;
  auto keepAll = [&kept, form] {
    for (TComponent* component : form->Components())
      if (auto* control = dynamic_cast<TControl*>(component)) kept.insert(control);
  };
  if (form == &w) kept = {w.Memo1, w.systemLabel1, w.systemLabel2};
  TimageProcessingInputBox* options = imageProcessingInputBox;
  if (form == options && options->saveSettingsCheckbox->Checked()) {
    keepAll();
    for (const TControl* reset : std::initializer_list<const TControl*>{
             options->lowerCutoffTrackBar, options->removeHighlightsCheckBox, options->intensityArrayComboBox})
      kept.erase(reset);
  }
  if ((form == gapForm && gapForm->retainsSettings()) ||
      (form == spectralCriteriaForm && spectralCriteriaForm->CheckBox6->Checked()) || form == Form39 ||
      form == Form40 || form == Form48 || form == Form41)
    keepAll();
  // The camera calibration is the user's for the whole run. The criteria
  // bars stay where the user or a spectrum put them, with their labels,
  // for the next session's analyzer.
  if (form == Form52) keepAll();
  if (form == spectralCriteriaForm)
    for (int band = 0; band < 9; ++band)
      kept.insert({spectralCriteriaForm->bandTrackBars[band], spectralCriteriaForm->bandValueLabels[band]});
  if (form == Form10 && !w.resetSubsetCornersOnClose)
    kept = {Form10->ulX, Form10->ulY, Form10->lrX, Form10->lrY, Form10->UL_CORNER_MAPX_Data,
            Form10->UL_CORNER_MAPY_Data, Form10->LR_CORNER_MAPX_Data, Form10->LR_CORNER_MAPY_Data};
  return kept;
}

// The 8-bit bands the point-spectrum form was armed with: the session's slots
// hold them (a band may fill two slots), the form only points at them.
void freePointSpectrumBands(TMainWindow& w) {
  std::set<unsigned char**> bands;
  for (int k = 1; k <= 9; ++k)
    if (unsigned char** band = spectralForm->byteBand(k)) bands.insert(band);
  if (bands.empty()) return;
  for (unsigned char** SessionState::*slot : slotByteArrays)
    if (bands.count(w.*slot)) w.*slot = nullptr;
  for (unsigned char** band : bands) AllocationManager().freeByteRows(band, 0);
}

// Arrays that commands left for a later save or display, each freed with
// its own rows; the session's pointers and flags go back to their start
// values afterwards.
void freeHeldArrays(TMainWindow& w) {
  if (w.plotWindowShown) freePointSpectrumBands(w);
  if (w.threeBandSubsetShown || w.fourBandSubsetActive || w.fourBandSubsetLoaded ||
      w.fiveBandSubsetActive || w.sixBandSubsetActive) {
    freeHeld(w.bandSlot2Bytes, w.bandSlot2Rows);
    freeHeld(w.bandSlot3Bytes, w.bandSlot3Rows);
  }
  if (w.fourBandSubsetActive || w.fiveBandSubsetActive || w.sixBandSubsetActive)
    freeHeld(w.bandSlot4Bytes, w.bandSlot4Rows);
  // A four-band subset of one size holds its fourth band in slot 5.
  if (w.fiveBandSubsetActive || w.sixBandSubsetActive || w.fourBandSubsetLoaded)
    freeHeld(w.bandSlot5Bytes, w.bandSlot5Rows);
  if (w.sixBandSubsetActive) {
    freeHeld(w.bandSlot6Bytes, w.bandSlot6Rows);
    // The first scene's band, which the box was still to cut.
    freeHeld(w.bandSlot1Bytes, w.bandSlot1Rows);
  }
  // A 16-bit subset still waiting for its box holds its other bands' words.
  if (w.threeBandSubsetShown && w.dataBitDepth > 8) {
    freeHeld(w.bandSlot2Words, w.bandSlot2Rows);
    freeHeld(w.bandSlot3Words, w.bandSlot3Rows);
  }

  if (w.floatElevationShown && geotiffFileController) {
    freeHeld(geotiffFileController->elevationArray, w.currentRows);
    delete geotiffFileController;
    geotiffFileController = nullptr;
  }
  if (w.demElevations) AllocationManager().freeInt32Rows(w.demElevations, w.demRows);

  if ((w.ownsSlot1Words && w.dataBitDepth > 8) || w.demWordsHeld)
    freeHeld(w.bandSlot1Words, w.bandSlot1Rows);
  if (w.panSharpenArraysHeld && w.dataBitDepth > 8) {
    freeHeld(w.bandSlot1Words, w.bandSlot1Rows);
    freeHeld(w.bandSlot2Words, w.bandSlot2Rows);
    freeHeld(w.bandSlot3Words, w.bandSlot3Rows);
    freeHeld(w.bandSlot4Words, w.bandSlot4Rows);
  }
  if (w.panSharpenArraysHeld && w.bitsPerSample == 8) {
    freeHeld(w.bandSlot1Bytes, w.bandSlot1Rows);
    freeHeld(w.bandSlot2Bytes, w.bandSlot2Rows);
    freeHeld(w.bandSlot3Bytes, w.bandSlot3Rows);
    freeHeld(w.bandSlot4Bytes, w.bandSlot4Rows);
  }

  // The class planes of a shown classification, whichever of its
  // highlight and outline items the user has used since.
  bool classPlanesHeld = false;
  for (TMenuItem* item : {RGBForm->HighlightSelectedPixels1, RGBForm->unHighlight, RGBForm->Outline2,
                          RGBForm->UnOutline1, RGBForm->OutlineAllRegions1})
    classPlanesHeld = classPlanesHeld || item->Enabled();
  if (classPlanesHeld) {
    freeHeld(w.bandSlot1Bytes, w.bandSlot1Rows);
    freeHeld(w.bandSlot2Bytes, w.bandSlot2Rows);
    freeHeld(w.bandSlot3Bytes, w.bandSlot3Rows);
  }

  // Any band a slot still holds is the closed session's too (a 16-bit set
  // loaded for point spectra that were never computed, say).
  w.releaseSlotArrays();
}

}  // namespace

void TMainWindow::Close1Click(TObject*) {
  for (TForm* window : imageWindows()) closeAndEmpty(window);
  forgetPictureTurns();
  deleteProgramScratchFiles();
  // Reported before anything is freed: the memory of the session being closed.
  Memo1->Lines->Add("Free memory is: " + std::to_string(readMemoryStatus().availPhys));
  // The registered 16-bit pair has one owner, which frees it and clears the session's pointers.
  Form31->releaseBands();
  // The band window frees its own 16-bit subset copies and lets go of the
  // commands' subset inputs before the session frees what it holds.
  ImageForm->resetToStartValues();
  freeHeldArrays(*this);

  // A comparison image kept with "Maintain RGB Comparison Image" stays on
  // screen, and so does the command that closes it.
  const bool comparisonKept = rgbComparisonKept && RGBComparisonForm->Visible();
  for (TForm* form : Application->forms())
    if (form != RGBComparisonForm || !comparisonKept) form->restoreStart(keptValues(form, *this));
  for (const FormReset& form : formResets) form.reset();
  // The save dialogs offer no name or file type of the closed session.
  for (TSaveDialog* dialog : {SaveDialog1, Form11->SaveDialog1}) {
    dialog->FileName.clear();
    dialog->Files()->Clear();
    dialog->FilterIndex = 1;
  }
  resetToStartValues();
  rgbComparisonKept = comparisonKept;
  if (comparisonKept) setMenuItemsEnabled(this, {"CloseRGBComparisonFormandReset1"}, true);
  setCursor(crDefault);
}

void TMainWindow::CloseRGBComparisonFormandReset1Click(TObject*) {
  closeAndEmpty(RGBComparisonForm);
}

void TMainWindow::closeBandWindows() {
  for (TForm* window : std::initializer_list<TForm*>{ImageForm, ImageForm2, ImageForm3, ImageForm4})
    window->Close();
  if (!imageProcessingInputBox->saveSettingsCheckbox->Checked())
    imageProcessingInputBox->resetAllDefaults();
  setCursor(crDefault);
}
