/*
 * Counts the pixels of 8-bit bands by level and reports the counts as logged statistics, a logged
 * dump and plots. A band is counted in integers, copied to doubles and filtered by level; the
 * resulting Counts then go by reference to the statistics, the dump and the form. The divisor of
 * the statistics is not derived from the counts, so a caller that filters levels must also pass
 * how many pixels it left out. Log lines appear in the order of the calls.
 */
#include "imageops/HistogramReport.h"

#include <cmath>
#include <numeric>

#include "app/ImageProcessingInputBox.h"
#include "imageops/OperationCarrier.h"
#include "platform/TextConversions.h"
#include "session/DialogFeedback.h"

namespace imageops {

// Level 0 adds nothing to the sum but weighs in through divisor: three pixels at 0 and one at 200
// give 50 over 4, and 200 over 1.
double meanOver(const Counts& counts, long long divisor) {
  if (divisor <= 0) return 0;
  double sum = 0;
  for (int i = 0; i < 256; ++i) sum += i * counts[i];
  return sum / divisor;
}

// Divides by divisor itself, not divisor - 1, and expects the mean of the same counts: one pixel
// each at 10 and 20, mean 15, give sqrt(50 / 2) = 5.
double sigmaOver(const Counts& counts, double mean, long long divisor) {
  if (divisor <= 0) return 0;
  double sum = 0;
  for (int i = 0; i < 256; ++i) sum += std::pow(i - mean, 2) * counts[i];
  return std::sqrt(sum / divisor);
}

Counts countLevelsWhere(unsigned char* const* band, int rows, int columns, LevelTest test) {
  Counts counts = asCounts(countLevels(band, rows, columns));
  if (test == LevelTest::all) return counts;
  int lower = 0, upper = 255;
  // Without the dialog the bounds stay 0 and 255: withinCutoffs then keeps all levels, while
  // betweenCutoffs still drops 0 and 255.
  if (imageProcessingInputBox) {
    lower = imageProcessingInputBox->lowerCutoffTrackBar->Position();
    upper = imageProcessingInputBox->upperCutoffTrackBar->Position();
  }
  for (int v = 0; v < 256; ++v) {
    // With cutoffs 10 and 20 this keeps 10 to 20 or 11 to 19; with both at 10 it keeps one level
    // or none.
    const bool kept = test == LevelTest::withinCutoffs ? lower <= v && v <= upper
                                                       : lower < v && v < upper;
    if (!kept) counts[v] = 0;
  }
  return counts;
}

Counts asCounts(const LevelHistogram& histogram) {
  Counts counts;
  for (int i = 0; i < 256; ++i) counts[i] = static_cast<double>(histogram.bins[i]);
  return counts;
}

double countedTotal(const Counts& counts) { return std::accumulate(counts.begin(), counts.end(), 0.0); }

MeanAndSigma reportStatistics(HistogramRole role, const Counts& counts, long long pixels,
                              long long excluded) {
  const long long divisor = pixels - excluded;
  const double mean = meanOver(counts, divisor);
  const double sigma = sigmaOver(counts, mean, divisor);
  struct Texts {
    const char* meanLine;
    const char* sigmaLine;
  };
  static const Texts texts[] = {
      {"xBar of input histogram is: ", "sigma of input histogram is: "},
      {"xBar of reference histogram is: ", "sigma of reference histogram is: "},
      {"xBar of output histogram is: ", "sigma if output histogram is: "},
  };
  // The role's numeric value picks the row, so the rows must stay in the order of the enumerators.
  const Texts& text = texts[static_cast<int>(role)];
  logLines({text.meanLine + FloatToStr(mean), text.sigmaLine + FloatToStr(sigma)});
  dialogFeedback().showHistogramStatistics(role, mean, sigma);
  return {mean, sigma};
}

void showHistogram(HistogramRole role, const Counts& counts) {
  dialogFeedback().showHistogram(role, counts.data());
}

void showHistogramForm() { dialogFeedback().showHistogramWindow(); }

void dumpLevelLine(const Counts& counts, int level) {
  logLines({IntToStr(level) + "  " + FloatToStr(counts[level])});
}

void dumpLevelLines(const Counts& counts, int levels) {
  for (int level = 0; level < levels; ++level) dumpLevelLine(counts, level);
}

// Separate from dumpHistogram so that findDarkAreaThreshold8 can log its search inside the same
// frame.
void logDumpOpening() { logLines({" ", "Histogram Dump:  ", "-------------- ", " "}); }

void logDumpClosing() { logLines({" ", "End Histogram Dump:  ", " ", " "}); }

void dumpHistogram(const Counts& counts) {
  logDumpOpening();
  dumpLevelLines(counts, 256);
  logDumpClosing();
}

}  // namespace imageops
