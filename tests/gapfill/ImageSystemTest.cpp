// The sparse image system of the iterative interpolation: its equations, its
// product, and mode 1 of the driver against a dense damped solve of the same
// equations written here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "AddressSpaceLimit.h"
#include "DenseSolve.h"
#include "gapfill/LsqrDrivers.h"
#include "gapfill/LsqrProducts.h"
#include "gapfill/SparseSystem.h"
#include "session/AllocationManager.h"
#include "support/RecordingFeedback.h"

namespace {

using Bytes = std::vector<std::vector<int>>;

// A band array the way the program makes them; the system frees it.
unsigned char** makeBand(const Bytes& values) {
  // The band needs at least one row, and each row as many values as the first.
  const int rows = int(values.size()), columns = int(values[0].size());
  unsigned char** band = AllocationManager().allocateByteRows(nullptr, rows, columns);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) band[r][c] = (unsigned char)values[r][c];
  return band;
}

// About one pixel in ten becomes 0 and one in ten 255, both of which count as gaps; the rest lie
// between 1 and 254, so no known value looks like a gap.
Bytes randomBandWithHoles(int rows, int columns, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> value(1, 254), hole(0, 9);
  Bytes band(rows, std::vector<int>(columns));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const int h = hole(random);
      band[r][c] = h == 0 ? 0 : h == 1 ? 255 : value(random);
    }
  // A diagonal stripe of gaps, as a scan-line-off band has.
  for (int r = 0; r < rows; ++r) band[r][(r + 2) % columns] = 0;
  return band;
}

// 0 and 255 both mark a missing pixel, so neither gets a data equation.
bool known(int value) { return value != 0 && value != 255; }

// Pixels in the order their Laplacian equations come: corners, left, right,
// top and bottom edges, then the interior row by row.
std::vector<int> laplacianOrder(int R, int C) {
  // Needs at least two rows and two columns, or corners would repeat. For 4 x 5 the order is 0, 4,
  // 15, 19, then 5, 10, then 9, 14, then 1 to 3, then 16 to 18, then 6 to 8 and 11 to 13: each of
  // the 20 pixels once.
  std::vector<int> order = {0, C - 1, (R - 1) * C, (R - 1) * C + C - 1};
  for (int r = 1; r <= R - 2; ++r) order.push_back(r * C);
  for (int r = 1; r <= R - 2; ++r) order.push_back(r * C + C - 1);
  for (int c = 1; c <= C - 2; ++c) order.push_back(c);
  for (int c = 1; c <= C - 2; ++c) order.push_back((R - 1) * C + c);
  for (int r = 1; r <= R - 2; ++r)
    for (int c = 1; c <= C - 2; ++c) order.push_back(r * C + c);
  return order;
}

// The pixel's neighbours inside the image, left, right, up, down.
std::vector<int> neighbours(int p, int R, int C) {
  // The order counts, because the index rows of the system are compared entry by entry. Pixel 7 of
  // a 4 x 5 band gives 6, 8, 2, 12.
  const int r = p / C, c = p % C;
  std::vector<int> list;
  if (c > 0) list.push_back(p - 1);
  if (c < C - 1) list.push_back(p + 1);
  if (r > 0) list.push_back(p - C);
  if (r < R - 1) list.push_back(p + C);
  return list;
}

struct DenseSystem {
  Matrix A;
  Vector b;
};

// Builds the same equations as a full matrix: first one Laplacian row per pixel, then one data row
// per known pixel in row-major order, with the known value on the right-hand side.
DenseSystem denseSystem(const Bytes& band) {
  const int R = int(band.size()), C = int(band[0].size());
  DenseSystem s;
  for (int p : laplacianOrder(R, C)) {
    Vector row(R * C, 0);
    // Each neighbour gets +1 and the pixel -1 per neighbour, so a corner ends at -2 and an
    // interior pixel at -4. With 0 on the right the row asks the pixel to equal the mean of its
    // neighbours.
    for (int q : neighbours(p, R, C)) row[q] += 1, row[p] -= 1;
    s.A.push_back(row);
    s.b.push_back(0);
  }
  for (int p = 0; p < R * C; ++p)
    if (known(band[p / C][p % C])) {
      Vector row(R * C, 0);
      row[p] = 1;
      s.A.push_back(row);
      s.b.push_back(band[p / C][p % C]);
    }
  return s;
}

