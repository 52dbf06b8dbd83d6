// File | Close: the session reset. Every image window is emptied, the
// scratch files go, the arrays commands left in the session are freed, the
// forms go back to their start values and the command menus are disabled, so
// that File | Open starts a new session.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "session/AllocationManager.h"
#include "app/ExitForm.h"
#include "app/FileOpenTables.h"
#include "app/GapForm.h"
#include "app/ImageProcessingInputBox.h"
#include "app/ImageWindows.h"
#include "app/MainMenuTable.h"
#include "app/MainWindow.h"
#include "app/MenuGroups.h"
#include "app/MenuNames.h"
#include "app/ScratchFiles.h"
#include "classify/ClassificationInputForm.h"
#include "display/Band8Form.h"
#include "display/ColorPixelForm.h"
#include "display/ImageForm.h"
#include "display/ImageForm10.h"
#include "display/ImageForm2.h"
#include "display/ImageForm3.h"
#include "display/ImageForm4.h"
#include "geometry/RegistrationForm.h"
#include "display/ImageForm5.h"
#include "display/ImageForm6.h"
#include "display/RGBComparisonForm.h"
#include "display/RGBForm.h"
#include "display/ThumbnailForm.h"
#include "enhance/ColorBalanceForm.h"
#include "enhance/DataEntryForm.h"
#include "enhance/VegetationIndexInputForm.h"
#include "enhance/HistogramForm.h"
#include "enhance/XyScatterPlotForm.h"
#include "formats/l1g/L1GDataEntryForm.h"
#include "geometry/SubsetDataEntryForm.h"
#include "geometry/SubsetCoordinateReportForm.h"
#include "batch/BatchForm.h"
#include "pansharpen/PanSharpenForm.h"
#include "platform/MemoryStatus.h"
#include "radiometry/CalibrationDataInputForm.h"
#include "raster/tiff/GeotiffFileController.h"
#include "spectral/analyzer/SpectralAnalyzerForm.h"
#include "spectral/analyzer/SpectralCriteriaForm.h"
#include "spectral/points/BandDisplaySelectionForm.h"
#include "spectral/points/SpectralUnmixingForm.h"
#include "spectral/points/SpectralForm.h"

