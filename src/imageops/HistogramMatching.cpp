// Changing a band so that its histogram follows a reference band's: by
// cumulative histograms, or by mean and standard deviation. Both end in one
// lookup-table pass over the band.
#include <cmath>

#include "app/ImageProcessingInputBox.h"
#include "imageops/GraphicsProcessor.h"
#include "imageops/HistogramReport.h"
#include "imageops/OperationCarrier.h"
#include "platform/TextConversions.h"

using imageops::Counts;
using imageops::HistogramRole;
using imageops::LevelTable;
using imageops::LevelTest;

namespace {

// One factor is widened before the product is taken, so a band of 50000 x 50000 gives 2500000000
// instead of overflowing an int.
long long pixelsOf(int rows, int columns) { return static_cast<long long>(rows) * columns; }

// Empties the bins of the levels [first, last] and returns their pixels.
long long excludeLevels(Counts& counts, int first, int last) {
  long long excluded = 0;
  // A range whose last is below its first is empty: nothing is cleared and 0 comes back. Callers
  // rely on this when a cutoff sits at the end of the scale.
  for (int i = first; i <= last; ++i) {
    excluded += static_cast<long long>(counts[i]);
    counts[i] = 0;
  }
  return excluded;
}

// The levels kept are lower up to but not including upper, so the defaults drop only level 255.
struct Cutoffs {
  bool clipTail = true;
  int lower = 0, upper = 255;
};

Cutoffs readCutoffs() {
  Cutoffs cutoffs;
  // Without the input box the defaults stand, which means clipping is on.
  if (!imageProcessingInputBox) return cutoffs;
  cutoffs.clipTail = imageProcessingInputBox->ClipTailCheckBox->Checked();
  cutoffs.lower = imageProcessingInputBox->lowerCutoffTrackBar->Position();
  cutoffs.upper = imageProcessingInputBox->upperCutoffTrackBar->Position();
  // Keeps at least one level in the range: cutoffs of 100 and 100 become 100 and 101, and level
  // 100 alone is kept.
  if (cutoffs.upper <= cutoffs.lower) cutoffs.upper = cutoffs.lower + 1;
  return cutoffs;
}

// Levels from mean + sigma / Q up to P x sigma become the mean and the
// levels just above it, one for one.
void removeHighlights(LevelTable& table, double referenceMean, double referenceSigma) {
  // The input box is used unchecked here, so the caller must have tested it. Text that is no
  // number counts as 1, and Q is held to 1 or more because it divides sigma.
  const int p = StrToIntDef(imageProcessingInputBox->removeHighlightsComboBox->Text(), 1);
  const int q = std::max(1, StrToIntDef(imageProcessingInputBox->sigmaDivideComboBox->Text(), 1));
  const long long limit = static_cast<long long>(std::trunc(p * referenceSigma));
  const long long start = static_cast<long long>(std::trunc(referenceSigma / q + referenceMean));
  int k = 0;
  // The index n is a level of the band before matching, though the bounds come from the reference.
  // With mean 60, sigma 40, P 3 and Q 2, levels 80 to 119 become 60 to 99. If P x sigma is not
  // above the start, as with mean 120, sigma 30 and P 3, the table is left as it was.
  for (long long n = std::max(0LL, start); n < limit && n <= 255; ++n) {
    if (k + referenceMean < 256) {
      table[n] = static_cast<unsigned char>(static_cast<int>(referenceMean) + k);
      ++k;
    }
  }
}

// The band's histogram after the table, from its histogram before: each
// level's pixels go to the level the table makes of it. Whole counts, so the
// sums are exact, as counted again from the band.
Counts countsThrough(const LevelTable& table, const Counts& counts) {
  Counts through{};
  for (int v = 0; v < 256; ++v) through[table[v]] += counts[v];
  return through;
}

void reportOutput(const Counts& output, long long pixels, long long excluded) {
  imageops::showHistogram(HistogramRole::output, output);
  imageops::reportStatistics(HistogramRole::output, output, pixels, excluded);
  imageops::logLines({" "});
}

}  // namespace

