/*
 * Solves two small linear systems on one shared augmented matrix to get the coefficients of an
 * affine transform. solveAffine allocates the matrix, fills and solves it once per axis, and frees
 * it before returning; solve, eliminate and backSubstitute work on it only in between. After a
 * solve the last column holds the solution. The singular flag is cleared once at the start and
 * stays set if either axis fails.
 */
#include "gapfill/GaussianProcessor.h"

#include <cmath>
#include <utility>

#include "platform/TextConversions.h"
#include "session/AllocationManager.h"
#include "session/Feedback.h"

namespace {

struct Pair {
  int bigX, bigY, littleX, littleY;
};

}  // namespace

bool GaussianProcessor::pivotUsable(int p) {
  if (std::fabs(matrix[p][p]) > tolerance) return true;
  feedback().log("Error: divide by zero, possible singular matrix");
  singular = true;
  return false;
}

void GaussianProcessor::eliminate() {
  for (int p = 0; p < n; ++p) {
    // The largest magnitude; ties keep the upper row.
    int pivot = p;
    for (int q = p + 1; q < n; ++q)
      if (std::fabs(matrix[q][p]) > std::fabs(matrix[pivot][p])) pivot = q;
    // With little points (0,0), (10,0), (0,10) and big X values 5, 25, 5, the first column is 0,
    // 10, 0, so the second row moves up; without the swap the pivot would be 0. The result is X =
    // 2x + 0y + 5.
    std::swap(matrix[pivot], matrix[p]);
    // Column p last, so that it still holds each multiplier's numerator.
    for (int k = n; k >= p; --k)
      for (int j = p + 1; j < n; ++j)
        if (pivotUsable(p)) matrix[j][k] -= matrix[j][p] / matrix[p][p] * matrix[p][k];
  }
}

// Goes from the last row up: row p is already free of later unknowns, so dividing its right side
// by the pivot gives unknown p, which is then subtracted from the rows above.
void GaussianProcessor::backSubstitute() {
  for (int p = n - 1; p >= 0; --p) {
    if (pivotUsable(p)) matrix[p][n] /= matrix[p][p];
    matrix[p][p] = 1;
    for (int k = p - 1; k >= 0; --k) {
      matrix[k][n] -= matrix[k][p] * matrix[p][n];
      matrix[k][p] = 0;
    }
  }
}

void GaussianProcessor::solve() {
  eliminate();
  backSubstitute();
}

bool GaussianProcessor::solveAffine(int bigX1, int bigY1, int littleX1, int littleY1, int bigX2,
                                    int bigY2, int littleX2, int littleY2, int bigX3, int bigY3,
                                    int littleX3, int littleY3) {
  n = 3;
  tolerance = 1e-15;
  singular = false;
  allocationManager = new AllocationManager;
  matrix = allocationManager->allocateDoubleRows(nullptr, n, n + 1);
  if (!matrix) {
    delete allocationManager;
    allocationManager = nullptr;
    return false;
  }
  const Pair pairs[3] = {{bigX1, bigY1, littleX1, littleY1},
                         {bigX2, bigY2, littleX2, littleY2},
                         {bigX3, bigY3, littleX3, littleY3}};
  Feedback& log = feedback();
  // One axis: fill, solve, log, and return the three coefficients.
  auto solveAxis = [&](int Pair::*big, const char* title, double& c1, double& c2, double& c3) {
    // Each axis needs a full refill, since solve overwrites the left part of the matrix as well as
    // the right side.
    for (int k = 0; k < n; ++k) {
      matrix[k][0] = pairs[k].littleX;
      matrix[k][1] = pairs[k].littleY;
      matrix[k][2] = 1.0;
      matrix[k][3] = pairs[k].*big;
    }
    solve();
    log.log(title);
    for (int k = 0; k < n; ++k) log.log(FloatToStr(matrix[k][n]));
    log.log("  ");
    c1 = matrix[0][n];
    c2 = matrix[1][n];
    c3 = matrix[2][n];
    for (int k = 0; k < 2; ++k) {
      const Pair& pair = pairs[k];
      log.logLines({"Error Residual:  " +
                        FloatToStr(pair.*big - (c1 * pair.littleX + c2 * pair.littleY + c3)),
                    "  "});
    }
  };
  log.log("  ");
  solveAxis(&Pair::bigX, "XTransform Coefficients:  ", a, b, c);
  solveAxis(&Pair::bigY, "YTransform Coefficients:  ", d, e, f);
  allocationManager->freeDoubleRows(matrix, n);
  matrix = nullptr;
  delete allocationManager;
  allocationManager = nullptr;
  return !singular;
}
