#pragma once
// The matrices the LSQR drivers pose, as product routines over records that
// hold what the matrix is made of (the solver's context).
#include <cstdint>
#include <utility>
#include <vector>

#include "gapfill/Lsqr.h"

struct ImageProductParts;

// Mode 1: the sparse image system's compressed rows, owned by the system.
// With parts, the products run on several threads.
struct imageProductRecord {
  int32_t** indexRows;
  int8_t** coefficientRows;
  int8_t* entryCounts;
  int32_t equationCount;
  const ImageProductParts* parts = nullptr;
};

// The unknowns split into ranges, one per usable core, each with the runs of
// equations (first, end) that have an entry in it, in equation order. The
// transposed product then adds to each unknown in the same order as one
// thread walking all equations does, so its result is the same to the bit.
struct ImageProductParts {
  std::vector<int32_t> firstUnknown;  // part p holds [firstUnknown[p], firstUnknown[p + 1])
  std::vector<std::vector<std::pair<int32_t, int32_t>>> equationRuns;
};
ImageProductParts splitImageProduct(const imageProductRecord& record, int32_t unknowns);

// The regressions: equation i is a + b1 x1[i] + ... + bk xk[i] = y[i] over
// the pixels of the independent bands in raster order.
template <class Sample, int Bands>
struct BandRegressionRecord {
  Sample** bands[Bands];
  int32_t rows;
  int32_t columns;
  int32_t pixelCount;
  int32_t variableCount;  // Bands + 1
};
using threeBandRecord = BandRegressionRecord<unsigned char, 3>;
using threeBandRecord16 = BandRegressionRecord<uint16_t, 3>;
using fourBandRecord = BandRegressionRecord<unsigned char, 4>;

// The unmixing of one pixel: equation k is sum_j matrixRows[k][j] f_j = r_k.
struct unmixRecord {
  float* rhsValues;
  float** matrixRows;
  int32_t equationCount;
  int32_t variableCount;
};

// Each update is taken in double precision and stored in single precision:
// a float plus a small integer times a float rounds to the same float as in
// extended precision, but for a tie against a term below 2^-52 of the other.
void imageSystemProduct(int32_t mode, dvec* x, dvec* y, void* record);

// Mode 1 sums every pixel in double precision before storing the total.
template <class Sample, int Bands>
void bandRegressionProduct(int32_t mode, dvec* x, dvec* y, void* record);
inline constexpr lsqr_product threeBandProduct = bandRegressionProduct<unsigned char, 3>;
inline constexpr lsqr_product threeBandProduct16 = bandRegressionProduct<uint16_t, 3>;
inline constexpr lsqr_product fourBandProduct = bandRegressionProduct<unsigned char, 4>;

// Three, four or five end members alike.
void unmixProduct(int32_t mode, dvec* x, dvec* y, void* record);
inline constexpr lsqr_product unmixProduct3 = unmixProduct;
inline constexpr lsqr_product unmixProduct4 = unmixProduct;
