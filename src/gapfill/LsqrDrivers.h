#pragma once
// The program's least-squares problems posed to the LSQR solver.
//
// runLsqrSolver, mode 1 (iterative interpolation of an 8-bit band):
//   unsigned char** filled = runLsqrSolver(rows, columns, lsqrIterations,
//       laplacianIterations, thinPlateIterations, band, nullptr, nullptr,
//       nullptr, nullptr, 1);
// takes `band` over (it is freed whatever happens) and returns a new rows x
// columns band for the caller to free (AllocationManager::freeByteRows), or
// null when the band has fewer than two rows or columns, is too large for the
// solver's int32 indices, or memory ran out (the log then ends in "Solver
// Error" when the solver's own records were refused). A null result means
// stop: the caller shows "Processing error.  Memory resources may have been
// exceeded." and goes on with the session.
//
// Modes 2 and 3 regress dependentBand on band1..band3 (mode 2) or
// band1..band4 (mode 3): the solution goes to the log and the Data Entry
// form, the residuals too when its "Compute Residuals" box is checked. They
// return band1 (the caller keeps every band), or null when memory ran out.
#include <cstdint>
#include <memory>

unsigned char** runLsqrSolver(int32_t rows, int32_t columns, int32_t iterationLimit,
                              int32_t laplacianIterations, int32_t thinPlateIterations,
                              unsigned char** band1, unsigned char** band2, unsigned char** band3,
                              unsigned char** band4, unsigned char** dependentBand, int32_t mode);

// Mode 2 on 16-bit bands (band4 is not read).
uint16_t** runLsqrRegression16(int32_t rows, int32_t columns, int32_t iterationLimit,
                               int32_t laplacianIterations, int32_t thinPlateIterations,
                               uint16_t** band1, uint16_t** band2, uint16_t** band3,
                               uint16_t** band4, uint16_t** dependentBand, int32_t mode);

// The end-member abundances of one pixel: the least-squares solution of
// sum_j matrixRows[k][j] f_j = rhsValues[k] for k below equationCount, written
// into result (variableCount values, start 0.333 each). Null when memory ran out.
float* runLsqrUnmixing(int32_t equationCount, int32_t variableCount, int32_t iterationLimit,
                       float* rhsValues, float** matrixRows, float* result,
                       int32_t endMemberCount);

// The same solution for pixel after pixel with one set of solver records:
// nothing is allocated per pixel and no message is shown, so that each
// thread may run one.
class LsqrUnmixer {
 public:
  LsqrUnmixer(int32_t equationCount, int32_t variableCount, int32_t iterationLimit, float** matrixRows,
              int32_t endMemberCount);
  ~LsqrUnmixer();
  LsqrUnmixer(const LsqrUnmixer&) = delete;
  LsqrUnmixer& operator=(const LsqrUnmixer&) = delete;
  bool ok() const;  // false when memory ran out for the records
  // False on a kernel fault: result then holds the last finite iterate.
  bool solve(float* rhsValues, float* result);

 private:
  struct State;
  std::unique_ptr<State> state_;
};
