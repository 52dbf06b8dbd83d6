// The hand-over from a loaded run to the stage of its mode. A mode whose
// stage is not here ends with its run's arrays freed by releaseRun.
#include "spectral/analyzer/AnalyzerModes.h"
#include "spectral/analyzer/AnalyzerRun.h"
#include "spectral/analyzer/DistanceStage.h"
#include "spectral/analyzer/FourBandStage.h"
#include "spectral/analyzer/ManualStage.h"

namespace analyzer {

void runSpectralStage(TMainWindow& w, const SpectralMode& mode, RunData& run) {
  if (mode.stage == Stage::distance || mode.analysisType == 200) runDistanceStage(w, run);
  if (mode.stage == Stage::reflectanceDistance || mode.stage == Stage::toaDistance || mode.analysisType == 201)
    runReaderDistanceStage(w, run);
  if (mode.stage == Stage::manual) runManualStage(w, run);
}

void runFourBandStage(TMainWindow& w, const FourBandMode& mode, RunData& run) {
  if (mode.method == Method::manual)
    runFourBandManualStage(w, mode, run);
  else if (!mode.sixteenBit)
    runFourBandDistanceStage(w, run);
  else
    runReaderDistanceStage(w, run);
}

}  // namespace analyzer
