/*
 * Solves a least-squares problem, optionally damped, by the LSQR iteration, touching the matrix
 * only through the caller's product function. alloc_lsqr_all makes the four records; the caller
 * then fills in the sizes, tolerances, right side, starting solution and product, and calls
 * lsqr_solve or lsqr_solve_quietly. iterate works in place: the right side is consumed as the
 * vector u, and the solution is updated from its starting value. Refused allocations come back as
 * null or false, and a checked value that is not finite ends the solve by an exception caught in
 * solveReported. release_lsqr_all frees the shared solution once, through the input record.
 */
#include "gapfill/Lsqr.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <initializer_list>
#include <utility>

#include "platform/MemoryHints.h"
#include "platform/ParallelParts.h"
#include "platform/TextConversions.h"
#include "session/Feedback.h"
#include "session/Session.h"
#include "vcl/Application.h"

namespace {

template <class T>
T* allocateRecord(const char* message) {
  // Zeroed memory matters: members not yet made are null, so the release functions can take a
  // half-built record.
  T* record = static_cast<T*>(std::calloc(1, sizeof(T)));
  if (!record) lsqr_fail(message, -1);
  return record;
}

// The elements of a vector; false when the heap refuses them.
bool allocateElements(dvec* vector, int32_t length) {
  // malloc(0) may give null; an empty vector is still a vector.
  const size_t bytes = sizeof(float) * (length > 0 ? size_t(length) : 1);
  // A negative length leaves elements null, so callers treat it as a refused allocation.
  vector->elements = length >= 0 ? static_cast<float*>(std::malloc(bytes)) : nullptr;
  if (vector->elements) {
    adviseHugePages(vector->elements, bytes);
    touchPagesOnAllCores(vector->elements, bytes);
  }
  vector->length = length;
  return vector->elements != nullptr;
}

// A vector for a record: null (after lsqr_fail with the record's message) when refused.
dvec* allocateMember(int32_t length, const char* message) {
  dvec* vector = static_cast<dvec*>(std::calloc(1, sizeof(dvec)));
  if (vector && allocateElements(vector, length)) return vector;
  std::free(vector);
  lsqr_fail(message, -1);
  return nullptr;
}

}  // namespace

// Both arguments are ignored and the call returns, so each caller has to clean up and hand back
// null itself.
void lsqr_fail(const char*, int) { feedback().log("Solver Error"); }

dvec* alloc_dvec(int32_t length) {
  dvec* vector = allocateRecord<dvec>(" vector allocation failure in function alloc_dvec()");
  if (!vector || allocateElements(vector, length)) return vector;
  lsqr_fail(" element allocation failure in function alloc_dvec()", -1);
  std::free(vector);
  return nullptr;
}

void release_dvec(dvec* vector) {
  if (!vector) return;
  std::free(vector->elements);
  std::free(vector);
}

namespace {

struct MemberVector {
  int32_t length;
  const char* message;
};

// A record and its vectors, each refusal reported with its own message; null
// (with what was made released) when one was refused.
template <class Record>
Record* allocateWithVectors(const char* recordMessage,
                            std::initializer_list<std::pair<dvec* Record::*, MemberVector>> vectors,
                            void (*release)(Record*)) {
  Record* record = allocateRecord<Record>(recordMessage);
  if (!record) return nullptr;
  for (const auto& [member, vector] : vectors) {
    record->*member = allocateMember(vector.length, vector.message);
    if (!(record->*member)) {
      release(record);
      return nullptr;
    }
  }
  return record;
}

}  // namespace

lsqr_in* alloc_lsqr_in(int32_t m, int32_t n) {
  return allocateWithVectors<lsqr_in>(
      "input structure allocation failure in function alloc_lsqr_in()",
      {{&lsqr_in::rhs, {m, "right hand side vector 'b' allocation failure in function alloc_lsqr_in()"}},
       {&lsqr_in::solution, {n, "solution vector 'x' allocation failure in function alloc_lsqr_in()"}}},
      release_lsqr_in);
}

void release_lsqr_in(lsqr_in* in) {
  if (!in) return;
  release_dvec(in->rhs);
  release_dvec(in->solution);
  std::free(in);
}

lsqr_out* alloc_lsqr_out(int32_t, int32_t n) {
  return allocateWithVectors<lsqr_out>(
      "output structure allocation failure in function alloc_lsqr_out()",
      {{&lsqr_out::standard_errors,
        {n, "standard error vector 'e' allocation failure in function alloc_lsqr_out()"}}},
      release_lsqr_out);
}

