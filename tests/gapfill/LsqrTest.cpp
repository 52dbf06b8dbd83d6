// The LSQR iteration on small dense systems made here, against the dense
// damped normal equations.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>
#include <string>

#include "AddressSpaceLimit.h"
#include "DenseSolve.h"
#include "gapfill/Lsqr.h"
#include "platform/TextConversions.h"
#include "session/Session.h"
#include "support/Harness.h"
#include "support/RecordingFeedback.h"

namespace {

// Context handed through the solver to denseProduct. It counts the products and can make one of
// them fail. Counting starts at 1, so the default poisonAtCall of -1 never matches.
struct DenseContext {
  const Matrix* A;
  int calls = 0;
  int poisonAtCall = -1;  // this product call yields NaN
  bool throwAtPoison = false;
};

// Mode 0 adds A x to y; any other mode adds A^T y to x. The result is added to what the target
// holds, not stored over it, and each term is rounded to float before the addition, so the
// iteration runs on single-precision products.
void denseProduct(int32_t mode, dvec* x, dvec* y, void* context) {
  auto* dense = static_cast<DenseContext*>(context);
  // The count goes up before the comparison, so poisonAtCall = 7 hits the seventh product. That
  // call returns without adding its product.
  if (++dense->calls == dense->poisonAtCall) {
    if (dense->throwAtPoison) throw std::bad_alloc();
    (mode == 0 ? y : x)->elements[0] = NAN;
    return;
  }
  const Matrix& A = *dense->A;
  for (size_t q = 0; q < A.size(); ++q)
    for (size_t i = 0; i < A[q].size(); ++i) {
      if (mode == 0) y->elements[q] += float(A[q][i] * x->elements[i]);
      else x->elements[i] += float(A[q][i] * y->elements[q]);
    }
}

// Cases fill this by position: {0, 50, 1e-6, 1e-6, 0} is damping 0, limit 50, both tolerances 1e-6
// and conlim 0. Reordering the members would silently change the cases.
struct Parameters {
  double damping = 0;
  int limit = 100;
  double atol = 1e-10, btol = 1e-10, conlim = 1e8;
};

struct Result {
  lsqr_out out;
  Vector x, e;
};

// Runs one solve from start x0 and returns the outcome in long double for comparison with the
// dense reference. The length of b gives the rows and that of x0 the columns, so both must fit the
// context's matrix.
Result runLsqr(DenseContext& context, const Vector& b, const Vector& x0, const Parameters& p) {
  const int m = int(b.size()), n = int(x0.size());
  lsqr_in* in;
  lsqr_out* out;
  lsqr_wrk* work;
  lsqr_fnc* function;
  EXPECT_TRUE(alloc_lsqr_all(&in, &out, &work, &function, m, n));
  function->product = denseProduct;
  for (int q = 0; q < m; ++q) in->rhs->elements[q] = float(b[q]);
  // The solution vector carries the start in and the result out, so x0 has to be written before
  // the solve.
  for (int i = 0; i < n; ++i) in->solution->elements[i] = float(x0[i]);
  in->row_count = m;
  in->column_count = n;
  in->damping = p.damping;
  in->atol = p.atol;
  in->btol = p.btol;
  in->conlim = p.conlim;
  in->iteration_limit = p.limit;
  lsqr_solve(in, out, work, function, &context);
  // The solution and the errors are copied before the release. Of result.out, read only the plain
  // numbers afterwards: its vector pointers refer to storage that has been given back.
  Result result{*out, Vector(out->solution->elements, out->solution->elements + n),
                Vector(out->standard_errors->elements, out->standard_errors->elements + n)};
  release_lsqr_all(in, out, work, function);
  return result;
}

// Entries are rounded to float and then widened, so the solver and the long double reference work
// on exactly the same matrix. The fixed seed repeats the same system on each run.
Matrix randomMatrix(int m, int n, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> value(-2.0, 2.0);
  Matrix A(m, Vector(n));
  for (auto& row : A)
    for (auto& a : row) a = (long double)(float)value(random);
  return A;
}

Vector randomVector(int n, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> value(-3.0, 3.0);
  Vector v(n);
  for (auto& a : v) a = (long double)(float)value(random);
  return v;
}

Vector times(const Matrix& A, const Vector& x) {
  Vector y(A.size(), 0);
  for (size_t q = 0; q < A.size(); ++q)
    for (size_t i = 0; i < x.size(); ++i) y[q] += A[q][i] * x[i];
  return y;
}

}  // namespace

