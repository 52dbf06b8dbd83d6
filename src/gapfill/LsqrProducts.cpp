#include "gapfill/LsqrProducts.h"

#include <cstdio>
#include <string>

#include "session/Feedback.h"

namespace {
constexpr const char* kModeError = "Error interpreting mode flag in test_mult";
}

void imageSystemProduct(int32_t mode, dvec* x, dvec* y, void* context) {
  const auto* record = static_cast<const imageProductRecord*>(context);
  float* xs = x->elements;
  float* ys = y->elements;
  if (mode == 0) {
    for (int32_t q = 0; q < record->equationCount; ++q) {
      const int32_t* index = record->indexRows[q];
      const int8_t* coefficient = record->coefficientRows[q];
      for (int j = 0; j < record->entryCounts[q]; ++j)
        ys[q] = float(ys[q] + double(coefficient[j]) * xs[index[j]]);
    }
  } else if (mode == 1) {
    for (int32_t q = 0; q < record->equationCount; ++q) {
      const int32_t* index = record->indexRows[q];
      const int8_t* coefficient = record->coefficientRows[q];
      for (int j = 0; j < record->entryCounts[q]; ++j)
        xs[index[j]] = float(xs[index[j]] + double(coefficient[j]) * ys[q]);
    }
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
        sums[0] += value;
        for (int k = 0; k < Bands; ++k) sums[k + 1] += double(record->bands[k][r][c]) * value;
      }
    for (int k = 0; k <= Bands; ++k) xs[k] = float(xs[k] + sums[k]);
  } else {
    std::printf("%s.\n", kModeError);
  }
}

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
