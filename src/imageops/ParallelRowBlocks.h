#pragma once
// Rows of a picture or band worked on every usable core. The rows go in
// blocks: the threads share a block, and between blocks the calling thread
// moves the progress bar one step per row of it and pumps messages once
// (nothing can arrive between steps taken back to back).
#include <algorithm>
#include <cstdint>

#include "imageops/OperationCarrier.h"
#include "platform/ParallelParts.h"
#include "platform/UsableCores.h"
#include "session/Feedback.h"

namespace imageops {

// Rows of rowBytes that make a part of about 1 MB.
inline int rowsPerPart(int64_t rowBytes) { return int(platform::rowsPerPart(rowBytes, int64_t(1) << 20)); }

// part(from, to) for disjoint parts of [first, last), each at least
// minimumPart rows where the block allows; the bar counts up to barMaximum.
template <class Part>
void forEachRowBlockInParallel(int first, int last, int barMaximum, int minimumPart, Part part) {
  ProgressRun progress(barMaximum, Pump::off);
  const int block = std::max(1, platform::usableCores()) * std::max(minimumPart, 8);
  for (int from = first; from < last; from += block) {
    const int to = std::min(last, from + block);
    platform::forEachPartInParallel(from, to, minimumPart, [&](int64_t a, int64_t b) {
      part(int(a), int(b));
    });
    for (int r = from; r < to; ++r) progress.step();
    processPendingMessages();
  }
}

}  // namespace imageops