TEST(Lsqr, SolvesDampedSystemsAsTheirNormalEquations) {
  // Tall, square and wide systems. The wide ones (4 x 7, 5 x 9) are all damped: without damping
  // their normal matrix would be singular and the reference would have no unique solution.
  struct Case {
    int m, n;
    double damping;
    bool startAtZero;
  } cases[] = {{12, 5, 0.0, true},  {12, 5, 0.09, false}, {12, 5, 0.09, true},
               {4, 7, 0.09, true},  {4, 7, 0.09, false},  {30, 8, 0.0, false},
               {6, 6, 0.0, true},   {5, 9, 0.5, false}};
  // A case takes two seeds, or three with a random start: the first uses 1 and 2, the second 3, 4
  // and 5. Inserting or reordering cases therefore changes the systems of those after it.
  unsigned seed = 1;
  for (const Case& c : cases) {
    const Matrix A = randomMatrix(c.m, c.n, seed++);
    const Vector b = randomVector(c.m, seed++);
    const Vector x0 = c.startAtZero ? Vector(c.n, 0) : randomVector(c.n, seed++);
    DenseContext context{&A};
    const Result result = runLsqr(context, b, x0, {c.damping, 200});
    const Vector expected = dampedLeastSquares(A, b, c.damping, x0);
    EXPECT_LT(relativeError(result.x, expected), 1e-4)
        << c.m << " x " << c.n << " damping " << c.damping;
    // Flag 7 means the iteration limit ended the run; with 200 steps allowed, the solver has to
    // stop by one of its own tests.
    EXPECT_NE(result.out.termination_flag, 7) << c.m << " x " << c.n;
  }
}

TEST(Lsqr, TerminationFlags) {
  const Matrix square = randomMatrix(4, 4, 11);
  // Whole numbers: A x0 is exact in single precision.
  const Matrix whole = {{2, -1, 0, 3}, {1, 4, -2, 0}, {0, 1, 5, -1}, {3, 0, 1, 2}};
  // Here b = A x0 = (16, -13, 9, 14) without rounding, so the first residual is exactly 0 and the
  // solve ends with flag 0 before any iteration.
  const Vector wholeX0 = {1, -2, 3, 4};
  const Matrix tall = randomMatrix(9, 2, 12);
  const Vector tallB = randomVector(9, 14);
  // An iterations value of -1 leaves the count unchecked. The tall case has two unknowns, so its
  // second step reaches the least-squares solution just as the limit of 2 is met, and flag 2 must
  // win over 7. The last two cases share a system: conlim 1 stops it after one step, conlim 0 lets
  // it converge.
  struct Case {
    const char* what;
    const Matrix& A;
    Vector b, x0;
    Parameters parameters;
    int flag, iterations;
  } cases[] = {
      {"b = A x0 returns the start", whole, times(whole, wholeX0), wholeX0, {0.09, 10}, 0, 0},
      {"limit 1", square, randomVector(4, 15), Vector(4, 0), {0, 1}, 7, 1},
      {"compatible system", square, randomVector(4, 16), Vector(4, 0), {0, 50, 1e-6, 1e-6}, 1, -1},
      {"least squares wins over the limit reached with it", tall, tallB, Vector(2, 0),
       {0, 2, 1e-5, 1e-5}, 2, 2},
      {"condition limit", square, randomVector(4, 17), Vector(4, 0), {0, 50, 1e-10, 1e-10, 1}, 3, 1},
      {"conlim 0 does not stop on the condition", square, randomVector(4, 17), Vector(4, 0),
       {0, 50, 1e-6, 1e-6, 0}, 1, -1},
  };
  for (const Case& c : cases) {
    DenseContext context{&c.A};
    const Result result = runLsqr(context, c.b, c.x0, c.parameters);
    EXPECT_EQ(result.out.termination_flag, c.flag) << c.what;
    if (c.iterations >= 0) {
      EXPECT_EQ(result.out.iteration_count, c.iterations) << c.what;
    }
    if (c.flag == 0) {
      for (size_t i = 0; i < c.x0.size(); ++i) {
        EXPECT_FLOAT_EQ(float(result.x[i]), float(c.x0[i]));
        EXPECT_EQ(result.e[i], 0.0L);
      }
    }
  }
}