// The start vector: the Laplacian relaxation of the gaps (255 counts as 0).
Vector startEstimate(const Bytes& band, int iterations, int refine) {
  const int R = int(band.size()), C = int(band[0].size());
  std::vector<std::vector<float>> p(R, std::vector<float>(C));
  for (int r = 0; r < R; ++r)
    for (int c = 0; c < C; ++c) p[r][c] = known(band[r][c]) ? float(band[r][c]) : 0.0f;
  // Copied before the sweeps, because afterwards a gap can no longer be told from its value in p.
  const auto mask = p;
  // Sums in double and rounds once to float, multiplying by a factor instead of dividing. The
  // start estimate is later compared byte for byte, so even this arithmetic has to match.
  auto mean = [](std::initializer_list<float> v) {
    double sum = 0;
    for (float x : v) sum += x;
    return float(sum * (v.size() == 4 ? 0.25 : v.size() == 3 ? 1.0 / 3.0 : 0.5));
  };
  for (int k = 0; k < iterations; ++k) {
    // Each sweep first copies the nearest interior pixels onto the border. This replaces known
    // border values too.
    for (int i = 1; i <= R - 2; ++i) p[i][0] = p[i][1], p[i][C - 1] = p[i][C - 2];
    for (int j = 1; j <= C - 2; ++j) p[0][j] = p[1][j], p[R - 1][j] = p[R - 2][j];
    p[0][0] = p[1][1], p[R - 1][C - 1] = p[R - 2][C - 2];
    p[0][C - 1] = p[1][C - 2], p[R - 1][0] = p[R - 2][1];
    // The sweep works in place: the upper and left neighbours are already new, the lower and right
    // ones still old. Known interior pixels stay fixed.
    for (int i = 1; i <= R - 2; ++i)
      for (int j = 1; j <= C - 2; ++j)
        if (mask[i][j] == 0) p[i][j] = mean({p[i - 1][j], p[i + 1][j], p[i][j - 1], p[i][j + 1]});
    // The edges are averaged after the interior and the corners last, so each step reads the
    // values just made. Known edge pixels are not held here either.
    for (int i = 1; i <= R - 2; ++i) {
      p[i][0] = mean({p[i][1], p[i - 1][0], p[i + 1][0]});
      p[i][C - 1] = mean({p[i][C - 2], p[i - 1][C - 1], p[i + 1][C - 1]});
    }
    for (int j = 1; j <= C - 2; ++j) {
      p[0][j] = mean({p[1][j], p[0][j - 1], p[0][j + 1]});
      p[R - 1][j] = mean({p[R - 2][j], p[R - 1][j - 1], p[R - 1][j + 1]});
    }
    p[0][0] = mean({p[0][1], p[1][0]});
    p[R - 1][C - 1] = mean({p[R - 1][C - 2], p[R - 2][C - 1]});
    p[0][C - 1] = mean({p[0][C - 2], p[1][C - 1]});
    p[R - 1][0] = mean({p[R - 2][0], p[R - 1][1]});
  }
  // These extra sweeps smooth each interior pixel, known or not.
  for (int k = 0; k < refine; ++k)
    for (int i = 1; i <= R - 2; ++i)
      for (int j = 1; j <= C - 2; ++j)
        p[i][j] = mean({p[i - 1][j], p[i + 1][j], p[i][j - 1], p[i][j + 1]});
  Vector flat;
  for (const auto& row : p) flat.insert(flat.end(), row.begin(), row.end());
  return flat;
}

// Truncates toward zero and then clamps: 17.99 gives 17, -0.9 gives 0 and 300 gives 255.
int toByte(long double value) {
  return int(std::clamp<long double>(std::trunc(value), 0, 255));
}

// Runs mode 1 and returns the band, or an empty one when it gave none.
Bytes interpolate(const Bytes& band, int limit, int iterations, int refine) {
  const int R = int(band.size()), C = int(band[0].size());
  unsigned char** output = runLsqrSolver(R, C, limit, iterations, refine, makeBand(band), nullptr,
                                         nullptr, nullptr, nullptr, 1);
  // A null result becomes an empty band, which the tests can tell from any solved one.
  if (!output) return {};
  Bytes result(R, std::vector<int>(C));
  for (int r = 0; r < R; ++r)
    for (int c = 0; c < C; ++c) result[r][c] = output[r][c];
  releaseRows(output, R);
  return result;
}

