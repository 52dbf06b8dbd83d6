/*
 * Poses the program's least-squares problems to the LSQR iteration and delivers the answers. Each
 * problem is a product routine plus a record that tells the routine where its matrix data lies,
 * while LsqrRun owns the solver's vectors. The start vector and b must both be in place before a
 * run, which overwrites them, and the result has to be read before the LsqrRun goes away. Gap
 * filling turns the result into a new band, regression sends it to the log and the form, and
 * unmixing copies it into the caller's array.
 */
#include "gapfill/LsqrDrivers.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "enhance/DataEntryForm.h"
#include "gapfill/Lsqr.h"
#include "gapfill/LsqrProducts.h"
#include "gapfill/SparseSystem.h"
#include "platform/TextConversions.h"
#include "session/AllocationManager.h"
#include "session/Feedback.h"

namespace {

constexpr double kAtol = 1e-10;
constexpr double kBtol = 1e-10;
// LSQR gives up once its estimate of the condition number passes this limit, so a nearly singular
// system ends early with the iterate it has.
constexpr double kConlim = 10000;

// The solver's four records for one call, released with it.
class LsqrRun {
 public:
  // A failed allocation leaves all four pointers null, so ok must be checked before rhs(),
  // solution() or a solve, which dereference them.
  LsqrRun(int32_t m, int32_t n) { ok = alloc_lsqr_all(&in, &out, &work, &function, m, n); }
  ~LsqrRun() { release_lsqr_all(in, out, work, function); }
  // The destructor frees the raw record pointers, so a copy would free them a second time.
  LsqrRun(const LsqrRun&) = delete;
  LsqrRun& operator=(const LsqrRun&) = delete;

  float* rhs() const { return in->rhs->elements; }
  // The input and output records share this vector: what is written here before a run is x0, and
  // what is read after it is the solution.
  float* solution() const { return out->solution->elements; }

  // b is copied in; the start vector must already be in solution().
  void solve(lsqr_product product, void* context, const float* b, double damping,
             int32_t iterationLimit) {
    if (prepare(product, b, damping, iterationLimit)) lsqr_solve(in, out, work, function, context);
  }
  // The same on any thread, with no message: false on a kernel fault.
  bool solveQuietly(lsqr_product product, void* context, const float* b, double damping,
                    int32_t iterationLimit) {
    // A limit below 1 leaves the start vector as the answer and returns true, since no iteration
    // could fail.
    return !prepare(product, b, damping, iterationLimit) || lsqr_solve_quietly(in, out, work, function, context);
  }
  // u = A x - b into rhs(), given b in rhs().
  void negativeResidual(lsqr_product product, void* context) {
    // Mode 0 adds A x to what the vector holds, so negating b first gives -b + A x without a
    // second buffer. With b = 10 and A x = 9.5 the entry becomes -10 and then -0.5.
    dvec_scale_by(-1.0, in->rhs);
    product(0, out->solution, in->rhs, context);
  }

  bool ok;

 private:
  // True when there is an iteration to run.
  bool prepare(lsqr_product product, const float* b, double damping, int32_t iterationLimit) {
    function->product = product;
    // The const_cast only satisfies the field type of dvec; dvec_copy_to takes its source as
    // const.
    const dvec source{in->rhs->length, const_cast<float*>(b)};
    // A caller that filled rhs() in place passes that same pointer as b, and the copy onto itself
    // is skipped.
    if (b != rhs()) dvec_copy_to(&source, in->rhs);
    in->row_count = in->rhs->length;
    in->column_count = in->solution->length;
    in->damping = damping;
    in->atol = kAtol;
    in->btol = kBtol;
    in->conlim = kConlim;
    in->iteration_limit = iterationLimit;
    return iterationLimit >= 1;
  }

