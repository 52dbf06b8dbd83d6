#pragma once
class TMainWindow;

namespace analyzer {
struct SpectralMode;
struct RunData;

// Input checks, band loading, first colour view and size check of one
// multi-band run; true when the run goes on to the dispatch. On false the
// run's message (if any) has been shown; its arrays are left for releaseRun.
bool loadSpectralRun(TMainWindow& w, const SpectralMode& mode, RunData& run);
}  // namespace analyzer