// Frees what a build left for its driver, then the tables.
void releaseBuilt(SparseSystem& system) {
  AllocationManager buffers;
  buffers.freeBuffer(system.getRightHandSide());
  buffers.freeBuffer(system.getInitialEstimate());
  unsigned char** output = system.getOutputBand();
  releaseRows(output, system.getRows());
  system.releaseTables();
}

}  // namespace

TEST(ImageSystem, EquationsOfSmallBands) {
  // 2 x 2 has corners only, 2 x 6 adds top and bottom edges, 5 x 2 left and right edges, and 4 x 5
  // has all kinds of pixel including the interior.
  for (auto [R, C] : {std::pair{2, 2}, {2, 6}, {4, 5}, {5, 2}}) {
    SCOPED_TRACE(std::to_string(R) + " x " + std::to_string(C));
    RecordingFeedback shown;
    const Bytes band = randomBandWithHoles(R, C, unsigned(R * 10 + C));
    SparseSystem system(R, C, 3, 0);
    ASSERT_TRUE(system.buildSystem(R, C, makeBand(band)));
    std::vector<int> data;
    for (int p = 0; p < R * C; ++p)
      if (known(band[p / C][p % C])) data.push_back(p);
    ASSERT_EQ(system.getEquationCount(), R * C + int(data.size()));
    EXPECT_EQ(system.computeEquationCount(), system.getEquationCount());
    EXPECT_EQ(system.getVariableCount(), R * C);

    const std::vector<int> order = laplacianOrder(R, C);
    for (int q = 0; q < system.getEquationCount(); ++q) {
      // The first R * C equations are the Laplacian ones in their own pixel order; those after
      // them are data equations in row-major order.
      const bool laplacian = q < R * C;
      const int p = laplacian ? order[q] : data[q - R * C];
      std::vector<int> expected = {p};
      if (laplacian) {
        const std::vector<int> around = neighbours(p, R, C);
        expected.insert(expected.end(), around.begin(), around.end());
      }
      const int count = system.getEntryCounts()[q];
      ASSERT_EQ(count, int(expected.size())) << q;
      int sum = 0;
      for (int j = 0; j < count; ++j) {
        EXPECT_EQ(system.getIndexRows()[q][j], expected[j]) << q;
        const int coefficient = system.getCoefficientRows()[q][j];
        // The pixel itself is always the first entry. In a Laplacian equation count includes it,
        // so 1 - count is minus the number of neighbours: -4 for an interior pixel with 5 entries.
        // A data equation has the single coefficient 1.
        EXPECT_EQ(coefficient, j == 0 ? (laplacian ? 1 - count : 1) : 1) << q;
        sum += coefficient;
      }
      // Coefficients that sum to 0 leave a constant image free of any Laplacian error.
      if (laplacian) {
        EXPECT_EQ(sum, 0) << q;
      }
      EXPECT_EQ(system.getRightHandSide()[q], laplacian ? 0.0f : float(band[p / C][p % C])) << q;
    }
    releaseBuilt(system);
    EXPECT_EQ(shown.lines[0], "  ");
    EXPECT_EQ(shown.lines[1], "Get Laplacian initial estimate.  ");
  }
}