// After as many steps as the reachable space has dimensions the unscaled sums
// are the diagonal of (A^T A + d^2 I)^-1 there (0 elsewhere), so each error
// is its square root times the residual over sqrt(t).
TEST(Lsqr, StandardErrorsScaleByTheResidualOverTheDegreesOfFreedom) {
  // With row and column 2 zero, two steps solve the upper 2 x 2 block exactly and b2 = 5 is left
  // as the whole residual. With t = 1, the errors of x0 and x1 are 5 times the square roots of
  // their diagonal entries.
  Matrix blocked = randomMatrix(3, 3, 21);
  for (int k = 0; k < 3; ++k) blocked[2][k] = blocked[k][2] = 0;  // x2 unreachable, b2 residual
  struct Case {
    const char* what;
    Matrix A;
    Vector b;
    double damping;
    int degrees;  // t
    int steps;
  } cases[] = {
      {"damped: m", randomMatrix(10, 4, 22), randomVector(10, 23), 0.09, 10, 4},
      {"undamped, m > n: m - n", randomMatrix(10, 4, 24), randomVector(10, 25), 0.0, 6, 4},
      {"undamped, m <= n: 1", blocked, {1.0L, -2.0L, 5.0L}, 0.0, 1, 2},
  };
  for (const Case& c : cases) {
    const size_t n = c.A[0].size();
    const Vector zero(n, 0);
    DenseContext context{&c.A};
    // Beyond those steps single-precision round-off would add to the sums.
    const Result result = runLsqr(context, c.b, zero, {c.damping, c.steps});
    // The blocked matrix gives a zero on the normal diagonal. Setting it to 1 makes the dense
    // solve possible and yields x2 = 0, as its right-hand side is 0 too.
    Matrix normal = dampedNormalMatrix(c.A, c.damping);
    for (size_t i = 0; i < n; ++i)
      if (normal[i][i] == 0) normal[i][i] = 1;
    const Vector x = solveDense(normal, transposeTimes(c.A, c.b));
    const long double r = dampedResidual(c.A, c.b, c.damping, zero, x);
    const Vector diagonal = inverseDiagonal(normal);
    for (size_t i = 0; i < n; ++i) {
      const bool reachable = int(i) < c.steps;
      const long double expected = reachable ? std::sqrt(diagonal[i]) * r / std::sqrt(c.degrees) : 0;
      // The absolute 1e-6 gives the unreachable unknown, whose expected error is 0, a tolerance at
      // all.
      EXPECT_NEAR(result.e[i], expected, 1e-3 * std::fabs(expected) + 1e-6) << c.what << " " << i;
    }
  }
}

TEST(Lsqr, ResidualNeverGrowsWithTheIterationLimit) {
  const Matrix A = randomMatrix(40, 15, 31);
  const Vector b = randomVector(40, 32);
  const Vector x0 = randomVector(15, 33);
  long double previous = INFINITY;
  // Each limit is a fresh solve from the same x0, so consecutive results are successive iterates
  // of one run. The factor 1 + 1e-5 allows for single-precision rounding once the residual has
  // levelled off.
  for (int limit = 1; limit <= 15; ++limit) {
    DenseContext context{&A};
    const Result result = runLsqr(context, b, x0, {0.09, limit});
    const long double r = dampedResidual(A, b, 0.09, x0, result.x);
    EXPECT_LE(r, previous * (1 + 1e-5)) << limit;
    previous = r;
  }
}

