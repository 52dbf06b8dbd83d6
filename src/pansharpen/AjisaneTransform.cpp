// The AJISANE hyperspherical pan sharpening: four bands become a radius and
// three angles, the angles go to the pan grid, and a radius from the pan band
// (matched to the bands' statistics) turns them back into colours.
#include <utility>

#include "app/ImageProcessingInputBox.h"
#include "imageops/GraphicsProcessor.h"
#include "pansharpen/DriverSteps.h"
#include "pansharpen/HsiProcessor.h"
#include "pansharpen/PanSharpen.h"
#include "platform/ScratchFolder.h"
#include "session/AllocationManager.h"
#include "session/Feedback.h"
#include "session/Session.h"
#include "vcl/Vcl.h"

namespace {
// Entry k names the file that receives the resampled angles[k], so this order has to match the
// order in which ajisaneTransform computes the angles. The same three names serve for writing,
// deleting and failure reports.
const char* const angleFiles[3] = {"phi1ArrayScratchFile.bin", "phi2ArrayScratchFile.bin",
                                   "phi3ArrayScratchFile.bin"};

struct Statistics {
  float intensityMean = 0, intensitySigma = 0, panMean = 0, panSigma = 0;
};

// The intensity's and the pan band's mean squares and deviations; Enhanced
// takes the pan band's four-neighbour means.
Statistics statistics(unsigned char** intensity, int rows, int columns, unsigned char** pan,
                      int panRows, int panColumns, graphicsProcessor& g) {
  Statistics s;
  s.intensityMean = g.meanSquare8(intensity, rows, columns, 0);
  s.intensitySigma = float(g.standardDeviation8(intensity, rows, columns, s.intensityMean, 0));
  if (session().ajisaneSimpleMode) {
    s.panMean = g.meanSquare8(pan, panRows, panColumns, 0);
    s.panSigma = float(g.standardDeviation8(pan, panRows, panColumns, s.panMean, 0));
  } else {
    // The smoothed deviation takes this smoothed mean as its centre, so the two calls belong
    // together; a plain mean passed to it would measure the spread about a different value. The
    // intensity keeps the plain pair in both modes.
    s.panMean = g.smoothedMeanSquare8(pan, panRows, panColumns, 0);
    s.panSigma = float(g.smoothedStandardDeviation8(pan, panRows, panColumns, s.panMean, 0));
  }
  return s;
}
}  // namespace

// Spreads one angle onto the pan grid, fills the gaps by the dialog's interpolation choice and
// leaves the result only in the scratch file. The angle is released here on success and on failure
// alike, so the caller must not release it again. False means that no expanded array came back,
// which the caller reports as a solver failure.
bool HSI_PROCESSOR::resampleAngle(unsigned char** angle, const char* file, int ratio) {
  TimageProcessingInputBox* box = imageProcessingInputBox;
  PAN_SHARPEN& e = *panSharpener;
  feedback().log("Expanding array");
  unsigned char** expanded = e.expandArrayByFactor(angle, ratio);
  feedback().logLines({"Finished expanding array", " "});
  const std::string path = scratchPath(file);
  switch (interpolationChoice()) {
    case Interpolation::laplacian:
      feedback().log("Resampling array ");
      e.laplacianResampleArrayToFile(expanded, fileStream, path, box->getLaplacianIterations(),
                                     box->getThinPlateIterations(), ratio);
      break;
    case Interpolation::iterative:
      feedback().log("Resampling array ");
      // The solver takes the expanded array over and returns the one to go on with, or null. The
      // exchange empties the local pointer for the length of the call, so only the returned array
      // is released below.
      expanded = e.lsqrResampleArrayToFile(std::exchange(expanded, nullptr), fileStream, path,
                                           box->getLsqrIterations(), box->getLaplacianIterations(),
                                           box->getThinPlateIterations(), ratio);
      break;
    default:
      feedback().log("Reflecting array ");
      e.bicubicResampleArrayToFile(expanded, fileStream, path);
      break;
  }
  // One stream serves all three angles in turn, so it is closed before the next angle's file is
  // written through it.
  fileStream.close();
  // The angle still has the bands' row count, while the expanded array has the pan band's; each
  // release needs the count of its own grid.
  e.releaseByteArray(angle, e.rows);
  if (!expanded) return false;
  feedback().logLines({"Finished resampling array", " "});
  e.releaseByteArray(expanded, e.panRows);
  return true;
}

