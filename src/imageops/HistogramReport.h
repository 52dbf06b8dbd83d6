#pragma once
// What the histogram operations share: counting with a level test, the
// statistics block (log lines and the form's labels), the dump and the
// plots on the histogram form.
#include <array>

#include "imageops/LevelArithmetic.h"
#include "session/DialogFeedback.h"

namespace imageops {

using Counts = std::array<double, 256>;

enum class LevelTest { all, withinCutoffs, betweenCutoffs };

// Pixel counts of the levels that pass the test against the options
// dialog's cutoffs: all; lower <= v <= upper; lower < v < upper.
Counts countLevelsWhere(unsigned char* const* band, int rows, int columns, LevelTest test);
Counts asCounts(const LevelHistogram& histogram);
double countedTotal(const Counts& counts);

using ::HistogramRole;

struct MeanAndSigma {
  double mean, sigma;
};

// Mean level and standard deviation over divisor pixels; 0 when it is not
// above 0.
double meanOver(const Counts& counts, long long divisor);
double sigmaOver(const Counts& counts, double mean, long long divisor);

// Logs the mean and sigma over (pixels - excluded) and writes them to the
// role's labels as whole numbers.
MeanAndSigma reportStatistics(HistogramRole role, const Counts& counts, long long pixels,
                              long long excluded);
// Keeps and plots the counts on the histogram form.
void showHistogram(HistogramRole role, const Counts& counts);
void showHistogramForm();

// The "level  count" line of one level, the lines of levels 0 .. levels-1,
// and the whole dump with its opening and closing lines.
void dumpLevelLine(const Counts& counts, int level);
void dumpLevelLines(const Counts& counts, int levels);
void dumpHistogram(const Counts& counts);
void logDumpOpening();
void logDumpClosing();

}  // namespace imageops
