/*
 * Holds the steps that pan-sharpening commands share around their own arithmetic: releasing four
 * bands, copying out their sizes, stretching the colours, preparing the dialogs and asking for a
 * factor. A BandSet keeps the colour planes in slots 0 to 2 and the pan plane in slot 3, as byte
 * rows or word rows. The helpers read and change global forms and main-window flags, so those
 * forms must exist first. When elinRefused returns true it has already released the bands, and the
 * caller has to stop there.
 */
#include "pansharpen/PanSharpenCommandFrame.h"

#include "app/GapForm.h"
#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "enhance/Form43.h"
#include "imageops/GraphicsProcessor.h"
#include "pansharpen/PanSharpenForm.h"
#include "pansharpen/RatioRules.h"
#include "session/AllocationManager.h"

const std::vector<ControlSetting> processingDefaults = {
    {.control = "sharpnessCheckBox", .checked = false},
    {.control = "contrastAdjustCheckBox", .checked = false},
    {.control = "sharpnessTrackBar", .position = 150},
    {.control = "contrastAdjustTrackBar", .position = 980},
    {.control = "enablePostCheckBox", .checked = false},
    {.control = "postRedTrackBar", .position = 0},
    {.control = "postGreenTrackBar", .position = 0},
    {.control = "postBlueTrackBar", .position = 0},
};

// Rows go back with the count stored for their slot, so that count must still match the
// allocation. Clearing both pointers makes a second call harmless.
void BandSet::release() {
  for (int k = 0; k < 4; ++k) {
    if (bytes[k]) releaseRows(bytes[k], rows[k]);
    if (words[k]) releaseRows(words[k], rows[k]);
    bytes[k] = nullptr;
    words[k] = nullptr;
  }
}

BandSetSizes sizesOf(const BandSet& b) {
  BandSetSizes s;
  for (int k = 0; k < 3; ++k) {
    s.rows[k] = b.rows[k];
    s.columns[k] = b.columns[k];
  }
  s.panRows = b.rows[3];
  s.panColumns = b.columns[3];
  return s;
}

// At most one flag ends up set: 3 sets only the 3X flag, and 5 clears all four.
void recordPanRatio(TMainWindow& w, int ratio) {
  w.setPanRatio2X(ratio == 2);
  w.setPanRatio3X(ratio == 3);
  w.setPanRatio4X(ratio == 4);
  w.setPanRatio6X(ratio == 6);
}

void stretchColourBands(BandSet& bands) {
  if (!imageProcessingInputBox->HistogramStretchCheckBox->Checked()) return;
  auto* processor = new graphicsProcessor;
  // Each slot takes the pointer the stretch returns, so a band pointer copied before this call
  // should not be used after it.
  for (int k = 0; k < 3; ++k)
    bands.bytes[k] = processor->linearStretch8(bands.bytes[k], bands.rows[k], bands.columns[k]);
  delete processor;
}

void prepareHsiDialogs(TMainWindow& w, const char* hint, bool sixteenBit) {
  if (w.informationMessagesOn) ShowMessage(hint);
  gapForm->comparisonRadiusTrackBar->setMax(255);
  gapForm->comparisonRadiusTrackBar->setPosition(255);
  if (!sixteenBit) PanSharpenForm->localOptimizationCheckBox->setEnabled(true);
  w.disableFourBandMenus();
  w.showCoordinateReadouts();
  PanSharpenForm->LandsatEnhancementCheckBox->setVisible(true);
  TimageProcessingInputBox* box = imageProcessingInputBox;
  // A pending reset is used up here, so it reaches the channel levels only once per request.
  if (w.inputBoxResetPending) box->resetChannelLevels();
  w.inputBoxResetPending = false;
  if (!w.imageProcessingCheck->Checked()) box->resetAllDefaults();
  if (w.informationMessagesOn && !sixteenBit)
    ShowMessage(
        "ELIN Local Optimization is not activated.  You can improve Landsat 7 results by "
        "checking the box on the Pan Sharpen Form.  ELIN processing should typically be "
        "un-checked for Landsat 8.");
  if (w.dataBitDepth != 16) PanSharpenForm->ShowModal();
}

bool elinRefused(BandSet& bands) {
  if (!PanSharpenForm->localOptimizationCheckBox->Checked()) return false;
  bands.release();
  ShowMessage("ELIN Local Optimization is not available in this version.  Uncheck it on the Pan "
              "Sharpen Form and run the command again.");
  return true;
}

void showXiongControls(bool shown) {
  TimageProcessingInputBox* box = imageProcessingInputBox;
  for (TControl* control : {static_cast<TControl*>(box->xiongTrackBar),
                            static_cast<TControl*>(box->xiongScaleFactorLabel),
                            static_cast<TControl*>(box->xiongScaleFactorValue)})
    control->setVisible(shown);
}

float askXiongFactor(float scale) {
  // The caption is put back afterwards because the form is shared. A position of 50 with a scale
  // of 0.01 returns 0.5.
  const std::string caption = Form43->Caption();
  Form43->setCaption("XIONG Input Form");
  Form43->ShowModal();
  Form43->setCaption(caption);
  return float(Form43->VITrackBar->Position()) * scale;
}
