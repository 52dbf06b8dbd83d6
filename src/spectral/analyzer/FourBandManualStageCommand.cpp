// The four-band analyzer's manual criteria stage: SPOT and NAIP bands to
// reflectance through the 8-bit kernel, Sequoia and RedEdge band files
// through the camera coefficients, one criterion per band, the combined
// mask in red over band 1 and its coverage.
#include <string>
#include <vector>

#include "app/GapForm.h"
#include "app/MainWindow.h"
#include "imageops/GraphicsProcessor.h"
#include "platform/TextConversions.h"
#include "raster/tiff/GeotiffFileController.h"
#include "session/AllocationManager.h"
#include "session/Feedback.h"
#include "spectral/analyzer/AnalyzerModes.h"
#include "spectral/analyzer/CriteriaRule.h"
#include "spectral/analyzer/SpectralAnalyzerForm.h"
#include "spectral/analyzer/SequoiaInputForm.h"
#include "spectral/analyzer/FourBandStage.h"
#include "spectral/analyzer/ManualStage.h"

namespace analyzer {

namespace {

// The camera coefficient of step k, a position x 0.001 as the form shows it.
float cameraCoefficient(bool redEdge, int step) {
  return Form52->cameraCoefficients()[size_t(redEdge ? step - 1 : step)];
}

// The step's band as reflectance; null when its file cannot be read, or
// (cancelled set false) when its parameter form is not answered with OK.
float** stepReflectance(TMainWindow& w, graphicsProcessor& p, const FourBandMode& mode,
                        RunData& run, int step, int rows, int columns, bool& cancelled) {
  const int t = mode.analysisType;
  if (!mode.sixteenBit) {
    gapForm->comparisonRadiusTrackBar->setPosition(step);
    cancelled = t == 8 && gapForm->ShowModal() != mrOk;
    if (cancelled) return nullptr;
    return p.toaReflectance8(run.runBandBytes[step], rows, columns, "", t == 8 ? 4 : 44);
  }
  AllocationManager manager;
  float** band = manager.allocateFloatRowsWithProgress(nullptr, rows, columns);
  // The reader works through a controller of its own; the run keeps its.
  GEOTIFF_FILE_CONTROLLER* const kept = geotiffFileController;
  const bool read = band && w.readFloatBand(band, step - 1, t, rows, columns);
  geotiffFileController = kept;
  if (!read) {
    if (band) manager.freeFloatRows(band, rows);
    return nullptr;
  }
  return p.scaleFloatByFactor(band, rows, columns, step, cameraCoefficient(mode.fiveBands, step));
}

}  // namespace

void runFourBandManualStage(TMainWindow& w, const FourBandMode& mode, RunData& run) {
  Form44->SpectralAnalyzerImage21->setEnabled(false);
  Form44->setColorBarShown(false);
  Form44->colorBar->setVisible(false);
  for (TLabel* label : Form44->levelLabels) label->setVisible(false);
  const int rows = w.bandSlot1Rows, columns = w.bandSlot1Columns;
  AllocationManager manager;
  if (mode.sixteenBit && Form52->ShowModal() != mrOk) return;
  const int steps = mode.fiveBands ? 5 : 4;
  std::vector<unsigned char**> masks;
  for (int step = 1; step <= steps; ++step) {
    float** reflectance = nullptr;
    {
      graphicsProcessor p;
      currentGraphicsProcessor = &p;
      bool cancelled = false;
      reflectance = stepReflectance(w, p, mode, run, step, rows, columns, cancelled);
      if (!reflectance) {
        currentGraphicsProcessor = nullptr;
        for (unsigned char** mask : masks) manager.freeByteRows(mask, rows);
        if (!cancelled) Refuse("Unable to read a 16-bit band file.  Check your input files.");
        return;
      }
      const std::string band = "Band" + std::to_string(step);
      feedback().logLines({band + " Max Reflectane Value is: " + FloatToStr(p.shownMaxValueFloat(reflectance, rows, columns)),
                           band + " Min Reflectane Value is: " + FloatToStr(p.shownMinValueFloat(reflectance, rows, columns)),
                           " "});
      currentGraphicsProcessor = nullptr;
    }
    masks.push_back(manager.allocateByteRows(nullptr, rows, columns));
    applyCriterion(reflectance, w.bandSlot1Bytes, masks.back(), rows, columns, criterionOfGroup(step));
    manager.freeFloatRows(reflectance, rows);
  }
  logCriteriaCoverage(combinePassMasks(masks, rows, columns), w.bandSlot1Bytes, rows, columns);
  showCriteriaResult(w, w.bandSlot1Bytes, masks.front(), rows, columns, false);
  for (unsigned char** mask : masks) manager.freeByteRows(mask, rows);
}

}  // namespace analyzer
