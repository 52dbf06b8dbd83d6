#include "imageops/OperationCarrier.h"

#include <algorithm>
#include <cstdint>

#include "platform/ParallelParts.h"
#include "session/Feedback.h"

namespace imageops {

void logLines(std::initializer_list<std::string> lines) { feedback().logLines(lines); }

ProgressRun::ProgressRun(int maximum, Pump pump) : pump_(pump) {
  feedback().startProgress(maximum);
}

void hideProgressBar() { feedback().endProgress(); }

ProgressRun::~ProgressRun() { hideProgressBar(); }

void ProgressRun::step() {
  feedback().stepProgress();
  if (pump_ == Pump::afterEachStep) feedback().pump();
}

void applyLevelTable(const LevelTable& table, unsigned char* const* source,
                     unsigned char* const* target, int rows, int columns) {
  // Rows on every core: each row's levels depend on that row alone.
  const int64_t rowsPerPart = platform::rowsPerPart(columns, int64_t(1) << 18);
  platform::forEachRowInParallel(rows, rowsPerPart, [&](int r) {
    const unsigned char* in = source[r];
    unsigned char* out = target[r];
    // Locals, since a byte stored could otherwise change what the loop reads of them.
    const unsigned char* levels = table.data();
    const int n = columns;
    for (int c = 0; c < n; ++c) out[c] = levels[in[c]];
  });
}

}  // namespace imageops