// Mode 0 adds A x to y, and mode 1 adds the transpose of A times y to x. Both add to what the
// vector holds, which is why each starts from random values instead of zeros.
TEST(ImageSystem, ProductMatchesTheDenseMatrixInBothModes) {
  RecordingFeedback shown;
  const Bytes band = randomBandWithHoles(4, 5, 3);
  const DenseSystem dense = denseSystem(band);
  SparseSystem system(4, 5, 0, 0);
  ASSERT_TRUE(system.buildSystem(4, 5, makeBand(band)));
  imageProductRecord record{system.getIndexRows(), system.getCoefficientRows(),
                            system.getEntryCounts(), system.getEquationCount()};
  const int m = system.getEquationCount(), n = 20;
  ASSERT_EQ(m, int(dense.A.size()));
  std::mt19937 random(5);
  std::uniform_real_distribution<float> value(-10, 10);
  std::vector<float> x(n), y(m), xStart(n), yStart(m);
  for (float& v : x) v = value(random);
  for (float& v : yStart) v = value(random);
  y = yStart;
  dvec xv{n, x.data()}, yv{m, y.data()};
  imageSystemProduct(0, &xv, &yv, &record);
  for (int q = 0; q < m; ++q) {
    long double expected = yStart[q];
    for (int i = 0; i < n; ++i) expected += dense.A[q][i] * x[i];
    EXPECT_NEAR(y[q], expected, 1e-4) << q;
  }
  // Mode 1 overwrites x, so its start is saved for the expected sum. The y it reads is the result
  // of mode 0.
  xStart = x;
  imageSystemProduct(1, &xv, &yv, &record);
  for (int i = 0; i < n; ++i) {
    long double expected = xStart[i];
    for (int q = 0; q < m; ++q) expected += dense.A[q][i] * y[q];
    // A wider tolerance than before: y can now reach 10 + 8 * 10 = 90 in size, so the
    // single-precision sums round more coarsely.
    EXPECT_NEAR(x[i], expected, 1e-3) << i;
  }
  releaseBuilt(system);
}

// Split among the cores, both products give what one thread gives, to the bit.
TEST(ImageSystem, SplitProductsEqualOneThread) {
  RecordingFeedback shown;
  const int R = 260, C = 300;
  SparseSystem system(R, C, 0, 0);
  ASSERT_TRUE(system.buildSystem(R, C, makeBand(randomBandWithHoles(R, C, 4))));
  imageProductRecord one{system.getIndexRows(), system.getCoefficientRows(),
                         system.getEntryCounts(), system.getEquationCount()};
  // A copy, so that setting parts below leaves the first record on the undivided path.
  imageProductRecord split = one;
  const ImageProductParts parts = splitImageProduct(one, R * C);
  split.parts = &parts;
  const int m = system.getEquationCount(), n = R * C;
  std::mt19937 random(8);
  std::uniform_real_distribution<float> value(-300, 300);
  std::vector<float> x(n), y(m);
  for (float& v : x) v = value(random);
  for (float& v : y) v = value(random);
  for (int mode : {0, 1}) {
    // Fresh copies for each mode, since a product writes into one of its vectors and both runs
    // must start from the same numbers.
    std::vector<float> x1 = x, y1 = y, x2 = x, y2 = y;
    dvec xv1{n, x1.data()}, yv1{m, y1.data()}, xv2{n, x2.data()}, yv2{m, y2.data()};
    imageSystemProduct(mode, &xv1, &yv1, &one);
    imageSystemProduct(mode, &xv2, &yv2, &split);
    // Both vectors are compared, so a product that touched its input would show as well. Comparing
    // memory also tells 0 from -0, which a float comparison would not.
    EXPECT_EQ(0, std::memcmp(x1.data(), x2.data(), x1.size() * sizeof(float))) << mode;
    EXPECT_EQ(0, std::memcmp(y1.data(), y2.data(), y1.size() * sizeof(float))) << mode;
  }
  releaseBuilt(system);
}

TEST(ImageSystem, InterpolationMatchesTheDenseDampedSolve) {
  RecordingFeedback shown;
  const Bytes band = randomBandWithHoles(12, 10, 9);
  const DenseSystem dense = denseSystem(band);
  // One run without and one with refining sweeps, since those also change known pixels in the
  // start vector.
  for (auto [iterations, refine] : {std::pair{10, 0}, {4, 2}}) {
    const Vector x0 = startEstimate(band, iterations, refine);
    // The start vector matters here: damping makes the result depend on where the solve begins, so
    // both solvers must get the same one.
    const Vector expected = dampedLeastSquares(dense.A, dense.b, 0.09, x0);
    const Bytes solved = interpolate(band, 2000, iterations, refine);
    ASSERT_EQ(solved.size(), 12u);
    // Known pixels keep their values; the gaps are the solve's.
    auto kept = [&](int p, long double value) {
      // Known pixels come back from the input, even where the solve or the start estimate moved
      // them.
      const int given = band[p / 10][p % 10];
      return known(given) ? given : toByte(value);
    };
    // Truncation can turn a tiny difference into a whole step, as 17.9999 and 18.0001 give 17 and
    // 18, so one grey level is allowed.
    for (int p = 0; p < 120; ++p) EXPECT_NEAR(solved[p / 10][p % 10], kept(p, expected[p]), 1) << p;
    // Limit 0: the start estimate itself.
    const Bytes start = interpolate(band, 0, iterations, refine);
    // No solve takes place, so there is no such excuse and the bytes must be equal.
    for (int p = 0; p < 120; ++p) EXPECT_EQ(start[p / 10][p % 10], kept(p, x0[p])) << p;
  }
  EXPECT_EQ(shown.lines.back(), "  ");
}

