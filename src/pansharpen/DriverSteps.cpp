/*
 * Reads the choices of the image-processing dialog, applies them to the engine's pan band before
 * the sharpening, and closes a run by drawing its result or cleaning up after a failure. The
 * dialog itself holds the state: its controls are read afresh at each call, so a function that
 * changes a control affects what later calls return. The result passes through three scratch files
 * with fixed names, which finishResult draws and the failure reports delete. A run should
 * therefore report a failure before it tries to finish.
 */
#include "pansharpen/DriverSteps.h"

#include "app/CommandRun.h"
#include "app/ImageProcessingInputBox.h"
#include "display/CreateBmpImage.h"
#include "display/DisplayCommandSteps.h"
#include "display/ImageForm.h"
#include "display/RGBForm.h"
#include "enhance/HistogramForm.h"
#include "pansharpen/PanSharpenForm.h"
#include "platform/ScratchFolder.h"
#include "platform/TextConversions.h"
#include "session/Feedback.h"
#include "session/Session.h"

// finishResult picks the planes by position, so a change of order here would swap colours in the
// drawn image.
const char* const resultPlaneFiles[3] = {"bArrayScratchFile.bin", "gArrayScratchFile.bin",
                                         "rArrayScratchFile.bin"};

// The first checked button in this order wins; bicubic is also the answer when none of the four is
// checked.
Interpolation interpolationChoice() {
  TimageProcessingInputBox* box = imageProcessingInputBox;
  if (box->Laplacian->Checked()) return Interpolation::laplacian;
  if (box->LSQR->Checked()) return Interpolation::iterative;
  if (box->bilinearRadioButton->Checked()) return Interpolation::bilinear;
  if (box->Offset->Checked()) return Interpolation::nearest;
  return Interpolation::bicubic;
}

void switchToLaplacianForRatio(int ratio) {
  TimageProcessingInputBox* box = imageProcessingInputBox;
  // Just 3, 4 and 6 cause the switch; a ratio of 2 or 5 leaves the dialog as it is. The change is
  // made in the control, so call this before interpolationChoice for it to count.
  if ((ratio == 3 || ratio == 4 || ratio == 6) && (box->Offset->Checked() || box->Bicubic->Checked()))
    box->Laplacian->setChecked(true);
}

void useLaplacianForNearest() {
  TimageProcessingInputBox* box = imageProcessingInputBox;
  // Any other method returns here, which keeps the pass count the user entered from being
  // overwritten with 40.
  if (!box->Offset->Checked()) return;
  box->Laplacian->setChecked(true);
  box->laplacianCheckBox->setChecked(true);
  box->laplacianComboBox->setText("40");
}

// Positions are copied unscaled and even when their switch is off, so a user of the result must
// test the matching On flag before applying a value.
ColourAdjustments dialogAdjustments() {
  TimageProcessingInputBox* b = imageProcessingInputBox;
  ColourAdjustments a;
  a.panChannelOn = b->panChannelCheckBox->Checked();
  a.panChannel = b->panChannelTrackBar->Position();
  a.darkOn = b->enableOceanAdjustCheckBox->Checked();
  a.darkCutoff = b->oceanAdjustTrackBar->Position();
  a.darkRed = b->oceanRedTrackBar->Position();
  a.darkGreen = b->oceanGreenTrackBar->Position();
  a.darkBlue = b->oceanBlueTrackBar->Position();
  // The bright cutoff has its own track bar, oceanCutoffTrackBar; oceanAdjustTrackBar feeds the
  // dark cutoff.
  a.brightOn = b->blockOceanPixelsCheckBox->Checked();
  a.brightCutoff = b->oceanCutoffTrackBar->Position();
  a.channelOn = b->enablePostCheckBox->Checked();
  a.channelRed = b->postRedTrackBar->Position();
  a.channelGreen = b->postGreenTrackBar->Position();
  a.channelBlue = b->postBlueTrackBar->Position();
  return a;
}

int intensityIterations() {
  return StrToIntDef(imageProcessingInputBox->intensityArrayComboBox->Text(), 0);
}

void afterHistogramMatch() {
  if (imageProcessingInputBox->showHistogramFormCheckBox->Checked() && histogramForm)
    histogramForm->Show();
  // Set after every match, even when the window is not shown.
  session().setHistogramFormUsed(true);
}

