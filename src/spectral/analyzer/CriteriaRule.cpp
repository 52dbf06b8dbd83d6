/*
 * Reads each band's threshold from the criteria form, folds the per-band pass masks into one and
 * logs what share of the pixels with data it covers.
 */
#include "spectral/analyzer/CriteriaRule.h"

#include "platform/TextConversions.h"
#include "session/Feedback.h"
#include "spectral/analyzer/SpectralCriteriaForm.h"

namespace analyzer {

Criterion criterionOfGroup(int group) {
  const TspectralCriteriaForm* f = spectralCriteriaForm;
  // Groups count from 1, the form's arrays from 0.
  const int i = group - 1;
  return {f->includeCheckBoxes[i]->Checked(), f->exceedRadioButtons[i]->Checked(),
          f->bandTrackBars[i]->Position() * 0.0001L};
}

long long combinePassMasks(const std::vector<unsigned char**>& masks, int rows, int columns) {
  long long passCount = 0;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      bool all = true;
      // Stops at the first mask that fails. masks[0] is both input and output, written only after
      // it was read, and the list must hold at least one mask.
      for (size_t k = 0; k < masks.size() && all; ++k) all = masks[k][r][c] != 0;
      masks[0][r][c] = all ? 1 : 0;
      passCount += all;
    }
  return passCount;
}

void logCriteriaCoverage(long long passCount, unsigned char** data, int rows, int columns) {
  long long dataCount = 0;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) dataCount += data[r][c] != 0;
  const float percent = dataCount > 0 ? float(passCount) / float(dataCount) * 100 : 0.0f;
  feedback().logLines({"Percent coverage is:  " + FloatToStr(percent) + "%", " "});
}

}  // namespace analyzer