// Rewrites band in place and returns the same pointer. The two bands may differ in size, since
// shares of pixels are compared and not counts.
unsigned char** graphicsProcessor::matchHistogram8(unsigned char** band,
                                                   unsigned char** reference, int rows,
                                                   int columns, int referenceRows,
                                                   int referenceColumns) {
  imageops::logLines({" ", "Conducting histogram match", " "});
  Counts counts = imageops::countLevelsWhere(band, rows, columns, LevelTest::all);
  // Copied before clipping empties any bins, because the table is later applied to the clipped
  // pixels too and the output histogram has to include them.
  const Counts unclipped = counts;
  Counts referenceCounts =
      imageops::countLevelsWhere(reference, referenceRows, referenceColumns, LevelTest::all);
  imageops::showHistogram(HistogramRole::input, counts);
  imageops::showHistogram(HistogramRole::reference, referenceCounts);

  const long long pixels = pixelsOf(rows, columns);
  const long long referencePixels = pixelsOf(referenceRows, referenceColumns);
  long long excluded = 0, referenceExcluded = 0;
  const Cutoffs cutoffs = readCutoffs();
  if (cutoffs.clipTail) {
    // With cutoffs 10 and 200, levels 0 to 9 and 200 to 255 are emptied. A lower cutoff of 0 makes
    // the first range empty, as an upper one of 256 does the second.
    excluded = excludeLevels(counts, 0, cutoffs.lower - 1) + excludeLevels(counts, cutoffs.upper, 255);
    referenceExcluded = excludeLevels(referenceCounts, 0, cutoffs.lower - 1) +
                        excludeLevels(referenceCounts, cutoffs.upper, 255);
  }
  // Nothing left to match on either side: the band stays as it is.
  const bool nothingCounted = excluded >= pixels || referenceExcluded >= referencePixels;
  // This has to follow the nothingCounted test, which needs the true counts. From here each
  // divisor, pixels less excluded, is one more than the pixels kept, so it is 1 and not 0 when
  // none are left.
  if (cutoffs.clipTail) {
    --excluded;
    --referenceExcluded;
  }
  imageops::reportStatistics(HistogramRole::input, counts, pixels, excluded);
  imageops::logLines({" "});
  const imageops::MeanAndSigma referenceStatistics = imageops::reportStatistics(
      HistogramRole::reference, referenceCounts, referencePixels, referenceExcluded);
  imageops::logLines({" "});
  // Leaving only now means that an unchanged band still gets its input and reference reports, but
  // no output report.
  if (nothingCounted) return band;

  Counts cumulative, referenceCumulative;
  imageops::logLines({"Compute cumulative histograms", " "});
  double sum = 0, referenceSum = 0;
  // The sums run on from step to step, so the levels must be visited in ascending order.
  imageops::forEachRow(0, 256, 255, imageops::Pump::afterEachStep, [&](int i) {
    sum += counts[i] / static_cast<double>(pixels - excluded);
    referenceSum += referenceCounts[i] / static_cast<double>(referencePixels - referenceExcluded);
    cumulative[i] = sum;
    referenceCumulative[i] = referenceSum;
  });

  LevelTable table;
  // Each level goes to the lowest reference level whose cumulative share reaches its own. If level
  // 50 has share 0.30 and the reference has 0.25 at 79 and 0.32 at 80, then 50 becomes 80. Levels
  // emptied below the lower cutoff have share 0 and become 0.
  for (int i = 0; i < 255; ++i) {
    int j = 0;
    while (j < 256 && referenceCumulative[j] < cumulative[i]) ++j;
    // The search can run off the end, as the two totals need not be equal: 1000 kept pixels over
    // 1001 end higher than 100 over 101. Such levels become 255.
    table[i] = static_cast<unsigned char>(j < 256 ? j : 255);
  }
  table[255] = 255;
  // Comes after the table is filled, since it overwrites entries, possibly including the one for
  // 255.
  if (imageProcessingInputBox && imageProcessingInputBox->removeHighlightsCheckBox->Checked())
    removeHighlights(table, referenceStatistics.mean, referenceStatistics.sigma);
  imageops::applyLevelTable(table, band, band, rows, columns);
  reportOutput(countsThrough(table, unclipped), pixels, excluded);
  return band;
}

// Shifts and scales the band's levels so that its mean and spread move to those of the reference.
// The cutoffs of the input box play no part here. Band is changed in place and returned.
unsigned char** graphicsProcessor::matchMeanAndSigma8(unsigned char** band,
                                                      unsigned char** reference, int rows,
                                                      int columns, int referenceRows,
                                                      int referenceColumns) {
  const Counts counts = imageops::countLevelsWhere(band, rows, columns, LevelTest::all);
  const Counts referenceCounts =
      imageops::countLevelsWhere(reference, referenceRows, referenceColumns, LevelTest::all);
  imageops::showHistogram(HistogramRole::input, counts);
  imageops::showHistogram(HistogramRole::reference, referenceCounts);
  imageops::reportStatistics(HistogramRole::input, counts, pixelsOf(rows, columns), 0);
  imageops::logLines({" "});
  imageops::reportStatistics(HistogramRole::reference, referenceCounts,
                             pixelsOf(referenceRows, referenceColumns), 0);
  imageops::logLines({" "});

  // All four figures are taken before the table is applied, which overwrites the levels that m1
  // and s1 are measured from.
  const float m1 = mean8(band, rows, columns, 0);
  const float m2 = mean8(reference, referenceRows, referenceColumns, 0);
  const double s1 = standardDeviation8(band, rows, columns, m1, 0);
  const double s2 = standardDeviation8(reference, referenceRows, referenceColumns, m2, 0);
  // A band of one level has no spread to scale: it stays as it is.
  Counts output = counts;
  if (s1 > 0) {
    LevelTable table;
    for (int v = 0; v < 256; ++v) {
      // Levels 0, 1 and 2 map to themselves, whatever the statistics say.
      if (v <= 2) {
        table[v] = static_cast<unsigned char>(v);
        continue;
      }
      // With m1 100, s1 20, m2 120 and s2 30, level 110 becomes 10 x 1.5 + 120 = 135, and level
      // 200 gives 270, which is held to 255.
      float o = static_cast<float>((v - static_cast<long double>(m1)) * (s2 / s1) + m2);
      // The limits come before the cast because converting a float outside 0 to 255 to unsigned
      // char is undefined. The cast drops the fraction, so 136.5 becomes 136.
      if (o > 255) o = 255;
      if (o < 0) o = 0;
      table[v] = static_cast<unsigned char>(o);
    }
    imageops::applyLevelTable(table, band, band, rows, columns);
    output = countsThrough(table, counts);
  }
  reportOutput(output, pixelsOf(rows, columns), 0);
  return band;
}
