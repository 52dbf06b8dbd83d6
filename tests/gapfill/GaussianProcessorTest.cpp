// The affine transform from three control-point pairs, against transforms
// chosen here and a solve by Cramer's rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>

#include "gapfill/GaussianProcessor.h"
#include "support/RecordingFeedback.h"

namespace {

using Point = std::array<int, 2>;
constexpr const char* kSingular = "Error: divide by zero, possible singular matrix";

struct Affine {
  double a, b, c, d, e, f;
  // The cast truncates, so the mapped points are exact only for whole-number coefficients such as
  // those chosen below.
  Point map(Point p) const {
    return {int(a * p[0] + b * p[1] + c), int(d * p[0] + e * p[1] + f)};
  }
};

// The result of one solve. The coefficients hold the three for x first, then the three for y, and
// mean something only when regular is true.
struct Solved {
  bool regular;
  std::array<double, 6> coefficients;
  int singularLines;
  std::vector<std::string> lines;
};

// The transform maps little onto big: each pair is passed as big x, big y, little x, little y. The
// recorder is created before the processor runs, so the lines logged during the solve end up in
// shown.
Solved solve(const std::array<Point, 3>& big, const std::array<Point, 3>& little) {
  RecordingFeedback shown;
  GaussianProcessor processor;
  const bool regular = processor.solveAffine(
      big[0][0], big[0][1], little[0][0], little[0][1], big[1][0], big[1][1], little[1][0],
      little[1][1], big[2][0], big[2][1], little[2][0], little[2][1]);
  return {regular,
          {processor.getXCoefficient1(), processor.getXCoefficient2(),
           processor.getXCoefficient3(), processor.getYCoefficient1(),
           processor.getYCoefficient2(), processor.getYCoefficient3()},
          int(std::count(shown.lines.begin(), shown.lines.end(), kSingular)),
          shown.lines};
}

// Expansion along the first row.
double determinant(const std::array<std::array<double, 3>, 3>& m) {
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
         m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// Coefficients (p, q, s) of p x + q y + s = target at the three points.
std::array<double, 3> cramer(const std::array<Point, 3>& little, const std::array<double, 3>& target) {
  std::array<std::array<double, 3>, 3> m;
  for (int k = 0; k < 3; ++k) m[k] = {double(little[k][0]), double(little[k][1]), 1.0};
  // Must not be 0; the caller skips point triples whose determinant is small.
  const double whole = determinant(m);
  std::array<double, 3> solution;
  for (int column = 0; column < 3; ++column) {
    // Cramer's rule: the unknown of a column is the determinant with that column replaced by the
    // targets, divided by the whole determinant.
    auto replaced = m;
    for (int k = 0; k < 3; ++k) replaced[k][column] = target[k];
    solution[column] = determinant(replaced) / whole;
  }
  return solution;
}

}  // namespace

TEST(GaussianProcessor, Cases) {
  const Affine chosen{2, 3, 5, -1, 4, 7};
  // Chosen for its pivots. The rows (10, 10, 1), (5, 5, 1), (10, 0, 1) reduce after the first
  // column to (0, 0, 0.5) and (0, -10, 0). The candidates for the second pivot are 0 and -10: the
  // larger signed number is the useless 0, the larger magnitude the usable -10. The matrix itself
  // is regular, with determinant 50.
  const std::array<Point, 3> mendPoints = {Point{10, 10}, {5, 5}, {10, 0}};
  struct Case {
    const char* what;
    std::array<Point, 3> big, little;
    bool regular;
    std::array<double, 6> coefficients;
    int singularLines;
  } cases[] = {
      {"identical points", {Point{100, 50}, {300, 60}, {120, 400}},
       {Point{100, 50}, {300, 60}, {120, 400}}, true, {1, 0, 0, 0, 1, 0}, 0},
      {"negative pivots", {Point{400, 400}, {100, 50}, {300, 100}},
       {Point{400, 400}, {100, 50}, {300, 100}}, true, {1, 0, 0, 0, 1, 0}, 0},
      {"a zero largest signed pivot", {chosen.map(mendPoints[0]), chosen.map(mendPoints[1]),
                                       chosen.map(mendPoints[2])},
       mendPoints, true, {2, 3, 5, -1, 4, 7}, 0},
      {"a repeated pair", {Point{10, 10}, {20, 20}, {10, 10}}, {Point{10, 10}, {20, 20}, {10, 10}},
       false, {}, 8},
  };
  for (const Case& c : cases) {
    const Solved solved = solve(c.big, c.little);
    EXPECT_EQ(solved.regular, c.regular) << c.what;
    EXPECT_EQ(solved.singularLines, c.singularLines) << c.what;
    // A singular system has no coefficients to compare; its row in the table leaves them at zero.
    if (!c.regular) continue;
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(solved.coefficients[k], c.coefficients[k], 1e-9) << c.what << k;
  }
}

TEST(GaussianProcessor, LogsCoefficientsAndTwoResidualsPerAxis) {
  const Solved solved = solve({Point{100, 50}, {300, 60}, {120, 400}},
                              {Point{100, 50}, {300, 60}, {120, 400}});
  // The identity transform keeps coefficients and residuals at whole numbers, so the text can be
  // compared exactly. The order is part of the check: the x block comes before the y block, each
  // with its coefficients ahead of its two residuals.
  EXPECT_EQ(solved.lines,
            (std::vector<std::string>{"  ", "XTransform Coefficients:  ", "1", "0", "0", "  ",
                                      "Error Residual:  0", "  ", "Error Residual:  0", "  ",
                                      "YTransform Coefficients:  ", "0", "1", "0", "  ",
                                      "Error Residual:  0", "  ", "Error Residual:  0", "  "}));
}

TEST(GaussianProcessor, RandomRegularSystemsMatchCramersRule) {
  // A fixed seed gives the same triples on each run.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coordinate(0, 2000);
  for (int trial = 0; trial < 50; ++trial) {
    std::array<Point, 3> big, little;
    for (int k = 0; k < 3; ++k) {
      little[k] = {coordinate(random), coordinate(random)};
      big[k] = {coordinate(random), coordinate(random)};
    }
    std::array<std::array<double, 3>, 3> m;
    for (int k = 0; k < 3; ++k) m[k] = {double(little[k][0]), double(little[k][1]), 1.0};
    // The determinant is twice the signed area of the triangle of little points. Nearly collinear
    // points would magnify rounding in both solves until the comparison says nothing.
    if (std::abs(determinant(m)) < 1000) continue;
    const Solved solved = solve(big, little);
    ASSERT_TRUE(solved.regular);
    // Both axes share the matrix of little points; only the targets differ, big x here and big y
    // in the next line.
    const auto x = cramer(little, {double(big[0][0]), double(big[1][0]), double(big[2][0])});
    const auto y = cramer(little, {double(big[0][1]), double(big[1][1]), double(big[2][1])});
    for (int k = 0; k < 3; ++k) {
      // The tolerance is relative for large coefficients and absolute for those near 0, where a
      // purely relative one would demand too much.
      EXPECT_NEAR(solved.coefficients[k], x[k], 1e-9 * (1 + std::abs(x[k]))) << trial;
      EXPECT_NEAR(solved.coefficients[k + 3], y[k], 1e-9 * (1 + std::abs(y[k]))) << trial;
    }
  }
}