// The solution belongs to the input record.
void release_lsqr_out(lsqr_out* out) {
  if (!out) return;
  release_dvec(out->standard_errors);
  std::free(out);
}

lsqr_wrk* alloc_lsqr_wrk(int32_t, int32_t n) {
  return allocateWithVectors<lsqr_wrk>(
      "work structure allocation failure in function alloc_lsqr_wrk()",
      {{&lsqr_wrk::v,
        {n, "bidiagonalization work vector 'v' allocation failure in function alloc_lsqr_wrk()"}},
       {&lsqr_wrk::w,
        {n, "search direction vector 'w' allocation failure in function alloc_lsqr_wrk()"}}},
      release_lsqr_wrk);
}

void release_lsqr_wrk(lsqr_wrk* work) {
  if (!work) return;
  release_dvec(work->v);
  release_dvec(work->w);
  std::free(work);
}

lsqr_fnc* alloc_lsqr_fnc() {
  return allocateRecord<lsqr_fnc>("function structure allocation failure in function alloc_lsqr_fnc()");
}

void release_lsqr_fnc(lsqr_fnc* function) { std::free(function); }

bool alloc_lsqr_all(lsqr_in** in, lsqr_out** out, lsqr_wrk** work, lsqr_fnc** function,
                    int32_t m, int32_t n) {
  *in = alloc_lsqr_in(m, n);
  *out = *in ? alloc_lsqr_out(m, n) : nullptr;
  *work = *out ? alloc_lsqr_wrk(m, n) : nullptr;
  *function = *work ? alloc_lsqr_fnc() : nullptr;
  // Each step above ran only if the one before succeeded, so a null function stands for a failure
  // anywhere in the chain.
  if (!*function) {
    release_lsqr_all(*in, *out, *work, nullptr);
    *in = nullptr;
    *out = nullptr;
    *work = nullptr;
    return false;
  }
  (*out)->solution = (*in)->solution;
  return true;
}

void release_lsqr_all(lsqr_in* in, lsqr_out* out, lsqr_wrk* work, lsqr_fnc* function) {
  release_lsqr_in(in);
  release_lsqr_out(out);
  release_lsqr_wrk(work);
  release_lsqr_fnc(function);
}

double dvec_norm(const dvec* vector) {
  // Summed in double, since the square of a float can leave float's range: 1e30 squared is 1e60.
  double sum = 0;
  for (int32_t i = 0; i < vector->length; ++i)
    sum += double(vector->elements[i]) * double(vector->elements[i]);
  return std::sqrt(sum);
}

namespace {

// Element-wise work on long vectors goes on every usable core; sums stay on
// one thread, in order, so that every result is the same to the bit.
constexpr int64_t kParallelElements = 1 << 16;

template <class Work>
void forEachElement(int32_t length, Work work) {
  platform::forEachPartInParallel(0, length, kParallelElements, [&](int64_t from, int64_t to) {
    for (int64_t i = from; i < to; ++i) work(i);
  });
}

}  // namespace

void dvec_scale_by(double factor, dvec* vector) {
  float* elements = vector->elements;
  forEachElement(vector->length, [&](int64_t i) { elements[i] = float(elements[i] * factor); });
}

void dvec_copy_to(const dvec* source, dvec* target) {
  for (int32_t i = 0; i < source->length; ++i) target->elements[i] = source->elements[i];
}

namespace {

// Stands for the arithmetic exceptions of the iteration: a value that is no
// longer finite.
struct KernelFault : std::exception {};

void requireFinite(std::initializer_list<double> values) {
  for (double value : values)
    if (!std::isfinite(value)) throw KernelFault{};
}

void zero(dvec* vector) {
  for (int32_t i = 0; i < vector->length; ++i) vector->elements[i] = 0.0f;
}

// The progress report behind the session's switch.
class SolverReport {
 public:
  // Off on other threads than the window's: they neither log nor pump.
  SolverReport(int limit, bool on) : on_(on) {
    if (!on_) return;
    feedback().startProgress(limit);
    feedback().setProgressPosition(0);
    feedback().logLines({" ", "Computing Iterative Solution"});
  }
  void step() {
    if (!on_) return;
    feedback().stepProgress();
    processPendingMessages();
  }
  void finish(const lsqr_out* out) {
    if (!on_) return;
    feedback().logLines({" ", "Termination Flag is:   " + IntToStr(out->termination_flag),
                         "Number of Iterations is:   " + IntToStr(out->iteration_count),
                         "Solution Norm is:   " + FloatToStr(out->solution_norm),
                         "Condition Number is:   " + FloatToStr(out->condition_estimate)});
    feedback().setProgressShown(false);
  }

