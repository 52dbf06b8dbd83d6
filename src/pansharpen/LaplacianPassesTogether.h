#pragma once
// Several Laplacian passes down a plane at once. A pass's row r reads only
// rows r - 1 .. r + 1, so once the pass before it has finished row r + 1 the
// row sees exactly what it sees when the passes run one after another: each
// pass follows the one before a row behind. The passes go in runs of
// consecutive passes, a run to a core: within a run the rows a pass hands on
// stay in that core's cache, and only the run's last pass hands rows to
// another core.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

#include "imageops/OperationCarrier.h"
#include "pansharpen/EngineArithmetic.h"
#include "platform/ParallelParts.h"
#include "platform/Wavefront.h"

namespace pansharpen {

// Planes worth running so: the rows of the first, last and edge steps of a
// pass are then far apart.
inline bool passesGoTogether(int R, int C) { return R >= 8 && C >= 4 && int64_t(R) * C >= (int64_t(1) << 16); }

// `passes` sweeps of fourNeighbourMean over the off-grid cells of R x C,
// each as relaxationSweep<1> with the off-grid edges, one progress step a
// pass, pump() now and then on the calling thread. Within a pass, row r
// (its inner cells, then its two edge cells) waits for the pass before to
// have finished rows 0 .. r + 1; the first row's cells follow row 1, the
// last row's follow row R - 2.
template <class Pump>
void laplacianPassesTogether(unsigned char** a, int R, int C, int f, int passes, Pump pump) {
  const OffGrid offGrid{f};
  const auto offGridIndex = [f](int i) { return i % f != 0; };
  // finished[p]: the rows 0 .. finished[p] - 1 that pass p has left final.
  std::vector<std::atomic<int>> finished(static_cast<size_t>(passes));
  for (auto& rows : finished) rows.store(0, std::memory_order_relaxed);
  imageops::ProgressRun progress(passes, imageops::Pump::afterEachStep);
  int stepped = 0;  // passes the bar has counted, on the calling thread
  const auto countFinishedPasses = [&] {
    while (stepped < passes && finished[size_t(stepped)].load(std::memory_order_acquire) == R) {
      progress.step();
      ++stepped;
    }
  };
  const auto publish = [&](int p, int rows) {
    finished[size_t(p)].store(rows, std::memory_order_release);
    finished[size_t(p)].notify_all();
  };
  const auto edgeRowCells = [&](unsigned char* const* w, int r) {
    if (!offGridIndex(r)) return;
    w[1][0] = static_cast<unsigned char>(meanOfThree(w[1][1] + w[0][0] + w[2][0]));
    w[1][C - 1] = static_cast<unsigned char>(meanOfThree(w[1][C - 2] + w[0][C - 1] + w[2][C - 1]));
  };
  const auto edgeColumnCells = [&](int row, int inside) {
    for (int c = 1; c < C - 1; ++c)
      if (offGridIndex(c))
        a[row][c] = static_cast<unsigned char>(meanOfThree(a[inside][c] + a[row][c - 1] + a[row][c + 1]));
  };
  // The row unit r of pass p: its inner and edge cells for 1 <= r <= R - 2,
  // the first row's after row 1, the last row for r = R - 1.
  const auto rowUnit = [&](int p, int r) {
    if (r == R - 1) {
      edgeColumnCells(R - 1, R - 2);
      publish(p, R);
      return;
    }
    unsigned char* const window[3] = {a[r - 1], a[r], a[r + 1]};
    fourNeighbourSpan(offGrid, window, r, 1, C - 1);
    edgeRowCells(window, r);
    if (r == 1) edgeColumnCells(0, 1);
    publish(p, r == 1 ? 2 : r + 1);
  };
  const int threads = std::min(passes, platform::usableCores());
  const int runLength = (passes + threads - 1) / threads, runs = (passes + runLength - 1) / runLength;
  std::atomic<int> nextRun{0};
  platform::forEachPartInParallel(0, threads, 1, [&](int64_t part, int64_t) {
    const bool caller = part == 0;
    for (int run = nextRun.fetch_add(1); run < runs; run = nextRun.fetch_add(1)) {
      const int first = run * runLength, end = std::min(passes, first + runLength);
      // At each step the run's passes in order, each a row behind the one
      // before: pass q works row step - (q - first).
      for (int step = 1; step - (end - 1 - first) <= R - 1; ++step) {
        for (int q = first; q < end; ++q) {
          const int r = step - (q - first);
          if (r < 1 || r > R - 1) continue;
          if (q == first && q > 0) platform::awaitColumn(finished[size_t(q - 1)], std::min(R, r + 2));
          rowUnit(q, r);
        }
        if (caller && step % 64 == 0) {
          countFinishedPasses();
          pump();
        }
      }
      if (caller) countFinishedPasses();
    }
  });
  countFinishedPasses();
}

}  // namespace pansharpen