void adjustPan(PAN_SHARPEN& e) {
  TimageProcessingInputBox* box = imageProcessingInputBox;
  if (box->panChannelCheckBox->Checked()) {
    e.adjustPanArray();
    feedback().logLines({"Adjusting pan array ", " "});
  }
  // The three tests are independent: with all of them on, the merge sees the adjusted pan and the
  // resampling sees the merged one.
  if (box->mergeIntensityCheckBox->Checked()) {
    e.mergeIntensityArray();
    feedback().logLines({"Merge intensity array ", " "});
  }
  if (box->interpolateIntensityCheckBox->Checked()) {
    e.interpolateIntensityArray(intensityIterations());
    feedback().logLines({"Resampling pan array ", " "});
  }
}

void preProcessPan(PAN_SHARPEN& e, unsigned char** red, unsigned char** green,
                   unsigned char** blue, int rows, int columns, bool histogramAdjust) {
  TimageProcessingInputBox* box = imageProcessingInputBox;
  adjustPan(e);
  // The failure test follows adjustPan so that no histogram is matched once the engine has
  // reported a scratch failure. With neither button checked, the pan keeps its histogram and
  // afterHistogramMatch is not called.
  if (histogramAdjust && !e.scratchFailed()) {
    if (box->nonlinearHistogramAdjustButton->Checked()) {
      e.matchPanHistogram(red, green, blue, rows, columns);
      afterHistogramMatch();
    } else if (box->linearHistogramAdjustButton->Checked()) {
      e.matchPanMeanAndSigma(red, green, blue, rows, columns);
      afterHistogramMatch();
    }
  }
  if (box->intensityBandCheckBox->Checked()) {
    // Computed from the colour bands, not from the pan just adjusted, and used for display only.
    unsigned char** intensity = e.computeIntensityArray(red, green, blue, rows, columns);
    feedback().log("Drawing Intensity image");
    withDisplayDrawer([&](CREATE_BMP_IMAGE& drawer) {
      return drawer.writeGray24ToImageForm(intensity, rows, columns);
    });
    ImageForm->Show();
    e.releaseByteArray(intensity, rows);
    // computeIntensityArray stored these same rows in the member, which would otherwise still
    // point at released memory. Later steps that need an intensity band must compute it again.
    e.intensityArray = nullptr;
    feedback().setMenuItemsEnabled({"jpg1", "bmp3", "GeoTiff1"}, true);
  }
}

static void removeRunFiles(std::initializer_list<const char*> intermediates) {
  for (const char* file : intermediates) deleteScratchFile(file);
  for (const char* file : resultPlaneFiles) deleteScratchFile(file);
  // The folder goes last, after the files inside it.
  removeScratchFolder();
}

bool reportFailedRun(const PAN_SHARPEN& engine, std::initializer_list<const char*> intermediates) {
  if (!engine.scratchFailed()) return false;
  removeRunFiles(intermediates);
  ShowMessage("Scratch file could not be written.  Check the free space of the scratch folder.");
  return true;
}

// Tests nothing itself, unlike reportFailedRun: the caller has already found that the solver
// failed.
void reportSolverFailure(std::initializer_list<const char*> intermediates) {
  removeRunFiles(intermediates);
  ShowMessage("Processing error.  Memory resources may have been exceeded.");
}

void finishResult(int panRows, int panColumns, const ResultEnd& end) {
  Session& w = session();
  Feedback& shown = feedback();
  // With this flag the saves are offered even if the image is never drawn; without it they wait
  // until the display check has passed.
  if (end.enableSavesFirst) {
    shown.setMenuItemsEnabled({"bmp1", "png1", "jpg2", "GeoTiff2"}, true);
    w.photometric = 2;
  }
  // Not drawn, the planes stay for the saves and the batch writers.
  if (!PanSharpenForm->panImageCheckBox->Checked()) return;
  if (!end.enableSavesFirst) {
    shown.setMenuItemsEnabled({"bmp1", "png1", "jpg2", "GeoTiff2"}, true);
    w.photometric = 2;
  }
  shown.setMenuItemEnabled("ColorAdjust1", true);
  feedback().log(end.drawingLine);
  const std::string b = scratchPath(resultPlaneFiles[0]), g = scratchPath(resultPlaneFiles[1]),
                    r = scratchPath(resultPlaneFiles[2]);
  withDisplayDrawer([&](CREATE_BMP_IMAGE& drawer) {
    // Both writers take the planes as blue, green, red; byRow must match how the run wrote its
    // files.
    return end.byRow ? drawer.writeRgb24FromFilesToRGBFormByRow(b, g, r, panRows, panColumns)
                     : drawer.writeRgb24FromFilesToRGBForm(b, g, r, panRows, panColumns);
  });
  w.setRgbFormShown(true);
  RGBForm->Show();
  // Keeping the planes also keeps the scratch folder that holds them.
  if (end.keepPlanes) return;
  for (const char* file : resultPlaneFiles) deleteScratchFile(file);
  removeScratchFolder();
}
