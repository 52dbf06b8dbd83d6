/*
 * Runs hue-saturation pan-sharpening on 8-bit and 16-bit bands. A run creates a PAN_SHARPEN
 * engine, feeds it the bands and the dialog's settings, calls its stages, reports the outcome and
 * deletes it. The standard run takes hue, then saturation, through compute, expand and resample
 * before the reverse transform, while the fast runs go straight to a single reverse stage. Stages
 * pass their planes through engine members or scratch files, so their order is fixed. The outcome
 * has to be read from the engine before it is deleted, and resultWritten keeps it afterwards.
 */
#include "pansharpen/HsiProcessor.h"

#include <utility>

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

// Used by fastReverse for both pixel depths; the standard run deletes the hue and saturation files
// itself.
void deleteExpandedBandFiles() {
  for (const char* file : expandedBandFiles) deleteScratchFile(file);
}

void logLines(std::initializer_list<std::string> lines) { feedback().logLines(lines); }
}  // namespace

// Leaves panSharpener owning a new engine, which the calling transform must delete. The bands,
// sizes, limit and adjustments all have to be set before preProcessPan, because it works on the
// engine it is given.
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

// The hue or the saturation plane: its stages and log lines by method.
struct HSI_PROCESSOR::PlaneResampling {
  // A pointer to the engine's member rather than to the plane, so resample() can both take the
  // plane and clear the member.
  unsigned char** PAN_SHARPEN::*expanded;
  const char* file;
  void (PAN_SHARPEN::*laplacian)(int, int, int);
  void (PAN_SHARPEN::*laplacian2)(int, int, int);
  void (PAN_SHARPEN::*bilinear)(int);
  void (PAN_SHARPEN::*nearest)();
  void (PAN_SHARPEN::*bicubic)();
  const char* laplacianLine;
  const char* nearestLine;
  // An initializer_list does not own its strings. They live as long as the static object
  // initialised with them, so a copy of this struct must not outlive that object.
  std::initializer_list<std::string> bicubicBefore, bicubicAfter;
};

const HSI_PROCESSOR::PlaneResampling HSI_PROCESSOR::hueResampling{
    &PAN_SHARPEN::expandedHueArray,
    hueFile,
    &PAN_SHARPEN::laplacianResampleHue,
    &PAN_SHARPEN::laplacianResampleHue2,
    &PAN_SHARPEN::bilinearResampleHue,
    &PAN_SHARPEN::nearestNeighbourResampleHue,
    &PAN_SHARPEN::bicubicResampleHue,
    "Resampling hue array ",
    "Resampling hue array ",
    {"Interpolating hue array "},
    {"Finished resampling array", " "}};
// The bicubic log lines differ from hue's: nothing is listed before the fill, and the closing
// lines carry their own text.
const HSI_PROCESSOR::PlaneResampling HSI_PROCESSOR::saturationResampling{
    &PAN_SHARPEN::expandedSaturationArray,
    saturationFile,
    &PAN_SHARPEN::laplacianResampleSaturation,
    &PAN_SHARPEN::laplacianResampleSaturation2,
    &PAN_SHARPEN::bilinearResampleSaturation,
    &PAN_SHARPEN::nearestNeighbourResampleSaturation,
    &PAN_SHARPEN::bicubicResampleSaturation,
    "Resampling saturation array ",
    "Interpolating array ",
    {},
    {" ", "Reflecting saturation array "}};

// Only the iterative branch returns false. The other methods return true even if a scratch file
// failed, and that failure surfaces later through reportFailedRun.
bool HSI_PROCESSOR::resample(const PlaneResampling& plane, int ratio) {
  TimageProcessingInputBox* box = imageProcessingInputBox;
  PAN_SHARPEN& e = *panSharpener;
  switch (interpolationChoice()) {
    case Interpolation::laplacian:
      logLines({" ", plane.laplacianLine, " "});
      // The check box picks between two fills, each with its own iteration count from the dialog;
      // the thin-plate count is shared.
      if (box->laplacianCheckBox->Checked())
        (e.*plane.laplacian)(box->getLaplacianIterations(), ratio, box->getThinPlateIterations());
      else
        (e.*plane.laplacian2)(box->getLaplacianIterations2(), ratio,
                              box->getThinPlateIterations());
      return true;
    case Interpolation::iterative: {
      feedback().log("Interpolating array ");
      // The solver consumes the plane even when it fails, so the member is emptied in the same
      // step and the engine keeps no pointer to freed rows. With the member null, the plane has to
      // be read back from the file.
      unsigned char** filled = e.lsqrResampleArrayToFile(
          std::exchange(e.*plane.expanded, nullptr), fileStream, scratchPath(plane.file),
          box->getLsqrIterations(), box->getLaplacianIterations(), box->getThinPlateIterations(),
          ratio);
      // Closing flushes the buffered rows, so the reverse transform can read the whole plane from
      // the file, and frees the stream for the next plane.
      fileStream.close();
      // Null also comes back when an earlier stage had already failed, since the solver call then
      // only releases its input.
      if (!filled) return false;
      logLines({"Finished resampling array", " "});
      // The filled plane belongs to this caller and is already in the file, so the memory copy is
      // dropped before the next pan-size plane is made.
      e.releaseByteArray(filled, e.panRows);
      return true;
    }
    case Interpolation::bilinear:
      feedback().log("Interpolating array ");
      (e.*plane.bilinear)(ratio);
      break;
    case Interpolation::nearest:
      feedback().log(plane.nearestLine);
      (e.*plane.nearest)();
      break;
    case Interpolation::bicubic:
      logLines(plane.bicubicBefore);
      (e.*plane.bicubic)();
      logLines(plane.bicubicAfter);
      // Returns here because bicubicAfter already holds the closing lines; leaving the switch
      // would log a second set.
      return true;
  }
  logLines({"Finished resampling array", " "});
  return true;
}