namespace {

// Frees an array the session holds, once: the pointer is cleared with the
// free, so a flag that names an array already freed frees nothing.
template <class Element>
void freeHeld(Element**& rows, int rowCount) {
  if (rows) releaseRows(rows, rowCount);
}

// What Close resets in each form besides emptying the image windows. A form
// gets one row; a form built later adds its own.
struct FormReset {
  const char* form;
  void (*reset)(TMainWindow& session);
};

const FormReset formResets[] = {
    {"ImageForm",
     [](TMainWindow&) {
       ImageForm->setCaption("Blue Band");
       ImageForm->clearMapCoordinates();
       ImageForm->setGcpPicking(false);
       ImageForm->setSpectralPickCount(0);
       ImageForm->setDemLoaded(false);
       ImageForm->setElevationFrom8Bit(false);
       // The subset inputs were the session's arrays, freed by now.
       ImageForm->forgetSubsetInputs();
     }},
    {"ImageForm2",
     [](TMainWindow&) {
       ImageForm2->setCaption("Green Band");
       ImageForm2->setGcpPicking(false);
       ImageForm2->setGcpPickState(0);
       ImageForm2->setZoomFactor(0);
       ImageForm2->setZoomedView(false);
     }},
    {"ImageForm3", [](TMainWindow&) { ImageForm3->setCaption("Red Band"); }},
    {"ImageForm4", [](TMainWindow&) { ImageForm4->setCaption("Panchromatic Image"); }},
    {"ImageForm5",
     [](TMainWindow&) {
       ImageForm5->setCaption("NIR");
       ImageForm5->setSpectralPickCount(0);
     }},
    {"ImageForm6", [](TMainWindow&) { ImageForm6->setCaption("Band 6 Form"); }},
    {"RGBForm",
     [](TMainWindow&) {
       RGBForm->Close();
       RGBForm->setCaption("RGB Form");
       RGBForm->clearMapCoordinates();
       RGBForm->setSpectralPickCount(0);
       RGBForm->colorBar->Hide();
       for (TLabel* label : RGBForm->legendLabels) label->Hide();
     }},
    {"colorPixelForm", [](TMainWindow&) { colorPixelForm->Hide(); }},
    {"Band8Form", [](TMainWindow&) { closeAndEmpty(Band8Form); }},
    {"L1GDataEntryForm", [](TMainWindow&) { L1GDataEntryForm->resetForNewSession(); }},
    {"Form10",
     [](TMainWindow& session) {
       Form10->resetForNewSession(session.resetSubsetCornersOnClose);
       session.resetSubsetCornersOnClose = true;
     }},
    {"Form11", [](TMainWindow&) { Form11->resetForNewSession(); }},
    {"Form20", [](TMainWindow&) { Form20->Close(); }},
    {"PanSharpenForm", [](TMainWindow&) { PanSharpenForm->resetForNewSession(); }},
    {"ColorBalanceForm", [](TMainWindow&) { ColorBalanceForm->resetForNewSession(); }},
    {"histogramForm",
     [](TMainWindow& session) {
       histogramForm->resetForNewSession(session.histogramOutputShown,
                                         session.histogramReferenceShown,
                                         session.histogramInputShown);
       session.histogramOutputShown = false;
       session.histogramReferenceShown = false;
       session.histogramInputShown = false;
     }},
    {"Form26", [](TMainWindow&) { Form26->resetForNewSession(); }},
    {"Form27", [](TMainWindow&) { Form27->resetForNewSession(); }},
    {"gapForm",
     [](TMainWindow&) {
       gapForm->setAccepted(true);
       gapForm->setThresholdDivisor(1.0f);
       gapForm->setSearchExtentsDivisor(1.0f);
     }},
    {"xyScatterPlotForm", [](TMainWindow&) { xyScatterPlotForm->resetForNewSession(); }},
    {"DataEntryForm", [](TMainWindow&) { DataEntryForm->resetForNewSession(); }},
    {"Form43", [](TMainWindow&) { Form43->resetForNewSession(); }},
    {"spectralCriteriaForm", [](TMainWindow&) { spectralCriteriaForm->resetForNewSession(); }},
    {"spectralForm", [](TMainWindow&) { spectralForm->resetForNewSession(); }},
    {"Form37", [](TMainWindow&) { Form37->resetForNewSession(); }},
    {"Form41", [](TMainWindow&) { Form41->resetForNewSession(); }},
    {"Form42", [](TMainWindow&) { Form42->Hide(); }},
    {"Form44", [](TMainWindow&) { Form44->resetForNewSession(); }},
};

// The image windows Close empties.
std::vector<TForm*> imageWindows() {
  return {ImageForm,  ImageForm2,  ImageForm3, ImageForm5,    ImageForm6,
          ImageForm4, ImageForm10, RGBForm,    thumbnailForm, Form44};
}

// Menu items the reset disables, beyond the band-count groups.
const MenuNames closeDisabledItems = {
    // Saving, closing and the commands of a session in progress.
    "jpg1", "bmp3", "jpg2", "bmp1", "png1", "png2", "jpg31", "bmp2", "GeoTiff1", "GeoTiff2",
    "GeoTiff3", "SRTMDTED1File1", "Close1", "ComputeRunningAverage1", "DrawBox1",
    // Display, subsets, resizing and decomposition.
    "DisplayOneFile", "DisplayOneColorCompositeImage1", "LandsatBandCombination",
    "SPOTBandCombination", "ASTERBandCombination", "NAPPBandCombination", "DisplayDT1DEMImage1",
    "SubsetThreeBands1", "SubsetFourBands1", "SubsetFiveBands1", "ResizeOneImage1",
    "ResizeThreeImages1", "ResizeFourImages1", "ComputeMaximumCommonExtents1",
    "DecomposeFourFileGEOEYEBundle1", "DecomposeEightFileGEOEYEBundle", "SaveAs8Bit1",
    "SaveAs16Bit2",
    // Processing commands.
    "GapFillETM1", "fourFiles", "FiveFiles1", "ENHG1", "computeNDVI", "ColorAdjust1",
    "HistogramMatch1", "HistogramStretch1", "HistogramEqualize1", "SubtractTwoBands", "BandRatio",
    "Classify1", "CalibrateImage1", "ASTERL1BTIR1", "ComputeASTERTOAReflectance1",
    "ComputeASTERTOARadiance1", "EightBand1", "FourSpectralBands1", "Four12BitBands1", "Rededge",
    "N12FileEuclideanDistance1",
    // The view of a shown result.
    "Normal1", "Flipped1", "ZoomOut", "ZoomIn1", "SpectralZoom", "FlipImageNS1", "RotateImage180Degrees1"};

// The batch commands and switches usable without a session.
const MenuNames closeEnabledItems = {
    "BatchProcessRGBTrueColorCompositeETM1", "BatchProcessPanSharpenFiles1",
    "BatchProcessFiveFiles1", "BatchProcessFiveFilesAJISANEAlgorithm1", "BatchProcess1",
    "BatchProcess2", "Saveas16Bit1"};

void resetMainWindowControls(TMainWindow& w) {
  for (TControl* readout : std::initializer_list<TControl*>{
           w.xPositionLabel, w.yPositionLabel, w.xPositionCaption, w.yPositionCaption,
           w.redPixelValueLabel, w.greenPixelValueLabel, w.bluePixelValueLabel, w.redPixelValue,
           w.greenPixelValue, w.bluePixelValue, w.latitudeCaption, w.longitudeCaption,
           w.coordinateLabel, w.RadioGroup1, w.LandsatRadioButton, w.UTMRadioButton,
           w.ZoomFactorTag, w.zoomFactorValue, w.generateBandImages})
    readout->Hide();
  w.rgbDisplayCheckBox->setChecked(true);
  w.rgbDisplayCheckBox->Hide();
  w.grayscaleCheck->setChecked(false);
  w.grayscaleCheck->Hide();
  w.rgbCheck->Hide();
  w.RGBComparisonImageCheckBox->setChecked(false);
  w.RGBComparisonImageCheckBox->Hide();
  w.reverseBandOrder->setChecked(false);
  w.reverseBandOrder->Hide();
  w.resamplingCheckBox->setChecked(false);
  w.resamplingCheckBox->setEnabled(false);
  w.resamplingCheckBox->Hide();
  // Image processing stays offered, unchecked, for the next session.
  w.imageProcessingCheck->setChecked(false);
  w.imageProcessingCheck->setEnabled(true);
  w.imageProcessingCheck->Show();
  // The coordinate values are blanked but stay in place for the next image.
  w.latitudeDataLabel->setCaption("");
  w.longitudeDataLabel->setCaption("");
  w.latitudeDataLabel->Show();
  w.longitudeDataLabel->Show();
  w.redPixelValueLabel->setCaption("Red Value");
  // The readouts' values of the closed image are not the next one's.
  w.xPositionLabel->setCaption("");
  w.yPositionLabel->setCaption("");
  for (TLabel* value : {w.redPixelValue, w.greenPixelValue, w.bluePixelValue}) value->setCaption("123");
  w.zoomFactorValue->setCaption("0");
  w.setCursor(crDefault);
}

void resetImageProcessingOptions() {
  TimageProcessingInputBox* options = imageProcessingInputBox;
  if (!options->saveSettingsCheckbox->Checked()) options->resetAllDefaults();
  // Applied whatever "Save Settings Between Runs" says.
  options->lowerCutoffTrackBar->setPosition(1);
  options->removeHighlightsCheckBox->setChecked(true);
  for (TControl* xiong : std::initializer_list<TControl*>{
           options->xiongTrackBar, options->xiongScaleFactorLabel, options->xiongScaleFactorValue})
    xiong->Hide();
  options->intensityArrayComboBox->setText("0");
}

void hideImageProcessingGroups() {
  TimageProcessingInputBox* options = imageProcessingInputBox;
  for (TGroupBox* group :
       {options->GroupBox1, options->GroupBox2, options->GroupBox3, options->GroupBox4,
        options->GroupBox6, options->GroupBox7, options->GroupBox8})
    group->Hide();
}

// The 8-bit bands the point-spectrum form was armed with: the session's slots
// hold them (a band may fill two slots), the form only points at them.
void freePointSpectrumBands(TMainWindow& w) {
  std::set<unsigned char**> bands;
  for (int k = 1; k <= 9; ++k)
    if (unsigned char** band = spectralForm->byteBand(k)) bands.insert(band);
  if (bands.empty()) return;
  for (unsigned char** TMainWindow::*slot :
       {&TMainWindow::bandSlot1Bytes, &TMainWindow::bandSlot2Bytes, &TMainWindow::bandSlot3Bytes,
        &TMainWindow::bandSlot4Bytes, &TMainWindow::bandSlot5Bytes, &TMainWindow::bandSlot6Bytes,
        &TMainWindow::bandSlot7Bytes, &TMainWindow::bandSlot8Bytes, &TMainWindow::bandSlot9Bytes,
        &TMainWindow::bandSlot10Bytes})
    if (bands.count(w.*slot)) w.*slot = nullptr;
  for (unsigned char** band : bands) AllocationManager().freeByteRows(band, 0);
}

// Arrays that commands left for a later save or display, each freed with its own rows.
void freeHeldArrays(TMainWindow& w) {
  if (w.plotWindowShown) freePointSpectrumBands(w);
  if (w.threeBandSubsetActive || w.fourBandSubsetActive || w.fourBandSubsetLoaded ||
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
  if (w.threeBandSubsetActive && w.dataBitDepth > 8) {
    freeHeld(w.bandSlot2Words, w.bandSlot2Rows);
    freeHeld(w.bandSlot3Words, w.bandSlot3Rows);
  }
  w.threeBandSubsetActive = w.fourBandSubsetActive = false;
  w.fiveBandSubsetActive = w.sixBandSubsetActive = false;
  // The haze-corrected 16-bit bands a three-band HOT run keeps for the
  // subset save (band 1's go with the slot-1 words below).
  if (w.hotThreeBandShown && w.dataBitDepth > 8) {
    freeHeld(w.bandSlot2Words, w.bandSlot1Rows);
    freeHeld(w.bandSlot3Words, w.bandSlot1Rows);
  }

  if (w.floatElevationShown) {
    if (geotiffFileController) {
      freeHeld(geotiffFileController->elevationArray, w.currentRows);
      delete geotiffFileController;
      geotiffFileController = nullptr;
    }
    w.floatElevationShown = false;
  }
  w.floatBand = nullptr;
  w.elevationValues = nullptr;
  if (w.demElevations) AllocationManager().freeInt32Rows(w.demElevations, w.demRows);
  w.demElevations = nullptr;
  w.demRows = w.demColumns = 0;
  if (w.tiePointsHeld) {
    delete[] w.tiePoints;
    w.tiePoints = nullptr;
    w.tiePointsHeld = false;
  }
  w.tiePointCount = 0;
  if (w.modelTransformationHeld) {
    delete[] w.modelTransformation;
    w.modelTransformation = nullptr;
    w.modelTransformationHeld = false;
  }

  // 16-bit arrays: the image window's subset copies (also after a picture
  // save of the subset forgot its size) and the slot words.
  ImageForm->freeSubset16Band1();
  ImageForm->freeSubset16Band3();
  ImageForm->freeSubset16Band2();
  const bool slot1Released =
      (w.ownsSlot1Words && w.dataBitDepth > 8) || w.demWordsHeld ||
      (w.panSharpenArraysHeld && (w.dataBitDepth > 8 || w.bitsPerSample == 8));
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
  w.ownsSlot1Words = true;
  w.panSharpenArraysHeld = false;
  w.demWordsHeld = false;
  w.dataBitDepth = 0;

  // The class planes of a shown classification, whichever of its
  // highlight and outline items the user has used since.
  bool classPlanesHeld = false;
  for (TMenuItem* item : {RGBForm->HighlightSelectedPixels1, RGBForm->unHighlight, RGBForm->Outline2,
                          RGBForm->UnOutline1, RGBForm->OutlineAllRegions1}) {
    classPlanesHeld = classPlanesHeld || item->Enabled();
    item->setEnabled(false);
  }
  if (classPlanesHeld) {
    freeHeld(w.bandSlot1Bytes, w.bandSlot1Rows);
    freeHeld(w.bandSlot2Bytes, w.bandSlot2Rows);
    freeHeld(w.bandSlot3Bytes, w.bandSlot3Rows);
  }

  if (slot1Released) w.bandSlot1Rows = 0;

  if (w.rgbGeoTiffSaved) {
    delete[] w.geoKeyBuffer;
    w.geoKeyBuffer = nullptr;
    w.geoKeyBufferSize = 0;
    w.rgbGeoTiffSaved = false;
  }
}

void clearSessionFlags(TMainWindow& w) {
  w.inMemoryPixelLimit = 1;
  for (bool& shown : w.imageFormShown) shown = false;
  w.use8BitDisplayBitmaps = false;
  w.darkImageMode = false;
  w.colorCoverageRequested = false;
  w.l1gMetadataOk = true;
  w.freeGeoKeysAfterWrite = true;
  w.keepBoth8And16Bit = false;
  w.decomposeAs8Bit = true;
  w.geocoverBandsShown = false;
  w.fourBandResizeShown = false;
  w.tileWidth = 0;
  w.panSizedResultShown = false;
  // A pan-window result not saved as GeoTIFF must not be what the next
  // session's grayscale saves write in place of its own picture.
  w.grayscaleResultWindow = 1;
  w.batchSubsetSelected = false;
  w.largeFileOpened = false;
  w.zoomFactor = 0;
  w.zoomFirstStep = true;
  w.spectralZoomMode = 0;
  w.zoomPointPicked = false;
  w.zoomSourceIsRgb = true;
  w.zoomSourceForm = 1;
  w.zoomImageClicked = false;
  for (bool* flag :
       {&w.panResultDoubled,    &w.panResultQuadrupled,     &w.panResultTripled,
        &w.panResultSextupled,  &w.threeBandSubsetPending,  &w.calibrateWorldView2,
        &w.calibrateEo1Ali,     &w.fourBandSubsetLoaded,    &w.resizeResultShown,
        &w.oneBandSubsetActive, &w.registrationResultShown, &w.vegetationIndexSizePending,
        &w.geocoverDecomposed,  &w.plotWindowShown,         &w.hotSevenBandShown,
        &w.hotSixBandShown,     &w.fourierRowTrimmed,       &w.fourierColumnTrimmed,
        &w.unmixingResultShown, &w.spectralResultShown,     &w.gcpRegistrationResultShown,
        &w.batchSubsetRunning,  &w.hotThreeBandShown,       &w.hotEightBandShown,
        &w.pan16BitResultHeld,  &w.sixBandSubsetPending})
    *flag = false;
}

// The item's state in the menu's design.
bool enabledAtStart(const char* name) {
  for (std::size_t i = 0; i < mainMenuRowCount; ++i)
    if (std::strcmp(mainMenuRows[i].name, name) == 0) return mainMenuRows[i].enabled;
  return false;
}

// Whatever File | Open may have enabled, and every submenu, as at start-up:
// the next session is offered what a first session of its file count is,
// not what the closed session's count offered. Submenus go last, children
// before parents, since enabling an item enables the submenus above it.
void restoreOpenedMenusToStart(TMainWindow& w) {
  MenuNames opened =
      joinMenuNames({&openImageFileItems, &gray16BitItems, &gray8BitItems, &hdfItems,
                     &spectralLibraryItems, &oneFileGroup, &oneBandGroup, &twoBandGroup,
                     &threeBandGroup, &fourBandGroup, &fiveBandGroup, &sixBandGroup,
                     &sevenBandGroup, &eightBandGroup, &nineBandGroup, &twelveBandGroup});
  for (const TiffLayoutRule& rule : tiffLayoutRules()) opened = joinMenuNames({&opened, &rule.on});
  for (const OpenCountStep& step : openCountSteps())
    opened = joinMenuNames({&opened, &step.enabled});
  for (const char* name : opened) w.findMenuItem(name)->setEnabled(enabledAtStart(name));
  for (std::size_t i = mainMenuRowCount; i-- > 0;)
    if (mainMenuRows[i].submenu) w.findMenuItem(mainMenuRows[i].name)->setEnabled(mainMenuRows[i].enabled);
}

// The closed session's files are no longer the session's: no command of the
// next session may find them in a slot it has not filled.
void forgetSessionFiles(TMainWindow& w) {
  for (int k = 0; k < Session::slotCount; ++k) {
    w.fileNameSlots[k].clear();
    w.extensionSlots[k].clear();
  }
}

}  // namespace

void TMainWindow::Close1Click(TObject*) {
  // The next image opens at its upper-left corner.
  for (TForm* window : imageWindows()) {
    closeAndEmpty(window);
    window->HorzScrollBar()->setPosition(0);
    window->VertScrollBar()->setPosition(0);
  }
  deleteProgramScratchFiles();

  setMenuItemsEnabled(this, closeDisabledItems, false);
  if (!rgbComparisonKept) setMenuItemsEnabled(this, {"CloseRGBComparisonFormandReset1"}, false);
  resetMainWindowControls(*this);
  resetImageProcessingOptions();

  // Reported before anything is freed: the memory of the session being closed.
  Memo1->Lines->Add("Free memory is: " + std::to_string(readMemoryStatus().availPhys));
  // The registered 16-bit pair has one owner, which frees it and clears the session's pointers.
  Form31->releaseBands();
  freeHeldArrays(*this);

  for (const FormReset& form : formResets) form.reset(*this);
  closeBandWindows();
  hideImageProcessingGroups();

  disableOneBandMenus();
  disableTwoBandMenus();
  disableThreeBandMenus();
  disableFourBandMenus();
  disableFiveBandMenus();
  disableSixBandMenus();
  disableSevenBandMenus();
  disableEightBandMenus();
  disableNineBandMenus();
  disableTwelveBandMenus();
  setMenuItemsEnabled(this, closeEnabledItems, true);
  setMenuItemsEnabled(this, {"Open1"}, true);
  restoreOpenedMenusToStart(*this);
  forgetSessionFiles(*this);

  clearSessionFlags(*this);
  fileCounterTextBox->setCaption("0");
  fileCounter = -1;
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
