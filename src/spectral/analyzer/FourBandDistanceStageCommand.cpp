// The four-band analyzer's distance and angle stage: SPOT and NAIP through
// the 8-bit kernel, the nine-class colour map (no class is masked and no
// coverage is reported here), the legend, and a second target's pass.
#include <array>

#include "app/GapForm.h"
#include "app/MainWindow.h"
#include "display/DisplayCommandSteps.h"
#include "imageops/GraphicsProcessor.h"
#include "platform/TextConversions.h"
#include "session/AllocationManager.h"
#include "session/Feedback.h"
#include "spectral/analyzer/AnalyzerModes.h"
#include "spectral/analyzer/DistanceStage.h"
#include "spectral/analyzer/SpectralAnalyzerForm.h"
#include "spectral/analyzer/FourBandStage.h"
#include "spectral/analyzer/SpectralCriteriaForm.h"

namespace analyzer {

namespace {

std::array<float, 4> fourTargets() {
  std::array<float, 4> t{};
  for (int band = 1; band <= 4; ++band)
    t[size_t(band - 1)] = float(spectralCriteriaForm->trackBar(band)->Position()) * 0.0001f;
  return t;
}

// Null when a SPOT band's parameter form was closed without OK.
float** fourBandDistance(const RunData& run, int rows, int columns) {
  const std::array<float, 4> t = fourTargets();
  graphicsProcessor p;
  currentGraphicsProcessor = &p;
  unsigned char** const* b = run.runBandBytes;
  float** distance = p.spectralDistance6Band8(b[1], b[2], b[3], b[4], nullptr, nullptr, t[0], t[1],
                                              t[2], t[3], 0, 0, rows, columns, run.analysisType);
  currentGraphicsProcessor = nullptr;
  if (gapForm->getAccepted()) return distance;
  AllocationManager().freeFloatRows(distance, rows);
  return nullptr;
}

DistanceExtremes extremesOf(float** distance, int rows, int columns) {
  graphicsProcessor p;
  return takeExtremes(p, distance, rows, columns);
}

// The class pass over the run's bands with the mask kept as band 1's grey.
void paintFourBandClasses(TMainWindow& w, const RunData& run, float** distance,
                          const DistanceExtremes& e, unsigned char** mask, int rows, int columns) {
  ClassifierPlanes planes = runPlanes(w, run);
  planes.mask = mask;
  ClassifierOptions options;
  options.fractionLevel = fractionLevel();
  options.maskLevel = -1;
  classifyDistances(distance, rows, columns, e, planes, options);
}

// The second target's pass into image 2; false when one of its forms was
// not answered with OK, which ends the run.
bool secondPass(TMainWindow& w, RunData& run, unsigned char** mask, bool scaleShown, int rows, int columns) {
  if (spectralCriteriaForm->ShowModal() != mrOk) return false;
  Form44->SpectralAnalyzerImage21->setEnabled(true);
  const int slots[4] = {1, 2, 3, 5};
  for (int k = 0; k < 4; ++k) run.runBandBytes[k + 1] = reloadSlot(w, slots[k]);
  w.bandSlot1Bytes = run.runBandBytes[1];
  if (!(run.runBandBytes[1] && run.runBandBytes[2] && run.runBandBytes[3] && run.runBandBytes[4])) return true;
  float** second = fourBandDistance(run, rows, columns);
  if (!second) return false;
  spectralCriteriaForm->TwoSpectraCheckBox->setChecked(false);
  DistanceExtremes e;
  {
    graphicsProcessor p;
    e = logExtremes(p, second, rows, columns);
  }
  paintFourBandClasses(w, run, second, e, mask, rows, columns);
  showImage2(runPlanes(w, run), rows, columns);
  AllocationManager().freeFloatRows(second, rows);
  if (scaleShown) storeColorBarLevels(e, false, 2);
  return true;
}

}  // namespace

void runFourBandDistanceStage(TMainWindow& w, RunData& run) {
  const int rows = w.bandSlot1Rows, columns = w.bandSlot1Columns;
  Form44->colorBar->setVisible(true);
  for (TLabel* label : Form44->levelLabels) label->setVisible(true);
  AllocationManager manager;
  float** distance = fourBandDistance(run, rows, columns);
  if (!distance) return;
  const DistanceExtremes first = extremesOf(distance, rows, columns);
  feedback().logLines({"Max Euclidean Distance Value is: " + FloatToStr(first.max),
                       "Min Euclidian Distance Value is: " + FloatToStr(first.min), " "});
  unsigned char** mask = manager.allocateByteRows(nullptr, rows, columns);
  paintFourBandClasses(w, run, distance, first, mask, rows, columns);
  ClassifierPlanes planes = runPlanes(w, run);
  planes.mask = mask;
  showDistanceResult(w, planes, rows, columns);
  const bool scaleShown = spectralCriteriaForm->euclidianDistanceCheckBox->Checked();
  if (scaleShown) storeColorBarLevels(first, false, 1);
  manager.freeFloatRows(distance, rows);

  const bool cancelled =
      spectralCriteriaForm->TwoSpectraCheckBox->Checked() && !secondPass(w, run, mask, scaleShown, rows, columns);
  if (!cancelled) enableMenuItems(w, {"jpg2"});
  manager.freeByteRows(mask, rows);
}

}  // namespace analyzer