void HSI_PROCESSOR::standardHsiTransform(int panRows, int panColumns, int pixelLimit,
                                         unsigned char** blue, unsigned char** green,
                                         unsigned char** red, unsigned char** pan, int rows,
                                         int columns, int ratio, int rowOffset,
                                         int columnOffset) {
  // The product is formed in 64 bits: 30000 x 30000 x 4 is 3.6 billion, beyond a 32-bit int. An
  // image at or under the limit is not processed, and no engine is created for it.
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
  bool solved = resample(hueResampling, ratio);
  if (solved) {
    logLines({" ", "Finished resampling hue array", " ", "Expanding saturation array "});
    // Saturation is expanded only after hue has been filled and handed on, so a large hue plane
    // can already be in its file when this one is allocated.
    e.expandSaturationArray(ratio, rowOffset, columnOffset);
    logLines({" ", "Finished expanding saturation array"});
    solved = resample(saturationResampling, ratio);
  }
  if (solved) {
    logLines({" ", "Finished resampling saturation array", " ", "Computing reverse transform"});
    e.reverseHsiTransform(pixelLimit);
    logLines({"Finished compute reverse transform", " "});
  } else {
    // The pan band is the reverse transform's to free.
    e.releaseByteArray(e.panArray, panRows);
    // Cleared so the engine is not deleted while still pointing at released rows.
    e.panArray = nullptr;
  }
  deleteScratchFile(saturationFile);
  deleteScratchFile(hueFile);
  // The short circuit gives one report per failed run: a solver failure is reported by the next
  // line, any other by reportFailedRun, which needs the engine still alive.
  const bool failed = !solved || reportFailedRun(e, {hueFile, saturationFile});
  if (!solved) reportSolverFailure({hueFile, saturationFile});
  delete panSharpener;
  panSharpener = nullptr;
  resultWritten = !failed;
  if (!failed) finishResult(panRows, panColumns, {});
  fileStream.close();
  Application->setCursor(crDefault);
}

// The offsets are accepted to match the standard signature but have no effect here, and no hue or
// saturation plane is resampled by this class.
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
  fastReverse(&PAN_SHARPEN::fastReverseHsiTransform, panRows, panColumns, {});
}

// Sets the engine up by itself instead of through start(): there is no size check, no pixel limit
// and no pan pre-processing on this path.
void HSI_PROCESSOR::hsiTransform16(int panRows, int panColumns, uint16_t** blue,
                                   uint16_t** green, uint16_t** red, uint16_t** pan, int rows,
                                   int columns) {
  feedback().log(" ");
  panSharpener = new PAN_SHARPEN;
  panSharpener->setPanSize(panRows, panColumns);
  panSharpener->setInputBands16(blue, green, red, pan, rows, columns, panRows, panColumns);
  panSharpener->setAdjustments(dialogAdjustments());
  Application->setCursor(crHourGlass);
  fastReverse(&PAN_SHARPEN::fastReverseHsiTransform16, panRows, panColumns,
              {.byRow = true, .keepPlanes = true});
}

// Expects panSharpener to be set and fed, and deletes it. Both fast transforms take no arguments,
// so one member pointer serves the 8-bit and 16-bit engines.
void HSI_PROCESSOR::fastReverse(void (PAN_SHARPEN::*transform)(), int panRows, int panColumns,
                                const ResultEnd& end) {
  logLines({" ", "Computing reverse transform"});
  (panSharpener->*transform)();
  logLines({"Finished compute reverse transform", " "});
  deleteExpandedBandFiles();
  // A failed stage does not stop the call above; it is recorded in the engine, so it is checked
  // once here, before the delete.
  const bool failed = reportFailedRun(*panSharpener, {});
  delete panSharpener;
  panSharpener = nullptr;
  resultWritten = !failed;
  if (!failed) finishResult(panRows, panColumns, end);
  Application->setCursor(crDefault);
}
