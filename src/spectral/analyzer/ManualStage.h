#pragma once
// The manual criteria stages and the result they share.
#include "spectral/analyzer/AnalyzerRun.h"

namespace analyzer {

// Band 1 in gray with the passing pixels in red as the analyzer's image 1;
// with maskWindowAndSaves also band 1 as its band image, the mask window
// when asked and every RGB save item, else only the jpg save.
void showCriteriaResult(TMainWindow& w, unsigned char** band1, unsigned char** passMask, int rows,
                        int columns, bool maskWindowAndSaves);

// The multi-band engine's manual modes.
void runManualStage(TMainWindow& w, RunData& run);

}  // namespace analyzer
