#include "pansharpen/HsiProcessor.h"

#include "app/ImageProcessingInputBox.h"
#include "pansharpen/DriverSteps.h"
#include "pansharpen/PanSharpen.h"
#include "platform/ScratchFolder.h"
#include "session/Feedback.h"
#include "vcl/Vcl.h"

HSI_PROCESSOR* hsiProcessor = nullptr;

namespace {
const char* const hueFile = "hueArrayScratchFile.bin";
const char* const saturationFile = "satArrayScratchFile.bin";
const char* const expandedBandFiles[3] = {"redArrayScratchFile.bin", "greenArrayScratchFile.bin",
                                          "blueArrayScratchFile.bin"};

void deleteExpandedBandFiles() {
  for (const char* file : expandedBandFiles) deleteScratchFile(file);
}

void logLines(std::initializer_list<std::string> lines) { feedback().logLines(lines); }
}  // namespace

void HSI_PROCESSOR::start(int panRows, int panColumns, int pixelLimit, unsigned char** blue,
                          unsigned char** green, unsigned char** red, unsigned char** pan,
                          int rows, int columns, int ratio) {
  switchToLaplacianForRatio(ratio);
  feedback().log(" ");
  panSharpener = new PAN_SHARPEN;
  panSharpener->setPanSize(panRows, panColumns);
  panSharpener->setInputBands(blue, green, red, pan, rows, columns, panRows, panColumns);
  panSharpener->setPixelLimit(pixelLimit);
  panSharpener->setAdjustments(dialogAdjustments());
  Application->setCursor(crHourGlass);
  preProcessPan(*panSharpener, red, green, blue, rows, columns, true);
}

bool HSI_PROCESSOR::resampleHue(int ratio) {
  TimageProcessingInputBox* box = imageProcessingInputBox;
  PAN_SHARPEN& e = *panSharpener;
  switch (interpolationChoice()) {
    case Interpolation::laplacian:
      logLines({" ", "Resampling hue array ", " "});
      if (box->laplacianCheckBox->Checked())
        e.laplacianResampleHue(box->getLaplacianIterations(), ratio, box->getThinPlateIterations());
      else
        e.laplacianResampleHue2(box->getLaplacianIterations2(), ratio,
                                box->getThinPlateIterations());
      return true;
    case Interpolation::iterative: {
      feedback().log("Interpolating array ");
      unsigned char** filled = e.lsqrResampleArrayToFile(
          e.expandedHueArray, fileStream, scratchPath(hueFile), box->getLsqrIterations(),
          box->getLaplacianIterations(), box->getThinPlateIterations(), ratio);
      e.expandedHueArray = nullptr;
      fileStream.close();
      if (!filled) return false;
      logLines({"Finished resampling array", " "});
      e.releaseByteArray(filled, e.panRows);
      return true;
    }
    case Interpolation::bilinear:
      feedback().log("Interpolating array ");
      e.bilinearResampleHue(ratio);
      logLines({"Finished resampling array", " "});
      return true;
    case Interpolation::nearest:
      feedback().log("Resampling hue array ");
      e.nearestNeighbourResampleHue();
      logLines({"Finished resampling array", " "});
      return true;
    case Interpolation::bicubic:
      feedback().log("Interpolating hue array ");
      e.bicubicResampleHue();
      logLines({"Finished resampling array", " "});
      return true;
  }
  return true;
}

bool HSI_PROCESSOR::resampleSaturation(int ratio) {
  TimageProcessingInputBox* box = imageProcessingInputBox;
  PAN_SHARPEN& e = *panSharpener;
  switch (interpolationChoice()) {
    case Interpolation::laplacian:
      logLines({" ", "Resampling saturation array ", " "});
      if (box->laplacianCheckBox->Checked())
        e.laplacianResampleSaturation(box->getLaplacianIterations(), ratio,
                                      box->getThinPlateIterations());
      else
        e.laplacianResampleSaturation2(box->getLaplacianIterations2(), ratio,
                                       box->getThinPlateIterations());
      return true;
    case Interpolation::iterative: {
      feedback().log("Interpolating array ");
      unsigned char** filled = e.lsqrResampleArrayToFile(
          e.expandedSaturationArray, fileStream, scratchPath(saturationFile),
          box->getLsqrIterations(), box->getLaplacianIterations(), box->getThinPlateIterations(),
          ratio);
      e.expandedSaturationArray = nullptr;
      fileStream.close();
      if (!filled) return false;
      logLines({"Finished resampling array", " "});
      e.releaseByteArray(filled, e.panRows);
      return true;
    }
    case Interpolation::bilinear:
      feedback().log("Interpolating array ");
      e.bilinearResampleSaturation(ratio);
      logLines({"Finished resampling array", " "});
      return true;
    case Interpolation::nearest:
      feedback().log("Interpolating array ");
      e.nearestNeighbourResampleSaturation();
      logLines({"Finished resampling array", " "});
      return true;
    case Interpolation::bicubic:
      e.bicubicResampleSaturation();
      logLines({" ", "Reflecting saturation array "});
      return true;
  }
  return true;
}

