/*
 * Drives a Brovey run from the dialog's settings to the finished image. The engine receives the
 * bands and the pan band, then a table of member functions takes red, green and blue in turn
 * through expansion and resampling. The engine combines the results with the pan band, and its
 * failure state decides whether the image is drawn. The engine lives only for the length of one
 * run.
 */
#include "pansharpen/BroveyProcessor.h"

#include "app/ImageProcessingInputBox.h"
#include "pansharpen/DriverSteps.h"
#include "pansharpen/PanSharpen.h"
#include "session/Feedback.h"
#include "vcl/Vcl.h"

BROVEY_PROCESSOR* broveyProcessor = nullptr;

namespace {
// One band's expansion and resampling, with its log lines.
struct BandRun {
  void (PAN_SHARPEN::*expand)();
  void (PAN_SHARPEN::*laplacian)(int);
  void (PAN_SHARPEN::*bicubic)();
  const char* expanding;
  const char* expanded;
  const char* resampling;
  const char* resampled;
};
// Each row is carried through to the end before the next begins, so one band's source is already
// released when the next band is expanded.
const BandRun bandRuns[3] = {
    {&PAN_SHARPEN::expandRedArray, &PAN_SHARPEN::resampleRedArrayLaplacian,
     &PAN_SHARPEN::resampleRedArray, "Expanding Red Array ", "Finished expanding Red Array",
     "Resampling Red Array ", "Finished resampleRedArray"},
    {&PAN_SHARPEN::expandGreenArray, &PAN_SHARPEN::resampleGreenArrayLaplacian,
     &PAN_SHARPEN::resampleGreenArray, "Expanding Green Array ", "Finished expanding Green Array",
     "Resampling Green Array ", "Finished resampling Green Array"},
    {&PAN_SHARPEN::expandBlueArray, &PAN_SHARPEN::resampleBlueArrayLaplacian,
     &PAN_SHARPEN::resampleBlueArray, "Expanding Blue Array ", "Finished expanding Blue Array",
     "Resampling Blue Array ", "Finished resampling Blue Array"},
};
}  // namespace

void BROVEY_PROCESSOR::broveyTransform(int laplacianIterations, int panRows, int panColumns,
                                       int pixelLimit, unsigned char** blue, unsigned char** green,
                                       unsigned char** red, unsigned char** pan, int rows,
                                       int columns) {
  // The 4LL widens the whole product: 30000 by 30000 band pixels give 3.6 billion, too much for an
  // int.
  if (4LL * rows * columns > pixelLimit) {
    TimageProcessingInputBox* box = imageProcessingInputBox;
    panSharpener = new PAN_SHARPEN;
    PAN_SHARPEN& e = *panSharpener;
    e.setPanSize(panRows, panColumns);
    if (box->nonlinearHistogramAdjustButton->Checked()) {
      // Matching needs the bands at their own size, so it runs before the expansions release them.
      // Its return value replaces pan before the engine is given its inputs.
      pan = e.matchBroveyPanHistogram(pan, panRows, panColumns, red, green, blue, rows, columns);
      afterHistogramMatch();
    }
    e.setInputBands(blue, green, red, pan, rows, columns, panRows, panColumns);
    e.setPixelLimit(pixelLimit);
    e.setAdjustments(dialogAdjustments());
    Application->setCursor(crHourGlass);
    if (box->panChannelCheckBox->Checked()) e.adjustPanArray();
    // Read once, so that all three bands are resampled the same way. Any choice other than
    // Laplacian takes the bicubic path here.
    const bool laplacian = interpolationChoice() == Interpolation::laplacian;
    for (const BandRun& band : bandRuns) {
      feedback().logLines({" ", band.expanding});
      (e.*band.expand)();
      feedback().logLines({" ", band.expanded, " ", band.resampling});
      if (laplacian)
        (e.*band.laplacian)(laplacianIterations);
      else
        (e.*band.bicubic)();
      feedback().logLines({" ", band.resampled, " "});
    }
    feedback().log("Computing Brovey Transform");
    // The member is passed and not the local pan, which may be out of date after adjustPanArray.
    // The transform recognises its own member, clears it and releases the array, so pan must not
    // be used afterwards.
    e.computeBroveyTransform(pixelLimit, e.panArray);
    feedback().logLines({" ", "Finished computeBroveyTransform", " "});
    // Asked before the engine is deleted, since the answer comes from the engine.
    const bool failed = reportFailedRun(e, {});
    delete panSharpener;
    panSharpener = nullptr;
    resultWritten = !failed;
    if (!failed) {
      feedback().setMenuItemEnabled("bmp1", true);
      finishResult(panRows, panColumns, {.enableSavesFirst = false, .drawingLine = "Drawing Image"});
    }
  }
  feedback().log(" ");
  Application->setCursor(crDefault);
}
