// The regression and unmixing drivers against dense damped least squares
// solved here.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "DenseSolve.h"
#include "enhance/DataEntryForm.h"
#include "gapfill/LsqrDrivers.h"
#include "platform/TextConversions.h"
#include "support/BandArray.h"
#include "support/Harness.h"
#include "support/RecordingFeedback.h"

namespace {

// One scene in two forms: the bands the driver reads, and the same pixels as dense rows for the
// reference solve. Row i of A and b[i] both belong to pixel y * columns + x.
template <class Sample>
struct RegressionFixture {
  std::vector<BandArray<Sample>> independent;
  BandArray<Sample> dependent;
  Matrix A;
  Vector b;
  int pixels;
};

// Independent bands of values up to `top`; the dependent band is
// coefficients[0] + sum coefficients[k] x_k plus noise up to `noise`.
template <class Sample>
RegressionFixture<Sample> regressionFixture(int rows, int columns, const std::vector<int>& coefficients,
                                            int top, int noise, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> value(0, top), jitter(0, noise);
  const int bands = int(coefficients.size()) - 1;
  std::vector<BandArray<Sample>> independent;
  // The bands draw from the generator first and the noise after them, so another order of draws
  // would give another scene for the same seed.
  for (int k = 0; k < bands; ++k)
    independent.emplace_back(rows, columns, [&](int, int) { return Sample(value(random)); });
  BandArray<Sample> dependent(rows, columns, [&](int y, int x) {
    // The largest sum must fit Sample, or the cast wraps and b is no longer linear in the bands.
    // {3, 1, 2, 1} with top 50 and noise 20 reaches 3 + 20 + 200 = 223, and the 16-bit case 1000 +
    // 100 x 600 = 61000.
    int sum = coefficients[0] + jitter(random);
    for (int k = 0; k < bands; ++k) sum += coefficients[k + 1] * independent[k].at(y, x);
    return Sample(sum);
  });
  // Moved only now, because the dependent band's lambda reads the independent bands by reference.
  RegressionFixture<Sample> f{std::move(independent), std::move(dependent), {}, {}, rows * columns};
  // Each row made at its size and moved in: millions of them for a large band.
  f.A.reserve(size_t(f.pixels));
  f.b.reserve(size_t(f.pixels));
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x) {
      // All entries start at 1 and the loop fills from index 1 on, so entry 0 stays 1 as the
      // column of the constant term.
      Vector row(size_t(bands) + 1, 1);
      for (int k = 0; k < bands; ++k) row[size_t(k) + 1] = f.independent[size_t(k)].at(y, x);
      f.A.push_back(std::move(row));
      f.b.push_back(f.dependent.at(y, x));
    }
  return f;
}

// Runs the driver for the fixture's band count and sample type.
template <class Sample>
bool regress(RegressionFixture<Sample>& f, int limit) {
  const int rows = f.dependent.rows, columns = f.dependent.columns;
  // A band the fixture lacks is passed as null.
  auto band = [&](int k) { return k < int(f.independent.size()) ? f.independent[k].rowsPointer() : nullptr; };
  // Decided at compile time, so the call for the other sample type is discarded and its pointer
  // types need not match.
  if constexpr (sizeof(Sample) == 2) {
    return runLsqrRegression16(rows, columns, limit, 0, 0, band(0), band(1), band(2), nullptr,
                               f.dependent.rowsPointer(), 2) == band(0);
  } else {
    // The last argument goes with the band count: 2 for three bands, 3 for four. Success means the
    // driver handed back its first band pointer.
    return runLsqrSolver(rows, columns, limit, 0, 0, band(0), band(1), band(2), band(3),
                         f.dependent.rowsPointer(), f.independent.size() == 3 ? 2 : 3) == band(0);
  }
}

// The lines from the last solution header on.
std::vector<std::string> lastReport(const std::vector<std::string>& lines) {
  // The prefix stops at b1, so it fits the headers of three and of four bands alike. Searching
  // from the end passes over reports of earlier solves in the same log.
  for (size_t i = lines.size(); i-- > 0;)
    if (lines[i].rfind("The solution vector is (in the order a, b1", 0) == 0)
      return std::vector<std::string>(lines.begin() + long(i), lines.end());
  return {};
}

// The values of the last report.
Vector loggedSolution(const std::vector<std::string>& lines, size_t count) {
  const std::vector<std::string> report = lastReport(lines);
  Vector values;
  // Values begin at the third line of the report. A short report gives fewer than count values
  // instead of a read past its end.
  for (size_t k = 0; k < count && 2 + k < report.size(); ++k)
    values.push_back(StrToFloat(report[2 + k]));
  return values;
}

}  // namespace

