#pragma once
#include "imageops/LevelArithmetic.h"

namespace imageops {

// With the options dialog's "Clip Tail" box checked (its default), zero
// pixels are no data: bin 0 is emptied and its count returned as the number
// of pixels to exclude. Unchecked, nothing is excluded.
long long applyClipTail(LevelHistogram& histogram);

}  // namespace imageops