void HSI_PROCESSOR::ajisaneTransform(int panRows, int panColumns, int pixelLimit,
                                     unsigned char** blue, unsigned char** green,
                                     unsigned char** red, unsigned char** pan, unsigned char** nir,
                                     int rows, int columns, int ratio) {
  TimageProcessingInputBox* box = imageProcessingInputBox;
  box->nonlinearHistogramAdjustButton->setChecked(false);
  box->linearHistogramAdjustButton->setChecked(false);
  // Ratios 3, 4 and 6 switch the dialog to Laplacian whatever was selected; other ratios, such as
  // 2, keep the user's choice. This has to come before resampleAngle asks for the interpolation
  // choice.
  if (ratio == 3 || ratio == 4 || ratio == 6) box->Laplacian->setChecked(true);
  feedback().log(" ");
  panSharpener = new PAN_SHARPEN;
  PAN_SHARPEN& e = *panSharpener;
  e.setPanSize(panRows, panColumns);
  e.setInputBandsWithNir(blue, green, red, nir, pan, rows, columns, panRows, panColumns);
  e.setPixelLimit(pixelLimit);
  e.setAdjustments(dialogAdjustments());
  Application->setCursor(crHourGlass);
  // The pan operations work on panArray; the reverse transform reads the
  // pan band as sphericalPanArray.
  e.panArray = pan;
  adjustPan(e);
  // The array is taken from the member and not from the parameter, since the adjustments work on
  // panArray. Clearing panArray leaves a single member holding the pan band.
  e.sphericalPanArray = std::exchange(e.panArray, nullptr);

  unsigned char** intensity = e.computeIntensityArrayWithNir(blue, green, red, nir, rows, columns);
  feedback().logLines({"Finished computing intensity array", " "});
  processor = new graphicsProcessor;
  const Statistics stats =
      statistics(intensity, rows, columns, e.sphericalPanArray, panRows, panColumns, *processor);
  delete processor;
  processor = nullptr;
  e.releaseByteArray(intensity, rows);
  // The release went through the local pointer, so the member is cleared separately.
  e.intensityArray = nullptr;

  unsigned char** angles[3];
  feedback().log("Compute array");
  angles[0] = e.computePhi1Array(nullptr);
  feedback().logLines({"Finished computing array", " ", "Computing array"});
  // Each band goes as soon as no later angle needs it: blue after the first angle, green after the
  // second, red and near infrared after the third. Computing the angles in another order would
  // meet a band that is already gone.
  e.releaseByteArray(std::exchange(e.blueArray, nullptr), rows);
  angles[1] = e.computePhi2Array(nullptr);
  feedback().logLines({"Finished computing array", " ", "Computing array"});
  e.releaseByteArray(std::exchange(e.greenArray, nullptr), rows);
  angles[2] = e.computePhi3Array(nullptr);
  feedback().logLines({"Finished computing array", " "});
  e.releaseByteArray(std::exchange(e.redArray, nullptr), rows);
  e.releaseByteArray(std::exchange(e.nirArray, nullptr), rows);

  bool solved = true;
  for (int k = 0; k < 3; ++k) {
    // After a failure the remaining angles are only released. If angles[0] fails, resampleAngle
    // has already freed it, and this loop frees angles[1] and angles[2] without expanding them.
    if (solved)
      solved = resampleAngle(angles[k], angleFiles[k], ratio);
    else
      e.releaseByteArray(angles[k], rows);
  }
  if (solved) {
    feedback().log("Computing reverse transform");
    e.reverseHypersphericalTransform(stats.intensityMean, stats.intensitySigma, stats.panMean,
                                     stats.panSigma);
  }
  e.releaseByteArray(std::exchange(e.sphericalPanArray, nullptr), panRows);
  feedback().logLines({"Finished compute reverse transform", " "});
  for (const char* file : angleFiles) deleteScratchFile(file);
  // The short circuit gives a failed solver its own report below and asks reportFailedRun only
  // about the other failures. Both come before the delete, because reportFailedRun still reads the
  // engine.
  const bool failed = !solved || reportFailedRun(e, {angleFiles[0], angleFiles[1], angleFiles[2]});
  if (!solved) reportSolverFailure({angleFiles[0], angleFiles[1], angleFiles[2]});
  delete panSharpener;
  panSharpener = nullptr;
  resultWritten = !failed;
  if (!failed) {
    session().photometric = 2;
    finishResult(panRows, panColumns, {.enableSavesFirst = false});
  }
  fileStream.close();
  Application->setCursor(crDefault);
}
