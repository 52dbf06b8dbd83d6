#pragma once
// The stages of the four-band analyzer.
#include "spectral/analyzer/AnalyzerRun.h"

namespace analyzer {

// SPOT and NAIP distance and angle modes (8-bit bands).
void runFourBandDistanceStage(TMainWindow& w, RunData& run);
// SPOT, NAIP, Sequoia and RedEdge manual modes.
void runFourBandManualStage(TMainWindow& w, const FourBandMode& mode, RunData& run);

}  // namespace analyzer
