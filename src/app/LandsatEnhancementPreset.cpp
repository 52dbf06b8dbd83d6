/*
 * Presets the options dialog and checks the processing box, which loadL1gSlot tests right after
 * this call, so the same load is already processed.
 */
#include "app/LandsatEnhancementPreset.h"

#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"

void applyLandsatEnhancementPreset(TMainWindow& window) {
  TimageProcessingInputBox* box = imageProcessingInputBox;
  box->HistogramStretchCheckBox->setChecked(true);
  box->sharpnessCheckBox->setChecked(true);
  box->contrastAdjustCheckBox->setChecked(true);
  // loadL1gSlot multiplies by 0.01: 233 becomes 2.33, and 1000 becomes 10.
  box->sharpnessTrackBar->setPosition(233);
  box->contrastAdjustTrackBar->setPosition(1000);
  box->enablePostCheckBox->setChecked(true);
  box->postRedTrackBar->setPosition(20);
  box->postGreenTrackBar->setPosition(15);
  box->postBlueTrackBar->setPosition(20);
  window.imageProcessingCheck->setChecked(true);
}
