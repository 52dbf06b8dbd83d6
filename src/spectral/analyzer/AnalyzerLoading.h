#pragma once
class TMainWindow;

namespace analyzer {
struct SpectralMode;
struct RunData;

// Input checks, band loading, first colour view and size check of one
// multi-band run; true when the run goes on to the dispatch. On false the
// run's message (if any) has been shown; its arrays are left for releaseRun.
bool loadSpectralRun(TMainWindow& w, const SpectralMode& mode, RunData& run);

// Slots 1 to 6 as Landsat 7 L1G bands 1, 2, 3, 4, 5 and 7 under the
// criteria form, whatever the mode; other files are refused. The bands
// read are left in the run for releaseRun.
void analyseL1gBands(TMainWindow& w, RunData& run);
}  // namespace analyzer