  lsqr_in* in = nullptr;
  lsqr_out* out = nullptr;
  lsqr_wrk* work = nullptr;
  lsqr_fnc* function = nullptr;
};

// Mode 1.
unsigned char** interpolateBand(int32_t rows, int32_t columns, int32_t iterationLimit,
                                int32_t laplacianIterations, int32_t thinPlateIterations,
                                unsigned char** band) {
  // A failed build still goes on to releaseTables below, because the cleanup inside buildSystem
  // leaves the index and coefficient tables allocated.
  auto* system = new SparseSystem(rows, columns, laplacianIterations, thinPlateIterations);
  unsigned char** output = nullptr;
  if (system->buildSystem(rows, columns, band)) {
    imageProductRecord record{system->getIndexRows(), system->getCoefficientRows(),
                              system->getEntryCounts(), system->getEquationCount()};
    const int32_t m = system->getEquationCount();
    const int32_t n = system->getVariableCount();
    // The split reads the finished index rows, so it has to follow buildSystem. The record keeps
    // only its address, so parts must outlive the solve.
    const ImageProductParts parts = splitImageProduct(record, n);
    record.parts = &parts;
    AllocationManager buffers;
    float* rightHandSide = system->getRightHandSide();
    float* estimate = system->getInitialEstimate();
    {
      // The inner scope releases the solver's vectors as soon as the band has been filled from
      // them.
      LsqrRun run(m, n);
      if (run.ok) {
        // The system's copies are not needed once the solver has its own.
        std::copy_n(rightHandSide, m, run.rhs());
        std::copy_n(estimate, n, run.solution());
        buffers.freeBuffer(rightHandSide);
        buffers.freeBuffer(estimate);
        // Cleared so that the two calls after this block, which are there for a refused run, do
        // not free the same buffers again.
        rightHandSide = estimate = nullptr;
        // The damping adds 0.09 squared, 0.0081, times the squared distance from the initial
        // estimate, which holds the solution near that estimate where the equations say little.
        run.solve(imageSystemProduct, &record, run.rhs(), 0.09, iterationLimit);
        output = system->fillGapsFromSolution(run.solution());
      }
    }
    buffers.freeBuffer(estimate);
    buffers.freeBuffer(rightHandSide);
    if (output) {
      feedback().log("  ");
    } else {
      // Without solver records the output band has no taker and is freed here. On success it
      // belongs to the caller, and neither releaseTables nor this function frees it.
      unsigned char** unused = system->getOutputBand();
      releaseRows(unused, rows);
    }
  }
  system->releaseTables();
  delete system;
  return output;
}

// Fits dependentBand as a constant plus a weighted sum of the bands, with one equation per pixel
// and Bands + 1 unknowns. The matrix is never stored: product reads the bands themselves, so they
// must stay allocated and unchanged until the residuals are written.
template <class Sample, int Bands>
Sample** regress(int32_t rows, int32_t columns, int32_t iterationLimit,
                 Sample** const (&bands)[Bands], Sample** dependentBand, lsqr_product product) {
  const int64_t pixels = int64_t(std::max(rows, 0)) * int64_t(std::max(columns, 0));
  // Vector lengths are int32, so a band of 46341 x 46341 = 2147488281 pixels is refused. The
  // product above is taken in 64 bits so that it cannot wrap before this test.
  if (pixels > INT32_MAX) return nullptr;
  BandRegressionRecord<Sample, Bands> record{};
  std::copy_n(bands, Bands, record.bands);
  record.rows = rows;
  record.columns = columns;
  record.pixelCount = int32_t(pixels);
  record.variableCount = Bands + 1;
  LsqrRun run(record.pixelCount, record.variableCount);
  if (!run.ok) return nullptr;
  // b, raster order.
  auto loadDependent = [&] {
    float* b = run.rhs();
    for (int32_t r = 0; r < rows; ++r)
      for (int32_t c = 0; c < columns; ++c) *b++ = float(dependentBand[r][c]);
  };
  loadDependent();
  // Because of the damping this is more than a starting point: the coefficients are also drawn
  // slightly towards 0.33.
  std::fill_n(run.solution(), record.variableCount, 0.33f);
  run.solve(product, &record, run.rhs(), 0.09, iterationLimit);

  static const char* const names[] = {"a", "b1", "b2", "b3", "b4"};
  std::string order;
  for (int k = 0; k <= Bands; ++k) order += std::string(k ? ", " : "") + names[k];
  Feedback& log = feedback();
  log.logLines({"  ", "The solution vector is (in the order " + order + "):", "  "});
  TEdit* const edits[] = {DataEntryForm ? DataEntryForm->Edit1 : nullptr,
                          DataEntryForm ? DataEntryForm->Edit2 : nullptr,
                          DataEntryForm ? DataEntryForm->Edit3 : nullptr,
                          DataEntryForm ? DataEntryForm->Edit4 : nullptr,
                          DataEntryForm ? DataEntryForm->Edit5 : nullptr};
  // Three bands fill the first four edits and four bands fill all five. The log gets its values
  // even when the form does not exist.
  for (int k = 0; k <= Bands; ++k) {
    const std::string value = FloatToStr(run.solution()[k]);
    log.log(value);
    if (edits[k]) edits[k]->setText(value);
  }
  if (DataEntryForm && DataEntryForm->computeResidualCheckBox->Checked()) {
    // The solver used rhs() as its work vector, so b has to be loaded again before the residual
    // can be formed.
    loadDependent();
    run.negativeResidual(product, &record);
    log.logLines({"  ",
                  "Compute  U = A*x - b.  This is the negative of the usual residual vector.  It "
                  "will be close to zero only if b is a compatible rhs and x is close to a "
                  "solution.",
                  "  "});
    for (int32_t i = 0; i < record.pixelCount; ++i) log.log(FloatToStr(run.rhs()[i]));
  }
  log.log("  ");
  // Only a sign of success: the bands are unchanged and still belong to the caller.
  return bands[0];
}

}  // namespace

