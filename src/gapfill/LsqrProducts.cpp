/*
 * Supplies the matrix products that the LSQR iteration calls in place of a stored matrix. In each
 * routine mode 0 adds A x to y and mode 1 adds A transposed times y to x, so the target vector is
 * added to and never cleared. The sparse image product can run on several threads, using a split
 * of the unknowns prepared once before the solve. The regression and unmixing products run on the
 * calling thread and read the bands or matrix rows straight from their records.
 */
#include "gapfill/LsqrProducts.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include "platform/ParallelParts.h"
#include "session/Feedback.h"

namespace {
constexpr const char* kModeError = "Error interpreting mode flag in test_mult";
}

namespace {

// Products below this many equations stay on the calling thread.
constexpr int64_t kParallelEquations = 1 << 16;

}  // namespace

// Cuts the unknowns into nearly equal ranges and lists for each the equations that may touch it.
// It must be called again if the index rows change.
ImageProductParts splitImageProduct(const imageProductRecord& record, int32_t unknowns) {
  ImageProductParts split;
  const int64_t parts =
      record.equationCount < kParallelEquations ? 1 : std::max(1, platform::usableCores());
  // Adds parts + 1 bounds, the last equal to unknowns. Ten unknowns in four parts give 0, 2, 5, 7,
  // 10.
  for (int64_t p = 0; p <= parts; ++p) split.firstUnknown.push_back(int32_t(unknowns * p / parts));
  split.equationRuns.resize(size_t(parts));
  auto partOf = [&](int32_t column) {
    // Searches the inner bounds only, so the result is always a valid part. With inner bounds 2,
    // 5, 7, column 5 passes two of them and lands in part 2, which holds 5 and 6.
    return int(std::upper_bound(split.firstUnknown.begin() + 1, split.firstUnknown.end() - 1, column) -
               (split.firstUnknown.begin() + 1));
  };
  for (int32_t q = 0; q < record.equationCount; ++q) {
    const int32_t* index = record.indexRows[q];
    // An empty equation has no smallest or largest index to dereference below.
    if (record.entryCounts[q] <= 0) continue;
    // The entries need not be sorted by column, hence the search for both ends.
    const auto [low, high] = std::minmax_element(index, index + record.entryCounts[q]);
    // An equation is listed in each part between its lowest and highest column, even one where it
    // has no entry; the range test in the product filters those out.
    for (int p = partOf(*low); p <= partOf(*high); ++p) {
      auto& runs = split.equationRuns[size_t(p)];
      // Neighbouring equations extend the last run, so 4, 5 and 6 are stored as (4, 7). This
      // relies on q rising.
      if (!runs.empty() && runs.back().second == q) ++runs.back().second;
      else runs.emplace_back(q, q + 1);
    }
  }
  return split;
}

void imageSystemProduct(int32_t mode, dvec* x, dvec* y, void* context) {
  const auto* record = static_cast<const imageProductRecord*>(context);
  float* xs = x->elements;
  float* ys = y->elements;
  if (mode == 0) {
    // Each equation adds to its own y.
    auto addProducts = [&](int64_t from, int64_t to) {
      for (int64_t q = from; q < to; ++q) {
        const int32_t* index = record->indexRows[q];
        const int8_t* coefficient = record->coefficientRows[q];
        for (int j = 0; j < record->entryCounts[q]; ++j)
          ys[q] = float(ys[q] + double(coefficient[j]) * xs[index[j]]);
      }
    };
    // With parts set the equations are shared out among threads, which cannot collide because
    // equation q writes ys[q] alone.
    if (record->parts)
      platform::forEachPartInParallel(0, record->equationCount, kParallelEquations, addProducts);
    else
      addProducts(0, record->equationCount);
  } else if (mode == 1) {
    // One part of the unknowns per thread, each fed its equations in order.
    auto addTransposed = [&](int32_t firstQ, int32_t endQ, int32_t low, int32_t high) {
      // Several equations add to the same unknown, so threads cannot simply divide the equations.
      // The bounds low and high keep each call to the unknowns of its own part.
      for (int32_t q = firstQ; q < endQ; ++q) {
        const int32_t* index = record->indexRows[q];
        const int8_t* coefficient = record->coefficientRows[q];
        for (int j = 0; j < record->entryCounts[q]; ++j)
          if (index[j] >= low && index[j] < high)
            xs[index[j]] = float(xs[index[j]] + double(coefficient[j]) * ys[q]);
      }
    };
    if (!record->parts) {
      // Without a split the bounds are opened wide and one call covers the whole system.
      addTransposed(0, record->equationCount, INT32_MIN, INT32_MAX);
      return;
    }
    const ImageProductParts& split = *record->parts;
    platform::forEachPartInParallel(0, int64_t(split.equationRuns.size()), 1, [&](int64_t from, int64_t to) {
      for (int64_t p = from; p < to; ++p)
        for (const auto& [first, end] : split.equationRuns[size_t(p)])
          addTransposed(first, end, split.firstUnknown[size_t(p)], split.firstUnknown[size_t(p) + 1]);
    });
  } else {
    feedback().log(std::string(kModeError) + ".\n");
  }
}

