// The hand-over from a loaded run to the stage of its mode. The stages that
// turn a run into a result keep what they use; until one takes a mode, the
// run's arrays are freed by releaseRun as after any other end.
#include "spectral/analyzer/AnalyzerModes.h"
#include "spectral/analyzer/AnalyzerRun.h"

namespace analyzer {

void runSpectralStage(TMainWindow&, const SpectralMode&, RunData&) {}

void runFourBandStage(TMainWindow&, const FourBandMode&, RunData&) {}

}  // namespace analyzer