TEST(Lsqr, ReportShowsProgressAndClosingLinesWhenSwitchedOn) {
  RecordingFeedback shown;
  session().solverReportEnabled = 1;
  const Matrix A = randomMatrix(8, 3, 41);
  DenseContext context{&A};
  const Result result = runLsqr(context, randomVector(8, 42), Vector(3, 0), {0, 2});
  // The switch belongs to the session, not to this solve. It is cleared before the first ASSERT,
  // so a failure there cannot leave reporting on for later tests, and the second run below must
  // record nothing.
  session().solverReportEnabled = 0;
  ASSERT_EQ(result.out.iteration_count, 2);
  EXPECT_EQ(shown.lines, (std::vector<std::string>{
                             " ", "Computing Iterative Solution", " ", "Termination Flag is:   7",
                             "Number of Iterations is:   2",
                             "Solution Norm is:   " + FloatToStr(result.out.solution_norm),
                             "Condition Number is:   " + FloatToStr(result.out.condition_estimate)}));
  EXPECT_EQ(shown.events,
            (std::vector<std::string>{"range 2", "shown", "position 0", "step", "pump", "step",
                                      "pump", "hidden"}));

  RecordingFeedback silent;
  runLsqr(context, randomVector(8, 42), Vector(3, 0), {0, 2});
  EXPECT_TRUE(silent.lines.empty());
  EXPECT_TRUE(silent.events.empty());
}

TEST(Lsqr, KernelFaultKeepsTheLastFiniteIterate) {
  Harness harness;
  const Matrix A = randomMatrix(10, 4, 51);
  const Vector b = randomVector(10, 52);
  for (bool throwing : {false, true}) {
    harness.messages.clear();
    // Two products come before the first iteration and two belong to each one, so calls 3 to 6
    // make up two full iterations and call 7 opens the third.
    DenseContext context{&A, 0, 7, throwing};  // the third iteration's first product
    const Result result = runLsqr(context, b, Vector(4, 0), {0, 50});
    ASSERT_EQ(harness.messages.size(), 1u);
    EXPECT_EQ(harness.messages[0].text, "The Iterative computation kernel has experienced a fault");
    EXPECT_EQ(result.out.iteration_count, 3);
    for (long double x : result.x) EXPECT_TRUE(std::isfinite(x));
    // The iterate of two steps, unchanged by the faulty third.
    DenseContext clean{&A};
    const Result two = runLsqr(clean, b, Vector(4, 0), {0, 2});
    // Exact equality is meant: both runs perform the same two steps, so any difference would show
    // that the faulty step had touched the solution.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(result.x[i], two.x[i]);
  }
}

TEST(Lsqr, RefusedAllocationLogsSolverErrorAndLeavesNothing) {
  RecordingFeedback shown;
  lsqr_in* in;
  lsqr_out* out;
  lsqr_wrk* work;
  lsqr_fnc* function;
  bool madeRhs, madeWork;
  {
    // 64 MiB is far below the 400 MB that 100 million four-byte elements need. The first call asks
    // for that many rows, the second for that many columns, so different vectors are refused.
    AddressSpaceLimit limit(rlim_t(64) << 20);
    ASSERT_TRUE(limit.applied());
    madeRhs = alloc_lsqr_all(&in, &out, &work, &function, 100000000, 4);
    madeWork = alloc_lsqr_all(&in, &out, &work, &function, 4, 100000000);
  }
  EXPECT_FALSE(madeRhs);
  EXPECT_FALSE(madeWork);
  EXPECT_EQ(in, nullptr);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(work, nullptr);
  EXPECT_EQ(shown.lines, (std::vector<std::string>{"Solver Error", "Solver Error"}));
  ASSERT_TRUE(alloc_lsqr_all(&in, &out, &work, &function, 5, 3));
  // Input and output share one solution vector, which is why runLsqr can write the start through
  // in and read the result through out.
  EXPECT_EQ(out->solution, in->solution);
  release_lsqr_all(in, out, work, function);
}