template <class Sample, int Bands>
void bandRegressionProduct(int32_t mode, dvec* x, dvec* y, void* context) {
  const auto* record = static_cast<const BandRegressionRecord<Sample, Bands>*>(context);
  float* xs = x->elements;
  float* ys = y->elements;
  if (mode == 0) {
    int32_t i = 0;
    for (int32_t r = 0; r < record->rows; ++r)
      for (int32_t c = 0; c < record->columns; ++c, ++i) {
        // The first matrix column is all ones, so the constant xs[0] enters without a factor and
        // band k goes with xs[k + 1].
        long double sum = xs[0];
        for (int k = 0; k < Bands; ++k) sum += (long double)xs[k + 1] * record->bands[k][r][c];
        ys[i] = float(ys[i] + sum);
      }
  } else if (mode == 1) {
    // Single-precision sums stop growing on large bands.
    double sums[Bands + 1] = {};
    int32_t i = 0;
    for (int32_t r = 0; r < record->rows; ++r)
      for (int32_t c = 0; c < record->columns; ++c, ++i) {
        const double value = ys[i];
        // The column of ones makes this a plain sum of y. In single precision such a sum would
        // stick at 16777216 when 1 is added.
        sums[0] += value;
        for (int k = 0; k < Bands; ++k) sums[k + 1] += double(record->bands[k][r][c]) * value;
      }
    for (int k = 0; k <= Bands; ++k) xs[k] = float(xs[k] + sums[k]);
  } else {
    std::printf("%s.\n", kModeError);
  }
}

// The template body is visible in this file only, so each combination the header names needs a
// line here; a new sample type or band count without one fails to link.
template void bandRegressionProduct<unsigned char, 3>(int32_t, dvec*, dvec*, void*);
template void bandRegressionProduct<uint16_t, 3>(int32_t, dvec*, dvec*, void*);
template void bandRegressionProduct<unsigned char, 4>(int32_t, dvec*, dvec*, void*);

void unmixProduct(int32_t mode, dvec* x, dvec* y, void* context) {
  const auto* record = static_cast<const unmixRecord*>(context);
  float* xs = x->elements;
  float* ys = y->elements;
  if (mode == 0) {
    for (int32_t p = 0; p < record->equationCount; ++p) {
      double sum = 0;
      for (int32_t j = 0; j < record->variableCount; ++j)
        sum += double(record->matrixRows[p][j]) * xs[j];
      ys[p] = float(ys[p] + sum);
    }
  } else if (mode == 1) {
    // The unknowns form the outer loop so that each total is gathered in double precision and
    // rounded to float once.
    for (int32_t j = 0; j < record->variableCount; ++j) {
      double sum = 0;
      for (int32_t p = 0; p < record->equationCount; ++p)
        sum += double(record->matrixRows[p][j]) * ys[p];
      xs[j] = float(xs[j] + sum);
    }
  } else {
    feedback().log(kModeError);
  }
}
