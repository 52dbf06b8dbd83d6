#pragma once
// An in-place sweep over rows and columns in reading order, where each cell
// reads cells updated earlier in the same sweep, run on several cores with
// the results of the plain sequential sweep: a row works a span of columns
// once the row above is `reach` columns past the span's end. When every
// cell's work touches only cells within `reach` rows and columns of its own,
// each cell then sees what it sees in the sequential sweep, so every result
// is bit-identical whatever the thread count.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/ParallelParts.h"

namespace platform {

// Waits until progress reaches column: a short spin first, since the band
// above is usually a block ahead and a sleep costs more than a block.
inline void awaitColumn(const std::atomic<int>& progress, int column) {
  int seen = progress.load(std::memory_order_acquire);
  for (int spins = 0; seen < column && spins < 2048; ++spins) {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
    seen = progress.load(std::memory_order_acquire);
  }
  while (seen < column) {
    progress.wait(seen, std::memory_order_acquire);
    seen = progress.load(std::memory_order_acquire);
  }
}

// span(r, from, to) does the cells of row r at columns from .. to - 1, left
// to right, for rows firstRow .. endRow - 1 and columns firstColumn ..
// endColumn - 1. onCallerBand() runs on the calling thread now and then
// (messages can be pumped there).
//
// The rows go in bands of consecutive rows, a band to a thread. A thread
// works its band in blocks of columns, each row's block `reach` columns left
// of the block of the row above, and waits only at the band's first row for
// the band above: one wait per block of a band, not per block of a row.
template <class Span, class OnCallerBand>
void wavefrontSweep(int firstRow, int endRow, int firstColumn, int endColumn, int reach, Span span,
                    OnCallerBand onCallerBand) {
  const int rows = endRow - firstRow;
  if (rows <= 0 || endColumn <= firstColumn) return;
  constexpr int kBlock = 256;
  // Bands below this many cells are not worth the threads.
  constexpr int64_t kSmallest = int64_t(1) << 16;
  const int threads = usableCores();
  if (threads < 2 || int64_t(rows) * (endColumn - firstColumn) < kSmallest || rows < 4) {
    for (int r = firstRow; r < endRow; ++r) {
      span(r, firstColumn, endColumn);
      onCallerBand();
    }
    return;
  }
  // About eight bands a thread, so that threads finish together; a band's
  // skew stays within half a block.
  const int bandRows = std::clamp(rows / (8 * threads), 1, std::max(1, kBlock / (2 * reach)));
  const int bands = (rows + bandRows - 1) / bandRows;
  // done[b]: the columns the last row of band b has finished.
  std::vector<std::atomic<int>> done(static_cast<size_t>(bands));
  for (auto& d : done) d.store(firstColumn, std::memory_order_relaxed);
  std::atomic<int> nextBand{0};
  forEachPartInParallel(0, bands, 1, [&](int64_t part, int64_t) {
    const bool caller = part == 0;
    for (int b = nextBand.fetch_add(1); b < bands; b = nextBand.fetch_add(1)) {
      const int top = firstRow + b * bandRows, height = std::min(bandRows, endRow - top);
      const int lastSkew = (height - 1) * reach;
      for (int blockEnd = firstColumn + kBlock; blockEnd - kBlock - lastSkew < endColumn; blockEnd += kBlock) {
        if (b > 0) awaitColumn(done[size_t(b - 1)], std::min(endColumn, blockEnd + reach));
        for (int k = 0; k < height; ++k) {
          const int from = std::max(firstColumn, blockEnd - kBlock - k * reach);
          const int to = std::min(endColumn, blockEnd - k * reach);
          if (from < to) span(top + k, from, to);
        }
        done[size_t(b)].store(std::min(endColumn, blockEnd - lastSkew), std::memory_order_release);
        done[size_t(b)].notify_all();
      }
      if (caller) onCallerBand();
    }
  });
}

}  // namespace platform