void HSI_PROCESSOR::standardHsiTransform(int panRows, int panColumns, int pixelLimit,
                                         unsigned char** blue, unsigned char** green,
                                         unsigned char** red, unsigned char** pan, int rows,
                                         int columns, int ratio, int rowOffset,
                                         int columnOffset) {
  if (4LL * rows * columns <= pixelLimit) {
    Application->setCursor(crDefault);
    return;
  }
  start(panRows, panColumns, pixelLimit, blue, green, red, pan, rows, columns, ratio);
  PAN_SHARPEN& e = *panSharpener;
  feedback().log("Compute hue array");
  e.computeHueArray();
  logLines({"Finished computing hue array", " ", "Computing saturation array"});
  e.computeSaturationArray(ratio);
  logLines({"Finished computing saturation array", " ", "Expanding hue array"});
  e.expandHueArray(ratio, rowOffset, columnOffset);
  logLines({" ", "Finished expanding hue array"});
  bool solved = resampleHue(ratio);
  if (solved) {
    logLines({" ", "Finished resampling hue array", " ", "Expanding saturation array "});
    e.expandSaturationArray(ratio, rowOffset, columnOffset);
    logLines({" ", "Finished expanding saturation array"});
    solved = resampleSaturation(ratio);
  }
  if (solved) {
    logLines({" ", "Finished resampling saturation array", " ", "Computing reverse transform"});
    e.reverseHsiTransform(pixelLimit);
    logLines({"Finished compute reverse transform", " "});
  } else {
    // The pan band is the reverse transform's to free.
    e.releaseByteArray(e.panArray, panRows);
    e.panArray = nullptr;
  }
  deleteScratchFile(saturationFile);
  deleteScratchFile(hueFile);
  const bool failed = !solved || reportFailedRun(e, {hueFile, saturationFile});
  if (!solved) reportSolverFailure({hueFile, saturationFile});
  delete panSharpener;
  panSharpener = nullptr;
  resultWritten = !failed;
  if (!failed) finishResult(panRows, panColumns, {});
  fileStream.close();
  Application->setCursor(crDefault);
}

void HSI_PROCESSOR::fastHsiTransform(int panRows, int panColumns, int pixelLimit,
                                     unsigned char** blue, unsigned char** green,
                                     unsigned char** red, unsigned char** pan, int rows,
                                     int columns, int ratio, int rowOffset, int columnOffset) {
  (void)rowOffset;
  (void)columnOffset;
  if (4LL * rows * columns <= pixelLimit) {
    Application->setCursor(crDefault);
    return;
  }
  start(panRows, panColumns, pixelLimit, blue, green, red, pan, rows, columns, ratio);
  logLines({" ", "Computing reverse transform"});
  panSharpener->fastReverseHsiTransform();
  logLines({"Finished compute reverse transform", " "});
  deleteExpandedBandFiles();
  const bool failed = reportFailedRun(*panSharpener, {});
  delete panSharpener;
  panSharpener = nullptr;
  resultWritten = !failed;
  if (!failed) finishResult(panRows, panColumns, {});
  Application->setCursor(crDefault);
}

void HSI_PROCESSOR::hsiTransform16(int panRows, int panColumns, uint16_t** blue,
                                   uint16_t** green, uint16_t** red, uint16_t** pan, int rows,
                                   int columns) {
  feedback().log(" ");
  panSharpener = new PAN_SHARPEN;
  panSharpener->setPanSize(panRows, panColumns);
  panSharpener->setInputBands16(blue, green, red, pan, rows, columns, panRows, panColumns);
  panSharpener->setAdjustments(dialogAdjustments());
  Application->setCursor(crHourGlass);
  logLines({" ", "Computing reverse transform"});
  panSharpener->fastReverseHsiTransform16();
  logLines({"Finished compute reverse transform", " "});
  deleteExpandedBandFiles();
  const bool failed = reportFailedRun(*panSharpener, {});
  delete panSharpener;
  panSharpener = nullptr;
  resultWritten = !failed;
  if (!failed) finishResult(panRows, panColumns, {.byRow = true, .keepPlanes = true});
  Application->setCursor(crDefault);
}
