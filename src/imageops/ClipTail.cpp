/*
 * Empties bin 0 of a level histogram unless the options box is unchecked; without a dialog it
 * counts as checked.
 */
#include "imageops/ClipTail.h"

#include "app/ImageProcessingInputBox.h"

namespace imageops {

long long applyClipTail(LevelHistogram& histogram) {
  const bool clipTail =
      !imageProcessingInputBox || imageProcessingInputBox->ClipTailCheckBox->Checked();
  if (!clipTail) return 0;
  histogram.bins[0] = 0;
  return histogram.zeroPixels;
}

}  // namespace imageops
