// The X-Y scatter plot of two 8-bit bands: replicate counts of each pair of
// grey levels, then one coloured cross per occupied cell on the scatter form (the
// second band across, the first up), with the first band's line on the
// second when the regression is switched on.
#include <algorithm>
#include <vector>

#include "imageops/GraphicsProcessor.h"
#include "imageops/OperationCarrier.h"
#include "imageops/SampledGrid.h"
#include "platform/TextConversions.h"
#include "session/AllocationManager.h"
#include "session/DialogFeedback.h"
#include "session/Feedback.h"
#include "vcl/Application.h"

namespace {

// Where each band is read along one dimension: the band of the smaller
// count at the index itself, the larger at the index times their ratio
// (-1 where that falls outside it).
struct Reading {
  std::vector<int> first, second;
};

Reading readingAlong(int firstCount, int secondCount) {
  const int smaller = std::min(firstCount, secondCount), larger = std::max(firstCount, secondCount);
  const float ratio = smaller > 0 ? static_cast<float>(larger) / smaller : 1.0f;
  Reading reading;
  for (int i = 0; i < smaller; ++i) {
    const double scaled = static_cast<double>(i) * ratio;
    const int far = scaled < larger ? static_cast<int>(scaled) : -1;
    reading.first.push_back(firstCount == smaller ? i : far);
    reading.second.push_back(secondCount == smaller ? i : far);
  }
  return reading;
}

}  // namespace

int graphicsProcessor::drawScatterPlot(unsigned char** first, unsigned char** second,
                                       int firstRows, int firstColumns, int secondRows,
                                       int secondColumns) {
  imageops::logLines({" ", "Computing Scatter Plot", " "});
  dialogFeedback().drawScatterAxes();
  if (regressionEnabled) {
    if (firstRows == secondRows && firstColumns == secondColumns)
      fitLine(second, first, firstRows, firstColumns);
    else
      ShowMessage(
          "Regression computation requires that row and column counts must match exactly.  "
          "Resize one of your input bands.");
  }

  const Reading rows = readingAlong(firstRows, secondRows);
  const Reading columns = readingAlong(firstColumns, secondColumns);
  const int visitedRows = int(rows.first.size()), visitedColumns = int(columns.first.size());
  // pair(r, c, visit) calls visit(first value, second value) for a pair of data.
  auto pair = [&](int r, int c, auto&& visit) {
    const int fr = rows.first[size_t(r)], sr = rows.second[size_t(r)];
    const int fc = columns.first[size_t(c)], sc = columns.second[size_t(c)];
    if (fr < 0 || sr < 0 || fc < 0 || sc < 0) return;
    const int p = first[fr][fc], q = second[sr][sc];
    if (p != 0 && q != 0) visit(p, q);
  };

  long long points = 0;
  imageops::visitGrid(visitedRows, visitedColumns, regressionSamplingStep,
                      [&](int r, int c) { pair(r, c, [&](int, int) { ++points; }); });
  dialogFeedback().showScatterPointCount(points);

  allocator = new AllocationManager;
  scatterCounts = allocator->allocateInt32Rows(nullptr, 256, 256);
  delete allocator;
  allocator = nullptr;
  for (int i = 0; i < 256; ++i) std::fill(scatterCounts[i], scatterCounts[i] + 256, 0);
  Feedback& progress = feedback();
  progress.startProgress(visitedRows);
  progress.setProgressPosition(0);
  imageops::logLines({" "});
  // Entry [second][first]: the cell the plot puts at (second, first). A
  // cell's cross is the same at every visit, so drawing each occupied cell
  // once, in the order of their last visits, leaves the picture that a cross
  // per pair would.
  std::vector<long long> lastVisit(256 * 256, -1);
  long long visit = 0;
  imageops::visitGrid(
      visitedRows, visitedColumns, regressionSamplingStep,
      [&](int r, int c) {
        pair(r, c, [&](int p, int q) {
          ++scatterCounts[q][p];
          lastVisit[size_t(q) * 256 + size_t(p)] = visit++;
        });
      },
      [&] { progress.stepProgress(); });

  const int maximum = maxValueInt(scatterCounts, 256, 256);
  // No pair at all leaves the smallest count at its start value: no span.
  const int span = points > 0 ? maximum - minValueInt(scatterCounts, 256, 256) : 0;
  std::vector<int> cells;
  for (int cell = 0; cell < 256 * 256; ++cell)
    if (lastVisit[size_t(cell)] >= 0) cells.push_back(cell);
  std::sort(cells.begin(), cells.end(), [&](int a, int b) { return lastVisit[size_t(a)] < lastVisit[size_t(b)]; });
  dialogFeedback().plotScatterCells(maximum, cells, span, scatterCounts);
  progress.setProgressShown(false);
  allocator = new AllocationManager;
  allocator->freeInt32Rows(scatterCounts, 256);
  delete allocator;
  allocator = nullptr;
  scatterCounts = nullptr;
  return 0;
}
