// Display Files | Generate RGB Composite and its SPOT, ASTER, NAPP and
// GEOCOVER variants: each picks the composite engine by the file type of
// band slots 1 to 3 and passes its sensor's band type. Batch Process hands
// composites to the batch form.
#include <cstdint>
#include <string>

#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "composite/CompositeCommandSteps.h"
#include "display/DisplayCommandSteps.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/ImageForm3.h"
#include "display/RGBForm.h"
#include "batch/BatchForm.h"
#include "pansharpen/PanSharpenForm.h"
#include "platform/Clock.h"

namespace {

using Box = TimageProcessingInputBox;

// Shows the listed groups and hides none, so a group that is already visible stays so.
void showGroups(std::initializer_list<TGroupBox* Box::*> groups) {
  for (TGroupBox* Box::*group : groups) (imageProcessingInputBox->*group)->Show();
}

// The order matters: each window goes above the ones before it, which leaves RGBForm on top.
void windowsToFront() {
  for (TForm* window : {static_cast<TForm*>(ImageForm), static_cast<TForm*>(ImageForm2),
                        static_cast<TForm*>(ImageForm3), static_cast<TForm*>(RGBForm)})
    window->BringToFront();
}

// Flip and rotate then act on the RGB window.
void offerColourFlip(TMainWindow& w) {
  enableMenuItems(w, {"FlipImageNS1", "RotateImage180Degrees1"});
  w.colorImageShown = true;
}

// The end the sensor variants share: no comparison kept, windows to the
// front, the one-time menus off.
void finishSensorComposite(TMainWindow& w, const char* disabledItem) {
  // Runs after a refused composite as well as a finished one, because the callers do not pass on
  // the result.
  w.rgbComparisonKept = false;
  windowsToFront();
  enableMenuItems(w, {"Open1", disabledItem}, false);
  w.imageProcessingCheck->Hide();
  w.resamplingCheckBox->Hide();
}

// The GEOCOVER captions of the options dialog, or back to the ASTER and SPOT ones.
void captionForGeocover(bool geocover) {
  Box* box = imageProcessingInputBox;
  box->GroupBox7->setCaption(geocover ? "742 Band Adjust" : "ASTER Adjust");
  box->greenAdjust->setCaption(geocover ? "Red Adjust" : "Green Adjust");
  // Set to 25 in both directions, so a position the user chose before the composite does not come
  // back.
  box->blueValueTrackBar->setPosition(25);
  box->blueValue->setCaption(geocover ? "Ocean Cutoff" : "Blue Value");
  box->GroupBox8->setCaption(geocover ? "742 Band Adjust" : "SPOT Adjust");
  box->SPOTCheckBox->setCaption(geocover ? "742 Band Adjust" : "SPOT Check Box");
  // The list mixes track bars and labels, so each is cast to the base they share; the four
  // controls are off only while the GEOCOVER captions stand.
  for (TControl* control : {static_cast<TControl*>(box->SPOTBlueCutoffTrackBar),
                            static_cast<TControl*>(box->SPOTBlueCutoffAdjustTrackBar),
                            static_cast<TControl*>(box->SPOTGreenCutoffAdjustLabel),
                            static_cast<TControl*>(box->SPOTGreenCutoffLabel)})
    control->setEnabled(!geocover);
  box->ASTERAdjustCheckBox->setCaption(geocover ? "742 Band Adjust" : "ASTER Adjust Check Box");
  box->SPOTRedAdjustTrackBar->setPosition(geocover ? 8 : 0);
  box->SPOTGreenAdjustTrackBar->setPosition(geocover ? 8 : 0);
}

}  // namespace

bool dispatchCompositeByFileType(TMainWindow& w, int bandType) {
  const std::string* e = w.extensionSlots;
  // All three extensions must fall in the same group: .bmp, .jpg, .bmp goes to the BMP/JPEG
  // engine, while .tif, .tif, .bmp fits none and ends at the message.
  const auto all = [e](std::initializer_list<const char*> accepted) {
    return isOneOf(e[0], accepted) && isOneOf(e[1], accepted) && isOneOf(e[2], accepted);
  };
  if (all({".tif", ".TIF"})) return w.generateRgbCompositeTif(unsigned(bandType));
  if (all({".bmp", ".jpg"})) return w.generateRgbCompositeBmpJpg(bandType);
  if (all({".L1G"})) return w.generateRgbCompositeL1G(bandType);
  Refuse(
      "You have selected a file type that TESSAVIR does not recognize.  Please make sure you "
      "have selected the correct file type");
  return false;
}

void resetInputBoxIfPending(TMainWindow& w) {
  if (w.inputBoxResetPending) imageProcessingInputBox->resetChannelLevels();
  // Cleared here so that the reset happens once; channel levels set afterwards survive the next
  // composite unless the flag is raised again.
  w.inputBoxResetPending = false;
}

void showCoordinateLabels(TMainWindow& w) {
  for (TLabel* label : {w.latitudeCaption, w.longitudeCaption, w.latitudeDataLabel,
                        w.longitudeDataLabel, w.coordinateLabel})
    label->Show();
}