 private:
  bool on_;
};

// u and v carry the bidiagonalization, w the search direction, and x moves along w in each step.
// Running scalars yield the residual and solution norms, so the stopping tests cost no extra
// product.
void iterate(lsqr_in* in, lsqr_out* out, lsqr_wrk* work, lsqr_fnc* function, void* context,
             SolverReport& report) {
  constexpr double eps = DBL_EPSILON;  // 2^-52
  dvec* u = in->rhs;
  dvec* x = in->solution;
  dvec* v = work->v;
  dvec* w = work->w;
  dvec* e = out->standard_errors;
  const int32_t n = in->column_count;
  const double damp = in->damping;

  out->termination_flag = 0;
  out->iteration_count = 0;
  out->matrix_norm = 0;
  out->condition_estimate = 0;
  out->solution_norm = 0;
  zero(v);
  zero(w);
  zero(e);
  double bbnorm = 0, ddnorm = 0, xxnorm = 0, res2 = 0;
  double cs2 = -1, sn2 = 0, z = 0;
  // A conlim of 10000 stops the solve once the condition estimate reaches that value; without one
  // the limit falls to machine precision, where flag 3 takes the place of flag 6.
  const double ctol = in->conlim > 0 ? 1.0 / in->conlim : eps;

  // u = b - A x0
  dvec_scale_by(-1.0, u);
  // Mode 0 adds A times the second argument to the third, so negating u before and after gives b -
  // A x0. Mode 1 adds the transpose of A times the third argument to the second.
  function->product(0, x, u, context);
  dvec_scale_by(-1.0, u);
  double alpha = 0, beta = dvec_norm(u);
  if (beta > 0) {
    dvec_scale_by(1.0 / beta, u);
    function->product(1, v, u, context);
    alpha = dvec_norm(v);
  }
  requireFinite({alpha, beta});
  if (alpha > 0) {
    dvec_scale_by(1.0 / alpha, v);
    dvec_copy_to(v, w);
  }
  out->normal_residual_norm = alpha * beta;
  out->residual_norm = beta;
  // The norm of the starting residual, which is that of b when x0 is zero; the relative tests
  // below therefore measure progress from the start.
  const double bnorm = beta;
  // Either the residual is zero or it is orthogonal to the columns of A, so nothing is left to
  // improve; the return keeps flag 0 and avoids dividing by a bnorm of 0.
  if (alpha * beta == 0) return;

  double rhobar = alpha, phibar = beta;
  while (true) {
    ++out->iteration_count;
    // Next step of the bidiagonalization.
    dvec_scale_by(-alpha, u);
    function->product(0, v, u, context);
    beta = dvec_norm(u);
    bbnorm += alpha * alpha + beta * beta + damp * damp;
    // At a beta of 0 the bidiagonalization ends: v and alpha stay as they were and no division by
    // beta takes place.
    if (beta > 0) {
      dvec_scale_by(1.0 / beta, u);
      dvec_scale_by(-beta, v);
      function->product(1, v, u, context);
      alpha = dvec_norm(v);
      if (alpha > 0) dvec_scale_by(1.0 / alpha, v);
    }
    // Remove the damping, then the subdiagonal.
    const double rhobar1 = std::sqrt(rhobar * rhobar + damp * damp);
    // With rhobar 3, damp 4 and phibar 10, rhobar1 is 5, cs1 0.6 and sn1 0.8: psi takes 8 and
    // phibar keeps 6. A beta of 12 then gives rho 13. Without damping psi is 0 and only the sign
    // of rhobar is carried into phibar.
    const double cs1 = rhobar / rhobar1;
    const double sn1 = damp / rhobar1;
    const double psi = sn1 * phibar;
    phibar = cs1 * phibar;
    const double rho = std::sqrt(rhobar1 * rhobar1 + beta * beta);
    const double cs = rhobar1 / rho;
    const double sn = beta / rho;
    const double theta = sn * alpha;
    rhobar = -cs * alpha;
    const double phi = cs * phibar;
    phibar = sn * phibar;
    const double tau = sn * phi;
    // Checked before x is touched, so a fault found here leaves x as the previous iteration made
    // it. A zero rho is caught here too, as a quotient that is not finite.
    requireFinite({alpha, beta, rho, phibar, phi / rho, theta / rho, psi});

    const double step = phi / rho;
    const double turn = theta / rho;
    float* const xs = x->elements;
    float* const es = e->elements;
    float* const ws = w->elements;
    const float* const vs = v->elements;
    // Needs the old w, so it must run before the update below overwrites it.
    for (int32_t i = 0; i < n; ++i) {
      const double scaled = double(ws[i]) / rho;
      ddnorm += scaled * scaled;
    }
    forEachElement(n, [&](int64_t i) {
      const double wi = ws[i];
      const double scaled = wi / rho;
      xs[i] = float(xs[i] + step * wi);
      es[i] = float(es[i] + scaled * scaled);
      ws[i] = float(vs[i] - turn * wi);
    });

    // Norm of the iterate, from the lower bidiagonal system.
    const double delta = sn2 * rho;
    const double gambar = -cs2 * rho;
    const double rhs = phi - delta * z;
    const double zbar = rhs / gambar;
    out->solution_norm = std::sqrt(xxnorm + zbar * zbar);
    const double gamma = std::sqrt(gambar * gambar + theta * theta);
    cs2 = gambar / gamma;
    sn2 = theta / gamma;
    z = rhs / gamma;
    xxnorm += z * z;

    out->matrix_norm = std::sqrt(bbnorm);
    out->condition_estimate = out->matrix_norm * std::sqrt(ddnorm);
    // res2 gathers the part of the residual that the damping rotations split off; without damping
    // it stays 0 and the residual norm is |phibar|.
    res2 += psi * psi;
    out->residual_norm = std::sqrt(phibar * phibar + res2);
    out->normal_residual_norm = alpha * std::fabs(tau);
    requireFinite({out->matrix_norm, out->condition_estimate, out->residual_norm,
                   out->normal_residual_norm, out->solution_norm});
    report.step();

    const double test1 = out->residual_norm / bnorm;
    const double test2 = out->residual_norm > 0
                             ? out->normal_residual_norm / (out->matrix_norm * out->residual_norm)
                             : 0.0;
    const double test3 = 1.0 / out->condition_estimate;
    const double relative = out->matrix_norm * out->solution_norm / bnorm;
    // With atol and btol both 0.001 and relative 2, the residual must fall to 0.003 of bnorm.
    const double rtol = in->btol + in->atol * relative;
    const double machineTol = eps + eps * relative;
    // Later checks override earlier ones: the lowest flag that holds wins.
    int32_t flag = 0;
    // The count is raised before this test, so a limit of 0 still runs one iteration. When the
    // limit is reached just as test1 meets rtol, the flag is 1, not 7.
    if (out->iteration_count >= in->iteration_limit) flag = 7;
    if (test3 <= eps) flag = 6;
    if (test2 <= eps) flag = 5;
    if (test1 <= machineTol) flag = 4;
    if (test3 <= ctol) flag = 3;
    if (test2 <= in->atol) flag = 2;
    if (test1 <= rtol) flag = 1;
    out->termination_flag = flag;
    if (flag != 0) break;
  }

  // The divisor is the degrees of freedom: 12 rows and 10 columns give 2, damping makes it 12, and
  // an undamped system with no surplus rows gets 1.
  double t = 1;
  if (in->row_count > in->column_count) t = double(in->row_count) - double(in->column_count);
  if (damp * damp > 0) t = in->row_count;
  const double scale = out->residual_norm / std::sqrt(t);
  // Until here e held sums of squares; the root is taken once, after the loop, so the early return
  // above leaves zeros instead.
  for (int32_t i = 0; i < n; ++i)
    e->elements[i] = float(std::sqrt(double(e->elements[i])) * scale);
}

}  // namespace

namespace {

bool solveReported(lsqr_in* in, lsqr_out* out, lsqr_wrk* work, lsqr_fnc* function, void* context,
                   SolverReport& report) {
  try {
    iterate(in, out, work, function, context, report);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

}  // namespace

// With the report off, the solver itself neither logs nor pumps messages, so the returned false is
// the only sign of a fault.
bool lsqr_solve_quietly(lsqr_in* in, lsqr_out* out, lsqr_wrk* work, lsqr_fnc* function, void* context) {
  SolverReport report(in->iteration_limit, false);
  return solveReported(in, out, work, function, context, report);
}

void lsqr_solve(lsqr_in* in, lsqr_out* out, lsqr_wrk* work, lsqr_fnc* function, void* context) {
  SolverReport report(in->iteration_limit, session().solverReportEnabled != 0);
  if (!solveReported(in, out, work, function, context, report))
    ShowMessage("The Iterative computation kernel has experienced a fault");
  // Runs after a fault as well, and then shows flag 0, because a nonzero flag is stored just
  // before the loop ends.
  report.finish(out);
}