// A band of nothing but 0 and 255 has no data equation: 9 pixels give 9 equations, all with 0 on
// the right. The start estimate is 0 as well, so the solved band stays 0 and the 255s vanish.
TEST(ImageSystem, AllGapBandHasOnlyLaplacianEquations) {
  RecordingFeedback shown;
  const Bytes band = {{0, 255, 0}, {255, 0, 0}, {0, 0, 255}};
  SparseSystem system(3, 3, 5, 0);
  ASSERT_TRUE(system.buildSystem(3, 3, makeBand(band)));
  EXPECT_EQ(system.getEquationCount(), 9);
  for (int q = 0; q < 9; ++q) EXPECT_EQ(system.getRightHandSide()[q], 0.0f);
  releaseBuilt(system);
  EXPECT_EQ(interpolate(band, 10, 5, 0), Bytes(3, std::vector<int>(3, 0)));
}

TEST(ImageSystem, SolutionBytesAreTruncatedAndClamped) {
  RecordingFeedback shown;
  // The pairs around the limits show the rule: 255.9 and 256 both give 255, -0.9 and -1 both give
  // 0, 254.6 is not rounded up, and NAN becomes 0.
  const float solution[] = {255.9f, 256.0f, -0.9f, -1.0f, 254.6f, 255.2f, 1000.0f, 17.99f, NAN};
  SparseSystem system(3, 3, 0, 0);
  unsigned char** output = AllocationManager().allocateByteRows(nullptr, 3, 3);
  system.solutionToBytes(solution, output, 3, 3);
  const unsigned char expected[] = {255, 255, 0, 0, 254, 255, 255, 17, 0};
  for (int p = 0; p < 9; ++p) EXPECT_EQ(output[p / 3][p % 3], expected[p]) << p;
  releaseRows(output, 3);
  system.releaseTables();
}

TEST(ImageSystem, RefusedBandsGiveNoBand) {
  RecordingFeedback shown;
  // A single row, and below a single column, is refused: the equations need at least two pixels in
  // each direction.
  EXPECT_TRUE(interpolate({{10, 0, 30, 40}}, 10, 5, 0).empty());
  EXPECT_TRUE(interpolate({{10}, {0}, {30}}, 10, 5, 0).empty());
  // Too many pixels for the solver's indices: refused before anything is made.
  EXPECT_EQ(runLsqrSolver(50000, 50000, 10, 5, 0, makeBand({{1}}), nullptr, nullptr, nullptr,
                          nullptr, 1),
            nullptr);
}

TEST(ImageSystem, OutOfMemoryGivesNoBandAndTheSessionGoesOn) {
  if (addressSanitized) GTEST_SKIP() << "a refused throwing allocation ends a sanitized process";
  RecordingFeedback shown;
  const Bytes band = randomBandWithHoles(1000, 1000, 4);
  // Made before the limit applies, so that the allocation that fails is one of the solver's and
  // not the test's.
  unsigned char** input = makeBand(band);
  unsigned char** output;
  {
    // The limit lasts for this block only. A million pixels need 4 MB for each float vector over
    // the variables alone, and the equation tables come on top of that, so 16 MB cannot hold the
    // system.
    AddressSpaceLimit limit(rlim_t(16) << 20);
    ASSERT_TRUE(limit.applied());
    output = runLsqrSolver(1000, 1000, 10, 5, 0, input, nullptr, nullptr, nullptr, nullptr, 1);
  }
  EXPECT_EQ(output, nullptr);
  // With the limit gone, a small band must solve as usual: the failed run may not leave anything
  // behind that stops the next one.
  EXPECT_EQ(interpolate(randomBandWithHoles(6, 7, 1), 50, 5, 0).size(), 6u);
}