void TMainWindow::LandsatBandCombinationClick(TObject*) {
  showGroups({&Box::GroupBox2, &Box::GroupBox4});
  if (informationMessagesOn) ShowMessage("This utility wants bands input in this order: blue, green, red");
  // Read after the message box, so the time it stands open stays out of the logged figure.
  const int64_t start = processorClock();
  disableThreeBandMenus();
  showCoordinateLabels(*this);
  // Close1 is off while the composite is built and is enabled again near the end, whatever the
  // outcome.
  enableMenuItems(*this, {"Close1"}, false);
  resetInputBoxIfPending(*this);
  // Flip, rotate and SpectralZoom are offered only when the engine reports success; the steps
  // after this block run either way.
  if (dispatchCompositeByFileType(*this, 1)) {
    offerColourFlip(*this);
    enableMenuItems(*this, {"SpectralZoom"});
  }
  // A ticked box sets the flag, but an unticked one does not clear it; the sensor variants clear
  // it.
  if (RGBComparisonImageCheckBox->Checked()) rgbComparisonKept = true;
  windowsToFront();
  enableMenuItems(*this, {"Open1", "LandsatBandCombination"}, false);
  resamplingCheckBox->Hide();
  enableMenuItems(*this, {"Close1"});
  showCoordinateReadouts();
  logElapsedTime(*this, start);
}

void TMainWindow::SPOTBandCombinationClick(TObject*) {
  showGroups({&Box::GroupBox2, &Box::GroupBox4, &Box::GroupBox8});
  const int64_t start = processorClock();
  disableThreeBandMenus();
  showCoordinateLabels(*this);
  resetInputBoxIfPending(*this);
  // Band type 2 goes to the engine here, against 1 for Landsat, 3 for the shared ASTER and NAPP
  // path and 4 for GEOCOVER.
  if (dispatchCompositeByFileType(*this, 2)) offerColourFlip(*this);
  finishSensorComposite(*this, "SPOTBandCombination");
  logElapsedTime(*this, start);
}

// Leaves the option groups and the three-band menus to its callers, and logs its own elapsed time.
void TMainWindow::generateRgbCompositeByFileType() {
  const int64_t start = processorClock();
  showCoordinateLabels(*this);
  resetInputBoxIfPending(*this);
  if (dispatchCompositeByFileType(*this, 3)) offerColourFlip(*this);
  finishSensorComposite(*this, "ASTERBandCombination");
  logElapsedTime(*this, start);
}

void TMainWindow::ASTERBandCombinationClick(TObject*) {
  showGroups({&Box::GroupBox2, &Box::GroupBox4, &Box::GroupBox7});
  const int64_t start = processorClock();
  disableThreeBandMenus();
  generateRgbCompositeByFileType();
  logElapsedTime(*this, start);
}

void TMainWindow::GenerateRGBCompositefromNAPP1Click(TObject*) {
  showGroups({&Box::GroupBox2, &Box::GroupBox4, &Box::GroupBox7});
  const int64_t start = processorClock();
  generateRgbCompositeByFileType();
  disableThreeBandMenus();
  offerColourFlip(*this);
  logElapsedTime(*this, start);
}

void TMainWindow::Generate742Click(TObject*) {
  showGroups({&Box::GroupBox2, &Box::GroupBox4, &Box::GroupBox7, &Box::GroupBox8});
  if (informationMessagesOn)
    ShowMessage("This utility wants bands input in this order: Green (band2), NIR (band4), MIR (band7)");
  disableThreeBandMenus();
  generateGeocoverComposite();
  offerColourFlip(*this);
}

void TMainWindow::generateGeocoverComposite() {
  // Brackets the composite with the call at the end: the GEOCOVER captions and slider positions
  // stand while the engine works, then the ASTER and SPOT captions return.
  captionForGeocover(true);
  const int64_t start = processorClock();
  showCoordinateLabels(*this);
  resetInputBoxIfPending(*this);
  dispatchCompositeByFileType(*this, 4);
  finishSensorComposite(*this, "ASTERBandCombination");
  logElapsedTime(*this, start);
  captionForGeocover(false);
}

void TMainWindow::BatchProcessRGBTrueColorCompositeETM1Click(TObject*) {
  showGroups({&Box::GroupBox2, &Box::GroupBox4});
  disableThreeBandMenus();
  // Form11 is one shared object, so both mode flags are set each time, not left as its last use
  // had them.
  Form11->setRgbCompositeMode(true);
  Form11->setStandardFourFileMode(false);
  enableMenuItems(*this, {"BatchProcessRGBTrueColorCompositeETM1", "BatchProcessPanSharpenFiles1"},
                  false);
  Form11->AddFileButton->setEnabled(true);
  // Unticked as well as disabled, since disabling alone would leave an earlier tick in place.
  PanSharpenForm->panImageCheckBox->setChecked(false);
  PanSharpenForm->panImageCheckBox->setEnabled(false);
  // ShowModal returns only when the form closes, so the modes and controls have to be set before
  // it.
  Form11->ShowModal();
}
