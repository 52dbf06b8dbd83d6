// The Laplacian fill over its three sample types, and the float fill's fixed
// point against a dense solve of the equations it relaxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "DenseSolve.h"
#include "gapfill/Laplacian.h"
#include "support/BandArray.h"
#include "support/CoresLimited.h"
#include "support/RecordingFeedback.h"

namespace {

using Grid = std::vector<std::vector<double>>;

template <class T>
T** fill(Laplacian& laplacian, int rows, int columns, T** band, int iterations, int refine);
template <>
unsigned char** fill(Laplacian& l, int r, int c, unsigned char** band, int i, int p) {
  return l.interpolate8(r, c, band, i, p);
}
template <>
uint16_t** fill(Laplacian& l, int r, int c, uint16_t** band, int i, int p) {
  return l.interpolate16(r, c, band, i, p);
}
template <>
float** fill(Laplacian& l, int r, int c, float** band, int i, int p) {
  return l.interpolateFloat(r, c, band, i, p);
}

template <class T>
Grid run(const Grid& input, int iterations, int refine) {
  const int rows = int(input.size()), columns = int(input[0].size());
  BandArray<T> band(rows, columns, [&](int y, int x) { return T(input[y][x]); });
  Laplacian laplacian;
  EXPECT_EQ(fill<T>(laplacian, rows, columns, band.rowsPointer(), iterations, refine),
            band.rowsPointer());
  Grid output(rows, std::vector<double>(columns));
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x) output[y][x] = double(band.at(y, x));
  return output;
}

// A 5 x 5 band of known pixels with the centre unknown among neighbours n.
Grid centreHole(double up, double down, double left, double right) {
  Grid g(5, std::vector<double>(5, 9));
  g[2][2] = 0;
  g[1][2] = up;
  g[3][2] = down;
  g[2][1] = left;
  g[2][3] = right;
  return g;
}

}  // namespace

TEST(Laplacian, CasesOverTheThreeSampleTypes) {
  struct Case {
    const char* what;
    Grid input;
    int iterations, refine;
    // Checks on the output; integer says which sample type ran.
    std::function<void(const Grid& output, bool integer)> check;
  } cases[] = {
      {"four known neighbours give their mean", centreHole(10, 20, 30, 40), 1, 0,
       [](const Grid& g, bool) { EXPECT_EQ(g[2][2], 25); }},
      {"integer means drop the remainder", centreHole(1, 2, 2, 2), 1, 0,
       [](const Grid& g, bool integer) { EXPECT_EQ(g[2][2], integer ? 1.0 : 1.75); }},
      {"all zero stays zero", Grid(6, std::vector<double>(7, 0)), 20, 3,
       [](const Grid& g, bool) {
         for (const auto& row : g)
           for (double v : row) EXPECT_EQ(v, 0);
       }},
      {"no gap keeps its interior, the border takes neighbour means",
       {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}}, 1, 0,
       [](const Grid& g, bool integer) {
         EXPECT_EQ(g[1][1], 6);
         EXPECT_EQ(g[2][2], 11);
         // Top row: first copied from below (6, 7), then the mean of three.
         EXPECT_NEAR(g[0][1], integer ? 6 : 19.0 / 3, 1e-5);
       }},
      {"refine passes change known pixels", centreHole(10, 20, 30, 40), 1, 1,
       [](const Grid& g, bool) { EXPECT_NE(g[1][2], 10); }},
      {"a single row is left alone", {{0, 5, 0, 7}}, 5, 2,
       [](const Grid& g, bool) { EXPECT_EQ(g[0], (std::vector<double>{0, 5, 0, 7})); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingFeedback shown;
    c.check(run<unsigned char>(c.input, c.iterations, c.refine), true);
    c.check(run<uint16_t>(c.input, c.iterations, c.refine), true);
    c.check(run<float>(c.input, c.iterations, c.refine), false);
  }
}

TEST(Laplacian, ShowsProgressAndLogsEachPhase) {
  RecordingFeedback shown;
  run<unsigned char>(centreHole(1, 2, 3, 4), 2, 1);
  EXPECT_EQ(shown.lines, (std::vector<std::string>{" ", "Computing Laplacian Interpolation",
                                                   "Refining the interpolated image.",
                                                   "Done laplacian interpolation."}));
  EXPECT_EQ(shown.events,
            (std::vector<std::string>{"range 3", "shown", "position 0", "step", "pump", "step",
                                      "pump", "hidden", "range 2", "shown", "step", "hidden"}));
  RecordingFeedback words;
  run<uint16_t>(centreHole(1, 2, 3, 4), 1, 0);
  EXPECT_EQ(words.lines, (std::vector<std::string>{" ", "Computing Interpolation",
                                                   "Done laplacian interpolation."}));
}

// At the fixed point each unknown interior pixel is the mean of its four
// neighbours, a border neighbour standing for the interior pixel it was
// copied from at the start of the sweep.
TEST(Laplacian, FloatFillConvergesToTheDiscreteLaplaceSolution) {
  const int R = 7, C = 8;
  Grid input(R, std::vector<double>(C, 0));
  input[2][2] = 40;
  input[4][5] = 200;
  input[5][1] = 90;
  input[0][3] = 77;  // a known border pixel is no constraint: it is overwritten
  RecordingFeedback shown;
  const Grid output = run<float>(input, 3000, 0);

  // Unknowns: the interior pixels that are 0.
  std::vector<std::pair<int, int>> unknowns;
  std::vector<std::vector<int>> number(R, std::vector<int>(C, -1));
  for (int y = 1; y < R - 1; ++y)
    for (int x = 1; x < C - 1; ++x)
      if (input[y][x] == 0) {
        number[y][x] = int(unknowns.size());
        unknowns.push_back({y, x});
      }
  const size_t n = unknowns.size();
  Matrix M(n, Vector(n, 0));
  Vector r(n, 0);
  for (size_t k = 0; k < n; ++k) {
    const auto [y, x] = unknowns[k];
    M[k][k] = 4;
    for (auto [dy, dx] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
      const int ny = std::clamp(y + dy, 1, R - 2), nx = std::clamp(x + dx, 1, C - 2);
      if (number[ny][nx] >= 0) M[k][number[ny][nx]] -= 1;
      else r[k] += input[ny][nx];
    }
  }
  const Vector expected = solveDense(M, r);
  for (size_t k = 0; k < n; ++k) {
    const auto [y, x] = unknowns[k];
    EXPECT_NEAR(output[y][x], double(expected[k]), 1e-3) << y << ", " << x;
  }
}

// The sweeps run their rows as a wavefront on all cores: each sample type
// gives the same band on one core as on all of them, on a band of many rows
// and spans with gaps scattered through it.
TEST(Laplacian, SameBandOnAnyCoreCount) {
  Grid input(301, std::vector<double>(1103));
  for (int y = 0; y < 301; ++y)
    for (int x = 0; x < 1103; ++x) input[y][x] = (y * 7 + x * 3) % 5 == 0 ? 0 : (y * 131 + x * 71) % 255 + 1;
  RecordingFeedback shown;
  Grid bytesOne, wordsOne, floatsOne;
  {
    const CoresLimited limit(1);
    bytesOne = run<unsigned char>(input, 4, 2);
    wordsOne = run<uint16_t>(input, 4, 2);
    floatsOne = run<float>(input, 4, 2);
  }
  EXPECT_EQ(run<unsigned char>(input, 4, 2), bytesOne);
  EXPECT_EQ(run<uint16_t>(input, 4, 2), wordsOne);
  EXPECT_EQ(run<float>(input, 4, 2), floatsOne);
}