// Ownership differs by mode. Mode 1 frees band1 and returns a new band, while modes 2 and 3 return
// band1 itself, so a caller must not treat the results alike.
unsigned char** runLsqrSolver(int32_t rows, int32_t columns, int32_t iterationLimit,
                              int32_t laplacianIterations, int32_t thinPlateIterations,
                              unsigned char** band1, unsigned char** band2, unsigned char** band3,
                              unsigned char** band4, unsigned char** dependentBand, int32_t mode) {
  switch (mode) {
    case 1:
      return interpolateBand(rows, columns, iterationLimit, laplacianIterations,
                             thinPlateIterations, band1);
    case 2:
      return regress<unsigned char, 3>(rows, columns, iterationLimit, {band1, band2, band3},
                                       dependentBand, threeBandProduct);
    case 3:
      return regress<unsigned char, 4>(rows, columns, iterationLimit,
                                       {band1, band2, band3, band4}, dependentBand,
                                       fourBandProduct);
    default:
      return nullptr;
  }
}

// The unnamed parameters are ignored, the mode included: this is a three-band regression whatever
// is passed.
uint16_t** runLsqrRegression16(int32_t rows, int32_t columns, int32_t iterationLimit, int32_t,
                               int32_t, uint16_t** band1, uint16_t** band2, uint16_t** band3,
                               uint16_t**, uint16_t** dependentBand, int32_t) {
  return regress<uint16_t, 3>(rows, columns, iterationLimit, {band1, band2, band3},
                              dependentBand, threeBandProduct16);
}

// What stays the same from pixel to pixel. A solve writes into run and record, so one LsqrUnmixer
// must not serve two threads at once.
struct LsqrUnmixer::State {
  LsqrRun run;
  unmixRecord record;
  lsqr_product product;
  int32_t iterationLimit;
};

// LsqrRun can be neither copied nor moved, so it is constructed directly inside the new State.
// matrixRows is kept as a pointer and must stay valid for as long as solve is called.
LsqrUnmixer::LsqrUnmixer(int32_t equationCount, int32_t variableCount, int32_t iterationLimit,
                         float** matrixRows, int32_t endMemberCount)
    : state_(new State{LsqrRun(equationCount, variableCount),
                       {nullptr, matrixRows, equationCount, variableCount},
                       endMemberCount == 3 ? unmixProduct3 : unmixProduct4,
                       iterationLimit}) {}

LsqrUnmixer::~LsqrUnmixer() = default;

bool LsqrUnmixer::ok() const { return state_->run.ok; }

bool LsqrUnmixer::solve(float* rhsValues, float* result) {
  State& s = *state_;
  s.record.rhsValues = rhsValues;
  const int32_t n = s.record.variableCount;
  // The previous pixel's solution is still in this vector, so the start is reset to make each
  // result independent of the order of pixels.
  std::fill_n(s.run.solution(), n, 0.333f);
  // rhsValues is copied into the solver's own vector and keeps its contents. Damping is 0 here, so
  // the start value adds no pull of its own.
  const bool finite = s.run.solveQuietly(s.product, &s.record, rhsValues, 0.0, s.iterationLimit);
  // The copy is made after a fault too, so result is filled either way and only the return value
  // tells the two apart.
  std::copy_n(s.run.solution(), n, result);
  return finite;
}

float* runLsqrUnmixing(int32_t equationCount, int32_t variableCount, int32_t iterationLimit,
                       float* rhsValues, float** matrixRows, float* result,
                       int32_t endMemberCount) {
  LsqrUnmixer unmixer(equationCount, variableCount, iterationLimit, matrixRows, endMemberCount);
  if (!unmixer.ok()) return nullptr;
  // A fault is shown to the user but result is still returned; null is kept for refused memory.
  if (!unmixer.solve(rhsValues, result)) ShowMessage("The Iterative computation kernel has experienced a fault");
  return result;
}