TEST(Regression, ReportAndEditsMatchTheDenseDampedSolve) {
  Harness harness;
  TDataEntryForm& form = *DataEntryForm;
  // Compares the newest report with the reference and with the form, whose edits must hold the
  // very text of the logged lines. The ASSERT leaves just this lambda, so the later cases still
  // run.
  auto check = [&](const char* what, const Vector& expected, const std::string& header) {
    SCOPED_TRACE(what);
    const std::vector<std::string> lines = lastReport(harness.log());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], header);
    const Vector logged = loggedSolution(lines, expected.size());
    EXPECT_LT(relativeError(logged, expected), 1e-4);
    TEdit* edits[] = {form.Edit1, form.Edit2, form.Edit3, form.Edit4, form.Edit5};
    for (size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(edits[k]->Text(), lines[2 + k]);
    EXPECT_EQ(lines[2 + expected.size()], "  ");
  };
  {
    auto f = regressionFixture<unsigned char>(16, 12, {3, 1, 2, 1}, 50, 0, 1);
    ASSERT_TRUE(regress(f, 200));
    check("three 8-bit bands", dampedLeastSquares(f.A, f.b, 0.09, Vector(4, 0.33L)),
          "The solution vector is (in the order a, b1, b2, b3):");
  }
  {
    auto f = regressionFixture<unsigned char>(16, 12, {3, 1, 2, 1, 1}, 40, 0, 2);
    ASSERT_TRUE(regress(f, 200));
    check("four 8-bit bands", dampedLeastSquares(f.A, f.b, 0.09, Vector(5, 0.33L)),
          "The solution vector is (in the order a, b1, b2, b3, b4):");
  }
  {
    auto f = regressionFixture<uint16_t>(16, 12, {1000, 30, 20, 50}, 600, 0, 3);
    ASSERT_TRUE(regress(f, 200));
    check("three 16-bit bands", dampedLeastSquares(f.A, f.b, 0.09, Vector(4, 0.33L)),
          "The solution vector is (in the order a, b1, b2, b3):");
  }
  {
    auto f = regressionFixture<unsigned char>(4, 3, {3, 1, 2, 1}, 50, 0, 4);
    // With a limit of 0 the driver still succeeds and reports, but each coefficient is the
    // starting 0.33.
    ASSERT_TRUE(regress(f, 0));
    check("no solve below one iteration", Vector(4, 0.33L),
          "The solution vector is (in the order a, b1, b2, b3):");
  }
}

TEST(Regression, ResidualsAreListedWhenAskedFor) {
  Harness harness;
  DataEntryForm->computeResidualCheckBox->setChecked(true);
  // Noise up to 6 keeps b from being an exact combination of the bands, so the residuals have
  // something to show.
  auto f = regressionFixture<unsigned char>(5, 4, {3, 1, 2, 1}, 50, 6, 5);
  ASSERT_TRUE(regress(f, 200));
  const Vector x = dampedLeastSquares(f.A, f.b, 0.09, Vector(4, 0.33L));
  const std::vector<std::string> lines = harness.logFrom(
      "Compute  U = A*x - b.  This is the negative of the usual residual vector.  It will be "
      "close to zero only if b is a compatible rhs and x is close to a solution.");
  // Heading, spacer, one line per pixel and a closing spacer: 1 + 1 + 20 + 1 = 23 lines.
  ASSERT_EQ(lines.size(), size_t(1 + 1 + f.pixels + 1));
  EXPECT_EQ(lines[1], "  ");
  for (int i = 0; i < f.pixels; ++i) {
    // The sign is that of A*x - b: with x = (3, 1, 2, 1), band values 10, 20, 5 and b = 60, the
    // line reads 58 - 60 = -2.
    long double residual = -f.b[i];
    for (int k = 0; k < 4; ++k) residual += f.A[i][k] * x[k];
    EXPECT_NEAR(StrToFloat(lines[2 + i]), residual, 1e-2) << i;
  }
  EXPECT_EQ(lines.back(), "  ");
}

// Sums of band x residual over four million pixels: single precision would
// stop adding long before the end.
TEST(Regression, LargeBandMatchesTheDenseSolve) {
  RecordingFeedback shown;
  // Four million products near 2000 add up to about 8e9, where neighbouring floats lie 512 apart
  // and an addend below 256 is lost.
  auto f = regressionFixture<unsigned char>(2000, 2000, {3, 1, 2, 1}, 50, 20, 6);
  ASSERT_TRUE(regress(f, 50));
  const Vector expected = dampedLeastSquares(f.A, f.b, 0.09, Vector(4, 0.33L));
  EXPECT_LT(relativeError(loggedSolution(shown.lines, 4), expected), 1e-4);
}

// The reference solves the normal equations with damping 0, unlike the regression tests. Six rows
// against at most five unknowns keep the system overdetermined.
TEST(Unmixing, MatchesTheDenseLeastSquaresSolve) {
  std::mt19937 random(8);
  std::uniform_real_distribution<float> reflectance(0.02f, 0.6f);
  for (int members : {3, 4, 5}) {
    std::vector<std::vector<float>> rows(6, std::vector<float>(members));
    std::vector<float*> matrixRows;
    Matrix A;
    for (auto& row : rows) {
      for (float& v : row) v = reflectance(random);
      // These pointers stay valid because rows and its inner vectors are not resized after
      // construction.
      matrixRows.push_back(row.data());
      A.emplace_back(row.begin(), row.end());
    }
    std::vector<float> pixel(6);
    for (float& v : pixel) v = reflectance(random);
    const Vector expected = solveDense(dampedNormalMatrix(A, 0), transposeTimes(A, Vector(pixel.begin(), pixel.end())));
    std::vector<float> result(members, -1);
    EXPECT_EQ(runLsqrUnmixing(6, members, 100, pixel.data(), matrixRows.data(), result.data(), members),
              result.data());
    EXPECT_LT(relativeError(Vector(result.begin(), result.end()), expected), 1e-4) << members;
    // result still holds the solution of the run above, so finding exactly 0.333 in it shows that
    // a limit of 0 writes the values afresh.
    runLsqrUnmixing(6, members, 0, pixel.data(), matrixRows.data(), result.data(), members);
    for (float v : result) EXPECT_EQ(v, 0.333f);
  }
}
