// Histograms of 8-bit bands shown on the histogram form, their statistics
// and dumps, and the dark-area threshold of dark-object subtraction.
#include <algorithm>

#include "imageops/GraphicsProcessor.h"
#include "imageops/HistogramReport.h"
#include "imageops/OperationCarrier.h"
#include "platform/TextConversions.h"

using imageops::Counts;
using imageops::HistogramRole;
using imageops::LevelTest;

namespace {

// Reads exactly 256 doubles, so the pointer must lead to a full histogram.
Counts copied(const double* histogram) {
  Counts counts;
  std::copy(histogram, histogram + 256, counts.begin());
  return counts;
}

// Widened before multiplying: 50000 x 50000 is 2.5 billion, more than a 32-bit int holds.
long long pixelsOf(int rows, int columns) { return static_cast<long long>(rows) * columns; }

// The statistics of only the pixels that were counted.
void reportCounted(HistogramRole role, const Counts& counts, int rows, int columns) {
  // Passing the uncounted pixels as excluded makes the divisor equal to the counted total: with
  // 400 of 1000 pixels kept, 600 are excluded and the sums are divided by 400. If no pixel passes,
  // the divisor is 0 and both statistics come out as 0.
  const long long pixels = pixelsOf(rows, columns);
  imageops::reportStatistics(role, counts, pixels,
                             pixels - static_cast<long long>(imageops::countedTotal(counts)));
}

}  // namespace

double graphicsProcessor::histogramMean(const double* histogram, int rows, int columns,
                                        int excluded) {
  return imageops::meanOver(copied(histogram), pixelsOf(rows, columns) - excluded);
}

double graphicsProcessor::histogramSigma(const double* histogram, double mean, int rows,
                                         int columns, int excluded) {
  return imageops::sigmaOver(copied(histogram), mean, pixelsOf(rows, columns) - excluded);
}

// The cutoff levels themselves are counted here. Plot, statistics and dump share one set of
// counts, so they agree even if a track bar moves meanwhile; levels outside the cutoffs are dumped
// as 0.
void graphicsProcessor::computeHistogram8(unsigned char** band, int rows, int columns) {
  imageops::logLines({" ", "Computing Histogram", " "});
  const Counts counts = imageops::countLevelsWhere(band, rows, columns, LevelTest::withinCutoffs);
  imageops::showHistogram(HistogramRole::input, counts);
  reportCounted(HistogramRole::input, counts, rows, columns);
  imageops::dumpHistogram(counts);
  imageops::showHistogramForm();
}

// Unlike computeHistogram8, this leaves out the cutoff levels themselves. The bands may differ in
// size, since the statistics of each are divided by its own counted pixels.
void graphicsProcessor::compareHistograms8(unsigned char** band, unsigned char** reference,
                                           int rows, int columns, int referenceRows,
                                           int referenceColumns) {
  imageops::logLines({" ", "Comparing two histograms", " "});
  const Counts counts = imageops::countLevelsWhere(band, rows, columns, LevelTest::betweenCutoffs);
  const Counts referenceCounts = imageops::countLevelsWhere(reference, referenceRows,
                                                            referenceColumns,
                                                            LevelTest::betweenCutoffs);
  imageops::showHistogram(HistogramRole::input, counts);
  imageops::showHistogram(HistogramRole::reference, referenceCounts);
  reportCounted(HistogramRole::input, counts, rows, columns);
  imageops::logLines({" "});
  reportCounted(HistogramRole::reference, referenceCounts, referenceRows, referenceColumns);
  imageops::logLines({" "});
  imageops::showHistogramForm();
}

// Returns the first level that passes the test, or 0 when none does; a result of 0 can also be a
// find at level 0, and only the logged threshold line tells the two apart.
int graphicsProcessor::findDarkAreaThreshold8(unsigned char** band, int rows, int columns,
                                              int selectedCount, uint8_t automatic) {
  imageops::logLines({" ", "Computing Histogram", " "});
  Counts counts = imageops::countLevelsWhere(band, rows, columns, LevelTest::all);
  // Cleared before the search, so that a large number of zero pixels cannot pass as the selected
  // threshold at level 0.
  counts[0] = 0;
  imageops::showHistogram(HistogramRole::input, counts);
  imageops::reportStatistics(HistogramRole::input, counts, pixelsOf(rows, columns), 0);
  imageops::logDumpOpening();
  int threshold = 0;
  // The automatic test reads the next level too, so it must stop at 254 to stay inside the 256
  // counts.
  const int lastLevel = automatic ? 254 : 255;
  for (int level = 0; level <= lastLevel; ++level) {
    imageops::dumpLevelLine(counts, level);
    // Automatic mode returns the level just below a jump, the other mode the level that itself
    // exceeds the count. With 30, 90 and 250 pixels at levels 10, 11 and 12, and no earlier match,
    // the steps are 60 and 160 and give 11, while a selectedCount of 100 gives 12. A step of
    // exactly 100 does not pass.
    const bool found = automatic ? counts[level + 1] - counts[level] > 100
                                 : counts[level] > selectedCount;
    if (found) {
      threshold = level;
      imageops::logLines(
          {(automatic ? "Computed threshold is:  " : "Selected threshold is:  ") + IntToStr(level),
           "  "});
      break;
    }
  }
  // The full dump follows the lines logged by the search, within the same opening and closing.
  imageops::dumpLevelLines(counts, 256);
  imageops::logDumpClosing();
  imageops::showHistogramForm();
  return threshold;
}
